// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tool {

// Character 11: the word processor's line break inside a paragraph (and so inside a cell).
inline constexpr char kLineBreakInCell = '\v';

// A value as one table cell: a tab would start the next cell and a line break the next row,
// so each tab becomes one blank and each line break (CR LF, a lone CR or a lone LF) one
// character 11.
std::string cellText(std::string_view value);
// The same, appended to `out`.
void appendCellText(std::string& out, std::string_view value);
// The same done in place to the end of `text` from `from` on.
void makeCellText(std::string& text, std::size_t from);

} // namespace tool
