// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace bench {

// What a conversation that is open with nothing to say costs its two ends over a span: the
// processor time of the server's process and of this one (the client's), every thread,
// from the scheduler's clock. Neither end may spin or poll on a timer: both must be 0.
struct IdleCost {
    double serverMs = 0;
    double clientMs = 0;
    std::chrono::milliseconds span{0};
};

// Measures it while this process sleeps for `span` with its conversation open.
IdleCost measureIdleConversation(std::int64_t serverPid, std::chrono::milliseconds span);

} // namespace bench
