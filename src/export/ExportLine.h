// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/CellText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tool {

// One row of the word processor's table: every value made one cell (cellText) and followed
// by a tab, then blanks and tabs trimmed off the end, a carriage return, and every double
// quote dropped (the line travels inside a double-quoted Insert argument, which cannot hold
// one).
std::string exportLine(const std::vector<std::string>& cells);

// The tail of every line: the trim, the carriage return and the quotes dropped.
void endExportLine(std::string& line);

// exportLine of `count` values made in `line`, whose earlier text goes and whose room stays:
// `appendValue(i, line)` appends value i (from 0), so that no value needs a string of its own.
template <typename AppendValue>
void makeExportLine(std::string& line, std::size_t count, AppendValue&& appendValue) {
    line.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = line.size();
        appendValue(i, line);
        makeCellText(line, start);
        line += '\t';
    }
    endExportLine(line);
}

} // namespace tool
