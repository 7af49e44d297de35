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

// What became of the commands posted ahead of their answers (Channel::post) since the
// channel was opened.
struct PostedCommands {
    std::uint64_t sent = 0;     // handed to the connection
    std::uint64_t answered = 0; // answered, in the order they were sent
    std::uint64_t refused = 0;  // of those answered
    std::string firstRefusal;   // the reason the first refused one was given
};

// How many commands posted ahead may wait for their answers at once, and how many bytes of
// frames they may hold in all.
struct PostWindow {
    std::size_t commands = 512;
    std::size_t bytes = 256 * 1024;
};

// A DDE conversation with one server, as the host's `dde` variable offers it: open it on a
// service, execute commands, close it. Every call returns within the answer time limit; a
// server that dies, breaks the protocol or stays silent for that long breaks the channel:
// the call gives false and the channel is closed.
//
// Commands whose answers the caller need not wait for can be posted: they go out without
// waiting for the answer of the one before, many to a write, at most a window of them on
// their way. Their answers are still read and matched to them in order, and counted. Every
// other call first waits for the answers of everything posted, so that the server sees the
// same commands in the same order as if each had waited.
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
    // Sends `command` without waiting for its answer, which posted() counts when it comes.
    // Waits only while the window is full. False when it was never sent (TooLong: the
    // channel stays usable) or the link is lost, now or while earlier answers came in.
    bool post(const std::string& command);
    // Waits until every posted command is answered; false when the link was lost meanwhile.
    bool drain();
    const PostedCommands& posted() const { return posted_; }
    void setPostWindow(PostWindow window) { window_ = window; }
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
    // The last open found nobody on the socket while a running server holds the service's
    // lock: something took the socket file away from it.
    bool serverLostItsSocket() const { return serverLostItsSocket_; }

private:
    // Sends one frame; true when it was answered with A. Any other answer (one over
    // `answerLimit` included) fails with its reason in error_ and kind_.
    bool accepted(char type, const std::string& payload, std::uint32_t answerLimit,
                  std::string* answer = nullptr);
    bool failOpen(ChannelError kind);
    // True when the channel may take a command; otherwise the reason is in error_ and kind_.
    bool usable();
    bool exchangePosted(std::size_t maxUnanswered, std::size_t maxBytes);
    void loseLink();

    std::unique_ptr<Connection> connection_;
    std::chrono::milliseconds timeout_;
    std::string error_;
    std::string lastAnswer_;
    ChannelError kind_ = ChannelError::None;
    std::string lostBecause_; // set once the link is lost, until the next open
    bool serverLostItsSocket_ = false;
    PostedCommands posted_;
    PostWindow window_;
    std::size_t unwrittenPosts_ = 0;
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
