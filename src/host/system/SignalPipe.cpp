// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/SignalPipe.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host::system {

namespace {

int pipeEnds[2] = {-1, -1};
std::atomic<int> firstSignal{0};

void onSignal(int signal) {
    int none = 0;
    if (!firstSignal.compare_exchange_strong(none, signal)) {
        // Asked twice: the end comes at once, the way the signal would have brought it.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

bool SignalPipe::install(std::initializer_list<int> caught) {
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted where the system can: the handler only writes a byte.
    action.sa_flags = SA_RESTART;
    for (const int signal : caught) {
        ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

int SignalPipe::readEnd() {
    return pipeEnds[0];
}

int SignalPipe::take() {
    int taken = 0;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], bytes, sizeof bytes);
        if (got <= 0) {
            return taken;
        }
        if (taken == 0) {
            taken = bytes[0];
        }
    }
}

int SignalPipe::first() {
    return firstSignal.load();
}

} // namespace host::system
