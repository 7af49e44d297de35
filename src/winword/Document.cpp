// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/Document.h"

#include <algorithm>

namespace winword {

Document::Document(int number) : number_(number), content_(std::make_shared<DocumentContent>()) {}

DocumentContent& Document::mutableContent() {
    // A save in progress still reads the old content; give it its own copy.
    if (content_.use_count() > 1) {
        content_ = std::make_shared<DocumentContent>(*content_);
    }
    ++revision_;
    return *content_;
}

void Document::insert(std::string_view text) {
    const std::size_t at = active_;
    if (!text.empty()) {
        DocumentContent& content = mutableContent();
        content.text.insert(at, text);
        for (TableRange& table : content.tables) {
            if (at <= table.begin) {
                table.begin += text.size();
                table.end += text.size();
            } else if (at < table.end) {
                table.end += text.size();
            }
        }
    }
    active_ = at + text.size();
    anchor_ = active_;
}

void Document::startOfDocument(bool extend) {
    active_ = 0;
    if (!extend) {
        anchor_ = 0;
    }
}

TableOutcome Document::convertSelectionToTable(std::optional<int> columns) {
    const std::string& text = content_->text;
    const std::size_t from = std::min(anchor_, active_);
    const std::size_t to = std::max(anchor_, active_);
    if (from == to) {
        return TableOutcome::NothingSelected;
    }
    const std::size_t begin = from == 0 ? 0 : text.rfind('\r', from - 1) + 1;
    std::size_t end = to;
    bool terminated = true;
    if (text[to - 1] != '\r') {
        const std::size_t mark = text.find('\r', to);
        terminated = mark != std::string::npos;
        end = terminated ? mark + 1 : text.size();
    }
    for (const TableRange& table : content_->tables) {
        if (table.begin < end && begin < table.end) {
            return TableOutcome::OverlapsTable;
        }
    }
    int width = 0;
    if (columns) {
        width = *columns;
    } else {
        std::size_t rowStart = begin;
        while (rowStart < end) {
            std::size_t rowEnd = std::min(text.find('\r', rowStart), end);
            const auto row = std::string_view(text).substr(rowStart, rowEnd - rowStart);
            width = std::max(
                width, static_cast<int>(std::min<std::size_t>(
                           std::count(row.begin(), row.end(), '\t') + 1, kMaxTableColumns + 1)));
            rowStart = rowEnd + 1;
        }
    }
    if (width > kMaxTableColumns) {
        return TableOutcome::TooManyColumns;
    }
    DocumentContent& content = mutableContent();
    if (!terminated) {
        // The last row needs its end mark, as every row of a table has one.
        content.text.push_back('\r');
        ++end;
    }
    const TableRange range{begin, end, std::max(width, 1)};
    const auto place = std::find_if(content.tables.begin(), content.tables.end(),
                                    [&](const TableRange& t) { return t.begin >= end; });
    content.tables.insert(place, range);
    active_ = end;
    anchor_ = end;
    return TableOutcome::Made;
}

std::vector<std::string_view> splitRow(std::string_view row, int columns) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (static_cast<int>(cells.size()) + 1 < columns) {
        const std::size_t tab = row.find('\t', start);
        if (tab == std::string_view::npos) {
            break;
        }
        cells.push_back(row.substr(start, tab - start));
        start = tab + 1;
    }
    cells.push_back(row.substr(start));
    return cells;
}

} // namespace winword
