#include "host/dde/BriefWait.h"

#include <poll.h>
#include <sched.h>

namespace host::dde {

namespace {

bool moreThanOneProcessor() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

} // namespace

bool readableWithinBriefWait(int fd, std::chrono::microseconds budget) {
    static const bool worthSpinning = moreThanOneProcessor();
    if (!worthSpinning) {
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + budget;
    do {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 0) > 0) {
            return true;
        }
    } while (Clock::now() < end);
    return false;
}

} // namespace host::dde
