// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/BriefWait.h"

#include <cerrno>
#include <sched.h>
#include <sys/socket.h>

namespace host::dde {

namespace {

bool moreThanOneProcessor() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

} // namespace

ssize_t receiveWithinBriefWait(int fd, char* buffer, std::size_t size,
                               std::chrono::microseconds budget) {
    static const bool worthAskingAgain = moreThanOneProcessor();
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + budget;
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, size, MSG_DONTWAIT);
        if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) ||
            !worthAskingAgain || Clock::now() >= end) {
            return got;
        }
    }
}

} // namespace host::dde
