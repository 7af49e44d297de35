// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace bench {

// A figure in kB of /proc/PID/status ("VmRSS:", "VmHWM:"), or -1.
long statusKilobytes(std::int64_t pid, const char* field);

// The processor time a process has used so far, user and system (/proc/PID/stat), in
// milliseconds at the kernel's clock-tick grain; -1 when unknown.
double cpuMilliseconds(std::int64_t pid);

} // namespace bench
