#include "host/dde/Channel.h"

#include "host/dde/Connection.h"
#include "host/dde/RuntimeDirectory.h"

#include <algorithm>
#include <filesystem>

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
    if (!connection_) {
        connection_ = std::make_unique<Connection>();
    }
    auto path = socketPath(service, CreateMode::MustExist, &error_);
    if (!path) {
        return false;
    }
    if (!connection_->connect(*path, timeout_)) {
        error_ = connection_->error();
        return false;
    }
    if (!accepted('I', topic)) {
        connection_->disconnect();
        if (error_.empty()) {
            error_ = "the server refused the conversation";
        }
        return false;
    }
    return true;
}

bool Channel::execute(const std::string& command) {
    error_.clear();
    if (!isOpen()) {
        error_ = "the channel is not open";
        return false;
    }
    return accepted('X', command);
}

std::optional<std::vector<std::string>> Channel::windowTitles() {
    error_.clear();
    std::string answer;
    if (!isOpen() || !accepted('W', {}, &answer)) {
        return std::nullopt;
    }
    return splitTitles(answer);
}

void Channel::close() {
    if (!isOpen()) {
        return;
    }
    accepted('T', {});
    connection_->disconnect();
}

bool Channel::isOpen() const {
    return connection_ && connection_->connected();
}

bool Channel::accepted(char type, const std::string& payload, std::string* answer) {
    lastAnswer_.clear();
    auto reply = connection_->request(static_cast<FrameType>(type), payload, timeout_);
    if (!reply) {
        error_ = connection_->error();
        return false;
    }
    if (type == 'X') {
        lastAnswer_ = reply->payload;
    }
    if (reply->type != FrameType::Accepted) {
        error_ = connection_->error().empty() ? "refused by the server" : connection_->error();
        return false;
    }
    if (answer != nullptr) {
        *answer = std::move(reply->payload);
    }
    return true;
}

std::vector<std::string> splitTitles(const std::string& payload) {
    std::vector<std::string> titles;
    std::size_t start = 0;
    while (start < payload.size()) {
        std::size_t end = payload.find('\n', start);
        if (end == std::string::npos) {
            end = payload.size();
        }
        titles.push_back(payload.substr(start, end - start));
        start = end + 1;
    }
    return titles;
}

std::vector<std::string> serverWindowTitles(std::chrono::milliseconds timeoutPerServer) {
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
    for (const auto& path : sockets) {
        // A title query needs no conversation: connect, ask, hang up.
        Connection connection;
        if (!connection.connect(path, timeoutPerServer)) {
            continue;
        }
        auto reply = connection.request(FrameType::WindowTitles, {}, timeoutPerServer);
        if (reply && reply->type == FrameType::Accepted) {
            for (auto& title : splitTitles(reply->payload)) {
                titles.push_back(std::move(title));
            }
        }
    }
    return titles;
}

} // namespace host::dde
