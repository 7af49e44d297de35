// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/Preview.h"

#include <algorithm>

namespace winword {

// Walks the document text one paragraph ended by '\r' at a time, up to maxLines, and writes each
// as a plain line, or as a row of cells when it starts inside a table's range.
std::string previewText(const DocumentContent& content, std::size_t maxLines) {
    const std::string_view text = content.text;
    std::string out;
    std::size_t lines = 0;
    std::size_t start = 0;
    // Ranges are half-open: a paragraph that starts exactly at a table's end is already outside
    // it.
    auto tableAt = [&](std::size_t position) -> const TableRange* {
        for (const TableRange& table : content.tables) {
            if (position >= table.begin && position < table.end) {
                return &table;
            }
        }
        return nullptr;
    };
    while (start < text.size() && lines < maxLines) {
        std::size_t end = std::min(text.find('\r', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (const TableRange* table = tableAt(start)) {
            const auto cells = splitRow(line, table->columns);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                out.append(i == 0 ? "| " : " | ");
                out.append(cells[i]);
            }
            out.append(" |");
        } else {
            out.append(line);
        }
        out.push_back('\n');
        ++lines;
        // Steps over the '\r'. A last paragraph without one leaves start past the text's size,
        // which ends the loop and skips the remainder line.
        start = end + 1;
    }
    if (start < text.size()) {
        const auto rest = static_cast<std::size_t>(
            std::count(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\r'));
        out.append("... " + std::to_string(rest) + " more paragraphs\n");
    }
    return out;
}

} // namespace winword
