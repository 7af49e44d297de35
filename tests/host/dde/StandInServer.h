// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A server of the test's own on the socket of a service: it listens on a thread of its own
// and hands each connection it accepts, one at a time, to the test's conversation.

#include "host/dde/RuntimeDirectory.h"
#include "host/dde/UnixSocket.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace host::dde {

class StandInServer {
public:
    using Conversation = std::function<void(int fd)>;

    StandInServer(const std::string& service, Conversation converse)
        : converse_(std::move(converse)) {
        std::string error;
        const auto path = socketPath(service, CreateMode::CreateIfMissing, &error);
        if (path && listenUnixSocket(*path, listener_, lock_, &error) == ListenResult::Listening) {
            thread_ = std::thread([this] { serve(); });
        } else {
            ADD_FAILURE() << "cannot listen: " << error;
        }
    }
    ~StandInServer() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // True once the test is ending: a conversation returns as soon as it sees it.
    bool stopping() const { return stop_; }

private:
    void serve() {
        while (!stop_) {
            pollfd entry{listener_.get(), POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) {
                continue;
            }
            UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.valid()) {
                converse_(connection.get());
            }
        }
    }

    Conversation converse_;
    UniqueFd listener_;
    UniqueFd lock_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace host::dde
