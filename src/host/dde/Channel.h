// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::dde {

class Connection;

// Why the last call of a channel failed.
enum class ChannelError {
    None,
    Refused,      // the server answered that it did not carry the command out
    TooLong,      // the command is over the frame limit and was never sent; the link stays
    LinkLost,     // the connection failed, now or earlier: nothing more goes through
    NotOpen,      // no conversation was ever opened, or it was closed
    NoServer,     // no socket folder or socket of the service, or nobody answers on it
    SocketFolder, // the socket folder is not a directory, or not private to the user
    PathTooLong,  // the socket path does not fit a socket address
    OtherUser,    // the server on the socket runs as another user
    BadService,   // a service name that cannot name a socket
};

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
    // Sends `command` exactly as given; true when the server accepted it. Once the link is
    // lost every later call fails at once, without touching the socket, until the next open.
    bool execute(const std::string& command);
    // The server's window titles, or nothing when the channel is not usable.
    std::optional<std::vector<std::string>> windowTitles();
    // Ends the conversation politely (waits for the answer within the time limit).
    void close();
    bool isOpen() const;

    void setAnswerTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds answerTimeout() const { return timeout_; }
    // Why the last call failed, in words and as a kind; empty and None after a success.
    const std::string& lastError() const { return error_; }
    // The text of the last answer: for an execute, what the command gave back or why it was
    // refused (empty when the server says nothing more).
    const std::string& lastAnswer() const { return lastAnswer_; }
    ChannelError lastErrorKind() const { return kind_; }

private:
    // Sends one frame; true when it was answered with A. Any other answer (one over
    // `answerLimit` included) fails with its reason in error_ and kind_.
    bool accepted(char type, const std::string& payload, std::uint32_t answerLimit,
                  std::string* answer = nullptr);
    bool failOpen(ChannelError kind);

    std::unique_ptr<Connection> connection_;
    std::chrono::milliseconds timeout_;
    std::string error_;
    std::string lastAnswer_;
    ChannelError kind_ = ChannelError::None;
    std::string lostBecause_; // set once the link is lost, until the next open
};

// The window titles that every live DDE server of this user reports, in the order of their
// socket names. Sockets that nobody answers on (left by a dead server) are skipped, and so is
// a server that does not answer within `timeoutPerServer` or answers more than a title list
// (see TitleList.h). The whole query ends within `timeoutInAll`: servers not asked by then
// are skipped, and so are those past the first kMaxServers sockets.
inline constexpr std::size_t kMaxServers = 64;
std::vector<std::string>
serverWindowTitles(std::chrono::milliseconds timeoutPerServer = std::chrono::milliseconds(1000),
                   std::chrono::milliseconds timeoutInAll = std::chrono::milliseconds(3000));

} // namespace host::dde
