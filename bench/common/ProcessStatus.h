#pragma once

#include <cstdint>

namespace bench {

// A figure in kB of /proc/PID/status ("VmRSS:", "VmHWM:"), or -1.
long statusKilobytes(std::int64_t pid, const char* field);

} // namespace bench
