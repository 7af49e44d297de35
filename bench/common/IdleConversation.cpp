// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdleConversation.h"

#include "ProcessStatus.h"

#include <QThread>
#include <ctime>

namespace bench {
namespace {

double ownProcessorMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

IdleCost measureIdleConversation(std::int64_t serverPid, std::chrono::milliseconds span) {
    const ThreadRunTimes serverBefore = threadRunTimes(serverPid);
    // Read after the server's and before it again, so that reading its files is not counted.
    const double clientBefore = ownProcessorMilliseconds();
    QThread::msleep(static_cast<unsigned long>(span.count()));
    const double clientAfter = ownProcessorMilliseconds();
    return {runMillisecondsBetween(serverBefore, threadRunTimes(serverPid)),
            clientAfter - clientBefore, span};
}

} // namespace bench
