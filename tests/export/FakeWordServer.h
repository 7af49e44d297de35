// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in for the word processor at the far end of the DDE socket, for the answers a real
// one gives only in trouble: it refuses the commands it is told to refuse.

#include "host/dde/UnixSocket.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace export_tests {

class FakeWordServer {
public:
    // `refuse` says which execute commands get a refusal, and `answerText` (when given) the
    // text its answer carries. After answering `hangUpAfter` execute commands of a
    // conversation (when not negative) it ends the connection.
    using AnswerText = std::function<std::string(const std::string&)>;
    explicit FakeWordServer(std::function<bool(const std::string&)> refuse, long hangUpAfter = -1,
                            AnswerText answerText = {});
    ~FakeWordServer();
    bool listening() const { return listening_; }
    std::vector<std::string> commands() const;

private:
    void serve();

    std::function<bool(const std::string&)> refuse_;
    AnswerText answerText_;
    long hangUpAfter_;
    int listener_ = -1;
    host::dde::UniqueFd lock_; // Held while serving: no other server starts meanwhile.
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

} // namespace export_tests
