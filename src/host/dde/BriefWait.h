#pragma once

#include <chrono>

namespace host::dde {

// How long one side of a busy conversation keeps asking the socket before it sleeps. A
// round trip of one short command takes a few microseconds when both ends are awake; a
// process that sleeps in poll instead first waits for the scheduler to wake it up again.
inline constexpr std::chrono::microseconds kBriefWait{50};

// Asks `fd` for something to read, without sleeping, for at most `budget`. True as soon as
// it has data or an end; false when the budget ran out, or at once where there is only one
// processor to run on (the peer could not answer while this one spins).
bool readableWithinBriefWait(int fd, std::chrono::microseconds budget = kBriefWait);

} // namespace host::dde
