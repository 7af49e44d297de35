// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <sys/types.h>

namespace host::dde {

// How long one side of a busy conversation keeps asking the socket before it sleeps. A
// round trip of one short command takes a few microseconds when both ends are awake; a
// process that sleeps in poll instead first waits for the scheduler to wake it up again.
inline constexpr std::chrono::microseconds kBriefWait{50};

// recv(2) on the non-blocking socket `fd`, asked again while nothing has come for at most
// `budget`: the bytes, 0 at the end, or -1 with errno (EAGAIN once the budget ran out). Where
// there is only one processor it asks once: the peer could not answer while this one spins.
ssize_t receiveWithinBriefWait(int fd, char* buffer, std::size_t size,
                               std::chrono::microseconds budget = kBriefWait);

} // namespace host::dde
