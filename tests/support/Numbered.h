// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// "F" and 12 give "F12": the names and values that tests number. Built by appending, since
// GCC 12 at -O3 warns falsely (-Wrestrict, GCC bug 105329) on a literal put in front of a
// temporary string.
inline std::string numbered(std::string_view stem, int number) {
    std::string text(stem);
    text += std::to_string(number);
    return text;
}

} // namespace test_support
