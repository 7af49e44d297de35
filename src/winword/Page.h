// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/ColumnStatistics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winword {

enum class Paper { A4, Letter };

// "a4" or "letter", in any letter case.
std::optional<Paper> parsePaper(std::string_view name);
const char* paperName(Paper paper);

// The paper of a locale name such as "de_DE.UTF-8": Letter in the countries that use it,
// A4 elsewhere and for "C" and "POSIX". Nothing for an empty name.
std::optional<Paper> paperOfLocale(std::string_view locale);
// The user's paper: from LC_PAPER, else LC_ALL, else LANG; A4 when none of them says.
Paper paperFromEnvironment();

// A page in twips: A4 with margins of 2 cm, Letter with margins of 0.75 inch.
struct Page {
    int width = 0;
    int height = 0;
    int margin = 0;
    bool landscape = false;
    int textWidth() const { return width - 2 * margin; }
};

// The page for tables of these columns: upright, unless the columns of one of them cannot
// get their minimum widths there and can on the page turned on its side.
Page pageFor(Paper paper, const std::vector<std::vector<ColumnNeed>>& tables);

// Each cell has this much margin, left and right together, beside its text.
inline constexpr int kCellMargins = 2 * 108;

// The least width of a column: its longest word (up to a cap, so that one long name or
// address does not take the page), and its margins.
int minimumWidth(const ColumnNeed& need);
int minimumTableWidth(const std::vector<ColumnNeed>& columns);

// Column widths in twips, summing to at most `textWidth`: when every column gets its natural
// width the table is as wide as that; else the columns that need less than an even share get
// what they need, and the others share the rest in proportion to their natural widths, none
// below its minimum width. Only when the minimum widths alone are too wide are they narrowed,
// all in the same proportion, to fit.
std::vector<int> columnWidths(const std::vector<ColumnNeed>& columns, int textWidth);

} // namespace winword
