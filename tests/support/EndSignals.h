// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The signals that ask a program to end, as the cases of a parameterized test (named by
// test_support::ByName).

#include <csignal>
#include <gtest/gtest.h>
#include <ostream>

namespace test_support {

struct EndSignal {
    const char* name;
    int signal;
};

// In a failure's message: the signal's name, not its bytes.
inline void PrintTo(const EndSignal& signal, std::ostream* out) {
    *out << signal.name;
}

inline auto endSignals() {
    return ::testing::Values(EndSignal{"SIGINT", SIGINT}, EndSignal{"SIGTERM", SIGTERM},
                             EndSignal{"SIGHUP", SIGHUP});
}

} // namespace test_support
