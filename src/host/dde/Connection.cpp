// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace host::dde {
namespace {

using Clock = std::chrono::steady_clock;

// Reads at most this much at a time: many answers of a pipelined conversation at once.
constexpr std::size_t kReadChunk = 65536;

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
    return true;
}

std::optional<Frame> Connection::request(FrameType type, std::string_view payload, Timeout timeout,
                                         std::uint32_t answerLimit) {
    if (!connected()) {
        return std::nullopt;
    }
    queue(type, payload, timeout, answerLimit);
    std::optional<Frame> answer;
    if (!exchange(0, 0, [&answer](Frame&& frame) { answer = std::move(frame); })) {
        return std::nullopt;
    }
    return answer;
}

void Connection::queue(FrameType type, std::string_view payload, Timeout timeout,
                       std::uint32_t answerLimit) {
    if (written_ == outgoing_.size()) {
        outgoing_.clear();
        written_ = 0;
    }
    const std::size_t before = outgoing_.size();
    appendFrame(outgoing_, type, payload);
    const std::size_t bytes = outgoing_.size() - before;
    unanswered_.push_back(Unanswered{queuedInAll_, bytes, timeout, std::nullopt, answerLimit});
    queuedInAll_ += bytes;
    unansweredBytes_ += bytes;
    ++undated_;
}

bool Connection::mustWait(std::size_t maxUnanswered, std::size_t maxUnansweredBytes) const {
    if (written_ < outgoing_.size()) {
        return true;
    }
    return unanswered_.size() > maxUnanswered ||
           (unansweredBytes_ > maxUnansweredBytes && unanswered_.size() > 1);
}

bool Connection::exchange(std::size_t maxUnanswered, std::size_t maxUnansweredBytes,
                          const AnswerSink& onAnswer) {
    if (!connected()) {
        return false;
    }
    // Answers first: a server that hung up may have answered much before it did.
    if (!readSome(onAnswer) || !writeSome(onAnswer)) {
        return false;
    }
    while (mustWait(maxUnanswered, maxUnansweredBytes)) {
        // The oldest frame written has the nearest deadline: answers come in order.
        const bool writing = written_ < outgoing_.size();
        Unanswered& oldest = unanswered_.front();
        if (!oldest.deadline) {
            // Not a byte of it fits into the socket yet: its time runs from now on.
            oldest.deadline = Clock::now() + oldest.timeout;
            --undated_;
        }
        const Deadline deadline = *oldest.deadline;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entry{fd_.get(), static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            fail(writing ? "the server took no data within the time limit"
                         : "no answer within the time limit");
            return false;
        }
        if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !readSome(onAnswer)) {
            return false;
        }
        if ((entry.revents & POLLOUT) != 0 && !writeSome(onAnswer)) {
            return false;
        }
    }
    return true;
}

bool Connection::writeSome(const AnswerSink& onAnswer) {
    while (written_ < outgoing_.size()) {
        const ssize_t sent = ::send(fd_.get(), outgoing_.data() + written_,
                                    outgoing_.size() - written_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            written_ += static_cast<std::size_t>(sent);
            writtenInAll_ += static_cast<std::uint64_t>(sent);
            startDeadlines();
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        const std::string reason = std::string("sending failed: ") + std::strerror(errno);
        // The answers that came before the failure still count.
        if (readSome(onAnswer)) {
            fail(reason);
        }
        return false;
    }
    outgoing_.clear();
    written_ = 0;
    return true;
}

void Connection::startDeadlines() {
    const auto now = Clock::now();
    while (undated_ > 0) {
        Unanswered& next = unanswered_[unanswered_.size() - undated_];
        if (next.start >= writtenInAll_) {
            return;
        }
        next.deadline = now + next.timeout;
        --undated_;
    }
}

bool Connection::readSome(const AnswerSink& onAnswer) {
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            if (!takeAnswers(onAnswer)) {
                return false;
            }
            if (static_cast<std::size_t>(got) < sizeof buffer) {
                return true; // the socket is most likely empty: no call to learn that it is
            }
            continue;
        }
        if (got == 0) {
            fail("the server ended the connection");
            return false;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return true;
        }
        fail(std::string("receiving failed: ") + std::strerror(errno));
        return false;
    }
}

bool Connection::takeAnswers(const AnswerSink& onAnswer) {
    for (;;) {
        // Each answer is held to the bound of the frame it answers, at its header.
        decoder_.limitPayload(unanswered_.empty() ? 0 : unanswered_.front().answerLimit);
        auto frame = decoder_.next();
        if (!frame) {
            break;
        }
        if (unanswered_.empty() ||
            unanswered_.front().start + unanswered_.front().bytes > writtenInAll_) {
            fail("an answer to a frame that was never sent");
            return false;
        }
        unansweredBytes_ -= unanswered_.front().bytes;
        unanswered_.pop_front();
        undated_ = std::min(undated_, unanswered_.size());
        onAnswer(std::move(*frame));
    }
    if (decoder_.failed()) {
        fail(unanswered_.empty() ? "an answer to a frame that was never sent"
                                 : "broken answer: " + decoder_.error());
        return false;
    }
    return true;
}

void Connection::disconnect() {
    fd_.reset();
    decoder_ = FrameDecoder(FrameDecoder::Accepts::ServerFrames);
    outgoing_.clear();
    written_ = 0;
    unanswered_.clear();
    unansweredBytes_ = 0;
    undated_ = 0;
}

void Connection::fail(std::string reason) {
    error_ = std::move(reason);
    disconnect();
}

} // namespace host::dde
