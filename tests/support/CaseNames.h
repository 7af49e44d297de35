// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Readable names for parameterized cases, in place of GoogleTest's byte dumps and numbers.

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace test_support {

// Any text as a case name: its words, each with a capital first letter, run together; what is
// neither letter nor digit separates words ("export T --fields" gives "ExportTFields").
inline std::string caseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStart = true;
            continue;
        }
        name.push_back(wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                 : c);
        wordStart = false;
    }
    return name.empty() ? "Empty" : name;
}

// The last argument of INSTANTIATE_TEST_SUITE_P for cases that carry a `name` member.
struct ByName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name);
    }
};

} // namespace test_support
