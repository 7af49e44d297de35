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
    std::size_t i = 0;
    while (i < value.size()) {
        // Most values hold no tab and no line break: their text goes on in one piece.
        std::size_t plain = i;
        while (plain < value.size() && value[plain] != '\t' && value[plain] != '\r' &&
               value[plain] != '\n') {
            ++plain;
        }
        out.append(value.substr(i, plain - i));
        if (plain == value.size()) {
            break;
        }
        const char c = value[plain];
        i = plain + 1;
        if (c == '\t') {
            out += ' ';
        } else {
            out += kLineBreakInCell;
            if (c == '\r' && i < value.size() && value[i] == '\n') {
                ++i;
            }
        }
    }
}

} // namespace tool
