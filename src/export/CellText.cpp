// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/CellText.h"

namespace tool {

std::string cellText(std::string_view value) {
    std::string cell;
    cell.reserve(value.size());
    appendCellText(cell, value);
    return cell;
}

void appendCellText(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\t') {
            out += ' ';
        } else if (c == '\r' || c == '\n') {
            out += kLineBreakInCell;
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += c;
        }
    }
}

} // namespace tool
