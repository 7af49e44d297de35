// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Channel.h"

#include "host/dde/Connection.h"
#include "host/dde/Frame.h"
#include "host/dde/RuntimeDirectory.h"
#include "host/dde/TitleList.h"
#include "host/dde/UnixSocket.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace host::dde {

Channel::Channel() : Channel(kDefaultAnswerTimeout) {}

Channel::Channel(std::chrono::milliseconds answerTimeout)
    : connection_(std::make_unique<Connection>()), timeout_(answerTimeout) {}

Channel::~Channel() {
    close();
}

Channel::Channel(Channel&&) noexcept = default;
Channel& Channel::operator=(Channel&&) noexcept = default;

bool Channel::open(const std::string& service, const std::string& topic) {
    close();
    error_.clear();
    kind_ = ChannelError::None;
    lostBecause_.clear();
    serverLostItsSocket_ = false;
    posted_ = {};
    unwrittenPosts_ = 0;
    if (!connection_) {
        connection_ = std::make_unique<Connection>();
    }
    auto path = socketPath(service, CreateMode::MustExist, &error_);
    if (!path) {
        if (!isValidServiceName(service)) {
            return failOpen(ChannelError::BadService);
        }
        if (trustedRuntimeDirectory(CreateMode::MustExist)) {
            return failOpen(ChannelError::PathTooLong);
        }
        // No server has made the folder yet: that is no server, not a folder to distrust.
        struct stat info {};
        const bool missing = ::lstat(runtimeDirectoryPath().c_str(), &info) != 0 && errno == ENOENT;
        return failOpen(missing ? ChannelError::NoServer : ChannelError::SocketFolder);
    }
    if (!connection_->connect(*path, timeout_)) {
        error_ = connection_->error();
        if (connection_->peerRejected()) {
            return failOpen(ChannelError::OtherUser);
        }
        // A server that still holds the service's lock is running: something took its socket
        // file away (a cleaner of /tmp), and the server may not have noticed yet.
        if (const std::string lock = lockFilePath(*path); lockIsHeld(lock)) {
            serverLostItsSocket_ = true;
            std::string program = service;
            std::transform(program.begin(), program.end(), program.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            error_ = "no server answers at " + *path + "; " + program +
                     " may have lost its socket (a running server holds " + lock + ")";
        }
        return failOpen(ChannelError::NoServer);
    }
    if (!accepted('I', topic, kMaxPayloadSize)) {
        connection_->disconnect();
        lostBecause_.clear();
        return failOpen(kind_ == ChannelError::Refused ? ChannelError::Refused
                                                       : ChannelError::NoServer);
    }
    return true;
}

bool Channel::failOpen(ChannelError kind) {
    kind_ = kind;
    if (kind == ChannelError::Refused) {
        error_ = "the server refused the conversation";
    }
    return false;
}

bool Channel::usable() {
    error_.clear();
    kind_ = ChannelError::None;
    if (!lostBecause_.empty()) {
        error_ = "the link was lost earlier: " + lostBecause_;
        kind_ = ChannelError::LinkLost;
        return false;
    }
    if (!isOpen()) {
        error_ = "the channel is not open";
        kind_ = ChannelError::NotOpen;
        return false;
    }
    return true;
}

namespace {
bool fitsAFrame(const std::string& command, std::string& error, ChannelError& kind) {
    if (command.size() <= maxPayloadSize()) {
        return true;
    }
    // Never sent: the server would end the connection for it. The channel stays usable.
    error = "the command is longer than the 64 MiB limit of a frame";
    kind = ChannelError::TooLong;
    return false;
}

// Frames posted ahead are written once this many of them, or this many bytes, wait: many to
// one write, and still a steady flow within the window.
constexpr std::size_t kWritesPerWindow = 8;
} // namespace

bool Channel::execute(const std::string& command) {
    if (!usable() || !fitsAFrame(command, error_, kind_)) {
        return false;
    }
    return accepted('X', command, kMaxPayloadSize);
}

bool Channel::post(const std::string& command) {
    if (!usable() || !fitsAFrame(command, error_, kind_)) {
        return false;
    }
    connection_->queue(FrameType::Execute, command, timeout_);
    ++posted_.sent;
    ++unwrittenPosts_;
    if (unwrittenPosts_ < std::max<std::size_t>(1, window_.commands / kWritesPerWindow) &&
        connection_->unwrittenBytes() < window_.bytes / kWritesPerWindow) {
        return true;
    }
    unwrittenPosts_ = 0;
    return exchangePosted(window_.commands, window_.bytes);
}

bool Channel::drain() {
    if (!usable()) {
        return false;
    }
    return connection_->unanswered() == 0 || exchangePosted(0, 0);
}

bool Channel::exchangePosted(std::size_t maxUnanswered, std::size_t maxBytes) {
    const bool ok = connection_->exchange(maxUnanswered, maxBytes, [this](Frame&& answer) {
        ++posted_.answered;
        if (answer.type != FrameType::Accepted) {
            if (posted_.refused++ == 0) {
                posted_.firstRefusal = std::move(answer.payload);
            }
        }
    });
    if (!ok) {
        loseLink();
    }
    return ok;
}

void Channel::loseLink() {
    error_ = connection_->error();
    kind_ = ChannelError::LinkLost;
    lostBecause_ = error_;
}

std::optional<std::vector<std::string>> Channel::windowTitles() {
    error_.clear();
    kind_ = ChannelError::None;
    std::string answer;
    if (!isOpen() || !accepted('W', {}, kMaxTitleAnswerSize, &answer)) {
        return std::nullopt;
    }
    return parseTitleList(answer);
}

void Channel::close() {
    if (!isOpen()) {
        return;
    }
    accepted('T', {}, kMaxPayloadSize);
    connection_->disconnect();
}

bool Channel::isOpen() const {
    return connection_ && connection_->connected();
}

bool Channel::accepted(char type, const std::string& payload, std::uint32_t answerLimit,
                       std::string* answer) {
    lastAnswer_.clear();
    // What was posted comes first: the answer read next must be this frame's own.
    if (connection_->unanswered() > 0 && !exchangePosted(0, 0)) {
        return false;
    }
    auto reply = connection_->request(static_cast<FrameType>(type), payload, timeout_, answerLimit);
    if (!reply) {
        loseLink();
        return false;
    }
    if (type == 'X') {
        lastAnswer_ = reply->payload;
    }
    if (reply->type != FrameType::Accepted) {
        error_ = "refused by the server";
        kind_ = ChannelError::Refused;
        return false;
    }
    if (answer != nullptr) {
        *answer = std::move(reply->payload);
    }
    return true;
}

std::vector<std::string> serverWindowTitles(std::chrono::milliseconds timeoutPerServer,
                                            std::chrono::milliseconds timeoutInAll) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeoutInAll;
    std::vector<std::string> titles;
    auto directory = trustedRuntimeDirectory(CreateMode::MustExist);
    if (!directory) {
        return titles;
    }
    std::vector<std::string> sockets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*directory, error)) {
        if (entry.is_socket(error) && isValidServiceName(entry.path().filename().string())) {
            sockets.push_back(entry.path().string());
        }
    }
    std::sort(sockets.begin(), sockets.end());
    if (sockets.size() > kMaxServers) {
        sockets.resize(kMaxServers);
    }
    for (const auto& path : sockets) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        const auto timeout = std::min(timeoutPerServer, left);
        // A title query needs no conversation: connect, ask, hang up.
        Connection connection;
        if (!connection.connect(path, timeout)) {
            continue;
        }
        auto reply = connection.request(FrameType::WindowTitles, {}, timeout, kMaxTitleAnswerSize);
        if (reply && reply->type == FrameType::Accepted) {
            for (auto& title : parseTitleList(reply->payload)) {
                titles.push_back(std::move(title));
            }
        }
    }
    return titles;
}

} // namespace host::dde
