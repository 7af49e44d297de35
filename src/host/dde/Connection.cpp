// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Connection.h"

#include "host/dde/BriefWait.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace host::dde {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for `events` on `fd` until `deadline`; false on time-out or error.
bool waitFor(int fd, short events, Connection::Deadline deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

} // namespace

bool Connection::connect(const std::string& path, Timeout timeout) {
    disconnect();
    error_.clear();
    peerRejected_ = false;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::string reason;
        fd_ = connectUnixSocket(path, &reason);
        if (fd_.valid()) {
            break;
        }
        // A full backlog is a busy server, not a missing one: try again until the deadline.
        if (errno != EAGAIN || Clock::now() >= deadline) {
            error_ = "no server answers on " + reason;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!peerIsSameUser(fd_.get())) {
        peerRejected_ = true;
        fail(path + ": the server runs as another user");
        return false;
    }
    decoder_ = FrameDecoder(FrameDecoder::Accepts::ServerFrames);
    return true;
}

std::optional<Frame> Connection::request(FrameType type, std::string_view payload, Timeout timeout,
                                         std::uint32_t answerLimit) {
    if (!connected()) {
        return std::nullopt;
    }
    decoder_.limitPayload(answerLimit);
    // One limit for the whole answer: a peer that trickles bytes must not stretch it.
    const Deadline deadline = Clock::now() + timeout;
    if (!sendAll(encodeFrame(type, payload), deadline)) {
        return std::nullopt;
    }
    return receive(deadline);
}

void Connection::disconnect() {
    fd_.reset();
}

bool Connection::sendAll(std::string_view bytes, Deadline deadline) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd_.get(), POLLOUT, deadline)) {
                fail("the server took no data within the time limit");
                return false;
            }
            continue;
        }
        fail(std::string("sending failed: ") + std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<Frame> Connection::receive(Deadline deadline) {
    char buffer[65536];
    for (;;) {
        if (auto frame = decoder_.next()) {
            return frame;
        }
        if (decoder_.failed()) {
            fail("broken answer: " + decoder_.error());
            return std::nullopt;
        }
        ssize_t got = receiveWithinBriefWait(fd_.get(), buffer, sizeof buffer);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(fd_.get(), POLLIN, deadline)) {
                fail("no answer within the time limit");
                return std::nullopt;
            }
            got = ::recv(fd_.get(), buffer, sizeof buffer, 0);
        }
        if (got > 0) {
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        } else if (got == 0) {
            fail("the server ended the connection");
            return std::nullopt;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            fail(std::string("receiving failed: ") + std::strerror(errno));
            return std::nullopt;
        }
    }
}

void Connection::fail(std::string reason) {
    error_ = std::move(reason);
    disconnect();
}

} // namespace host::dde
