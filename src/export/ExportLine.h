// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tool {

// One row of the word processor's table: every value made one cell (cellText) and followed
// by a tab, then blanks and tabs trimmed off the end, a carriage return, and every double
// quote dropped (the line travels inside a double-quoted Insert argument, which cannot hold
// one).
std::string exportLine(const std::vector<std::string>& cells);

} // namespace tool
