// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/dde/Frame.h"
#include "host/dde/UnixSocket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host::dde {

// The client end of one socket connection. Frames go out in the order they are queued and
// the server answers them in that order, so several may be on their way at once. Each frame
// gets its own time limit, from the moment its first byte is written to the last byte of its
// answer: a peer that has not answered by then breaks the connection, however steadily it
// sends or takes bytes.
class Connection {
public:
    using Timeout = std::chrono::milliseconds;
    using Deadline = std::chrono::steady_clock::time_point;
    using AnswerSink = std::function<void(Frame&&)>;

    bool connect(const std::string& path, Timeout timeout);
    // Sends one frame and returns the server's answer; nothing when the connection broke. An
    // answer longer than `answerLimit` breaks it too, before its payload is read. Frames
    // queued before must have had their answers (see exchange).
    std::optional<Frame> request(FrameType type, std::string_view payload, Timeout timeout,
                                 std::uint32_t answerLimit = kMaxPayloadSize);

    // Adds a frame to those on their way; the next exchange writes it.
    void queue(FrameType type, std::string_view payload, Timeout timeout,
               std::uint32_t answerLimit = kMaxPayloadSize);
    // Writes what is queued and hands every answer that has come to `onAnswer`, in order. It
    // waits (both writing and reading, so that neither end's buffers can fill up for good)
    // until every queued byte is written and at most `maxUnanswered` frames of at most
    // `maxUnansweredBytes` in all wait for their answers; a single frame larger than that may
    // stay on its way alone. False when the connection broke; error() says why.
    bool exchange(std::size_t maxUnanswered, std::size_t maxUnansweredBytes,
                  const AnswerSink& onAnswer);
    // Frames written or queued whose answers have not come yet.
    std::size_t unanswered() const { return unanswered_.size(); }
    // Bytes queued and not yet handed to the socket.
    std::size_t unwrittenBytes() const { return outgoing_.size() - written_; }
    void disconnect();

    bool connected() const { return fd_.valid(); }
    const std::string& error() const { return error_; }
    // The last connect found a server, but one that runs as another user.
    bool peerRejected() const { return peerRejected_; }

private:
    struct Unanswered {
        std::uint64_t start = 0; // of its first byte in the stream of everything queued
        std::size_t bytes = 0;
        Timeout timeout{};
        std::optional<Deadline> deadline; // from when its first byte was written
        std::uint32_t answerLimit = kMaxPayloadSize;
    };

    bool mustWait(std::size_t maxUnanswered, std::size_t maxUnansweredBytes) const;
    // Writes what the socket takes of what is queued, without waiting; false when the
    // connection failed (after the answers that came before were handed on).
    bool writeSome(const AnswerSink& onAnswer);
    // Takes in what has come, without waiting; false when the connection failed or ended.
    bool readSome(const AnswerSink& onAnswer);
    bool takeAnswers(const AnswerSink& onAnswer);
    void startDeadlines();
    void fail(std::string reason);

    UniqueFd fd_;
    FrameDecoder decoder_{FrameDecoder::Accepts::ServerFrames};
    std::string outgoing_;
    std::size_t written_ = 0;        // bytes of outgoing_ handed to the socket
    std::uint64_t writtenInAll_ = 0; // of everything ever queued on this connection
    std::uint64_t queuedInAll_ = 0;
    std::deque<Unanswered> unanswered_;
    std::size_t unansweredBytes_ = 0;
    std::size_t undated_ = 0; // entries at the back of unanswered_ not yet written at all
    std::string error_;
    bool peerRejected_ = false;
};

} // namespace host::dde
