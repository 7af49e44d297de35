// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace bench {

// The floor that one command a record sets: `count` execute frames, each payload made by
// `command`, sent over a Unix socket pair to a thread that reads each whole and answers it at
// once; microseconds a round trip.
double plainRoundTripMicroseconds(long count, const std::function<std::string(long)>& command);

} // namespace bench
