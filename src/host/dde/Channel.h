#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::dde {

class Connection;

// A DDE conversation with one server, as the host's `dde` variable offers it: open it on a
// service, execute commands, close it. Every call returns within the answer time limit; a
// server that dies, breaks the protocol or stays silent for that long breaks the channel:
// the call gives false and the channel is closed.
class Channel {
public:
    static constexpr std::chrono::milliseconds kDefaultAnswerTimeout{5000};

    Channel();
    explicit Channel(std::chrono::milliseconds answerTimeout);
    ~Channel();
    Channel(Channel&&) noexcept;
    Channel& operator=(Channel&&) noexcept;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Connects to the server of `service` and starts a conversation on `topic` (empty: the
    // server's general topic). True when the server accepted it. Closes any earlier one.
    bool open(const std::string& service, const std::string& topic = {});
    // Sends `command` exactly as given; true when the server accepted it.
    bool execute(const std::string& command);
    // The server's window titles, or nothing when the channel is not usable.
    std::optional<std::vector<std::string>> windowTitles();
    // Ends the conversation politely (waits for the answer within the time limit).
    void close();
    bool isOpen() const;

    void setAnswerTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds answerTimeout() const { return timeout_; }
    // Why the last call failed, for diagnostics; empty after a success.
    const std::string& lastError() const { return error_; }
    // The text of the last answer: for an execute, what the command gave back or why it was
    // refused (empty when the server says nothing more).
    const std::string& lastAnswer() const { return lastAnswer_; }

private:
    bool accepted(char type, const std::string& payload, std::string* answer = nullptr);

    std::unique_ptr<Connection> connection_;
    std::chrono::milliseconds timeout_;
    std::string error_;
    std::string lastAnswer_;
};

// The window titles that every live DDE server of this user reports, in the order of their
// socket names. Sockets that nobody answers on (left by a dead server) are skipped, and so is
// a server that does not answer within `timeoutPerServer`.
std::vector<std::string>
serverWindowTitles(std::chrono::milliseconds timeoutPerServer = std::chrono::milliseconds(1000));

// Splits a title answer into its lines; a final line feed ends the last title.
std::vector<std::string> splitTitles(const std::string& payload);

} // namespace host::dde
