// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>

namespace bench {

// A figure in kB of /proc/PID/status ("VmRSS:", "VmHWM:"), or -1.
long statusKilobytes(std::int64_t pid, const char* field);

// The processor time a process has used so far, user and system (/proc/PID/stat), in
// milliseconds at the kernel's clock-tick grain; -1 when unknown.
double cpuMilliseconds(std::int64_t pid);

// How long each thread of a process has run on a processor so far, in nanoseconds by thread
// id, from the scheduler's own clock (/proc/PID/task/*/schedstat); empty when unknown.
using ThreadRunTimes = std::map<std::int64_t, std::uint64_t>;
ThreadRunTimes threadRunTimes(std::int64_t pid);
// Milliseconds run between two readings of one process: a thread that ended in between
// counts up to its last reading, one that started counts whole.
double runMillisecondsBetween(const ThreadRunTimes& before, const ThreadRunTimes& after);

} // namespace bench
