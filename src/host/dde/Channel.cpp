// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Channel.h"

#include "host/dde/Connection.h"
#include "host/dde/Frame.h"
#include "host/dde/RuntimeDirectory.h"
#include "host/dde/TitleList.h"

#include <algorithm>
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
        return failOpen(connection_->peerRejected() ? ChannelError::OtherUser
                                                    : ChannelError::NoServer);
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

bool Channel::execute(const std::string& command) {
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
    if (command.size() > kMaxPayloadSize) {
        // Never sent: the server would end the connection for it. The channel stays usable.
        error_ = "the command is longer than the 64 MiB limit of a frame";
        kind_ = ChannelError::TooLong;
        return false;
    }
    return accepted('X', command, kMaxPayloadSize);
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
    auto reply = connection_->request(static_cast<FrameType>(type), payload, timeout_, answerLimit);
    if (!reply) {
        error_ = connection_->error();
        kind_ = ChannelError::LinkLost;
        lostBecause_ = error_;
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
