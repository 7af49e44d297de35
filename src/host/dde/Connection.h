// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/dde/Frame.h"
#include "host/dde/UnixSocket.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace host::dde {

// The client end of one socket connection: sends a frame and waits for the answer. A request
// gets `timeout` in all, for sending its frame and receiving the whole answer: a peer that
// has not finished by then breaks the connection, however steadily it sends or takes bytes.
class Connection {
public:
    using Timeout = std::chrono::milliseconds;
    using Deadline = std::chrono::steady_clock::time_point;

    bool connect(const std::string& path, Timeout timeout);
    // Sends one frame and returns the server's answer; nothing when the connection broke. An
    // answer longer than `answerLimit` breaks it too, before its payload is read.
    std::optional<Frame> request(FrameType type, std::string_view payload, Timeout timeout,
                                 std::uint32_t answerLimit = kMaxPayloadSize);
    void disconnect();

    bool connected() const { return fd_.valid(); }
    const std::string& error() const { return error_; }
    // The last connect found a server, but one that runs as another user.
    bool peerRejected() const { return peerRejected_; }

private:
    bool sendAll(std::string_view bytes, Deadline deadline);
    std::optional<Frame> receive(Deadline deadline);
    void fail(std::string reason);

    UniqueFd fd_;
    FrameDecoder decoder_{FrameDecoder::Accepts::ServerFrames};
    std::string error_;
    bool peerRejected_ = false;
};

} // namespace host::dde
