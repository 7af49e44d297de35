// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host::system {

// A bound that tests give in the environment, so that a test of it waits or writes a fraction
// of what the program's own bound takes: a whole number of `unit` ("milliseconds", "bytes"),
// at least 1. `value` is left alone when `variable` is not set; false (and the reason) when it
// is set to anything else.
bool testBoundFromEnvironment(const char* variable, const char* unit,
                              std::optional<std::int64_t>& value, std::string* problem);

} // namespace host::system
