// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/CellText.h"

namespace tool {

std::string cellText(std::string_view value) {
    std::string cell;
    appendCellText(cell, value);
    return cell;
}

void appendCellText(std::string& out, std::string_view value) {
    const std::size_t from = out.size();
    out.append(value);
    makeCellText(out, from);
}

void makeCellText(std::string& text, std::size_t from) {
    // Most values hold no tab and no line break: nothing moves. A cell's text never grows, so
    // it is rewritten in place behind the reading.
    // Tabs and line breaks are control characters: the search compares each byte once.
    std::size_t read = from;
    while (read < text.size() && static_cast<unsigned char>(text[read]) >= 0x20) {
        ++read;
    }
    std::size_t write = read;
    while (read < text.size()) {
        const char c = text[read++];
        if (c == '\t') {
            text[write++] = ' ';
        } else if (c == '\r' || c == '\n') {
            text[write++] = kLineBreakInCell;
            if (c == '\r' && read < text.size() && text[read] == '\n') {
                ++read;
            }
        } else {
            text[write++] = c;
        }
    }
    text.resize(write);
}

} // namespace tool
