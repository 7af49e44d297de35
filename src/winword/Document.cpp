// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/Document.h"

#include <algorithm>

namespace winword {
namespace {

// Text appended to a long document grows its buffer four times over, not twice as std::string
// would: each growth copies all the text so far into fresh memory, which the system hands over
// page by page as it is first written; room reserved and not yet written takes none.
void appendGrowing(std::string& text, std::string_view more) {
    if (text.capacity() - text.size() < more.size()) {
        text.reserve(std::max(text.size() + more.size(), 4 * text.capacity()));
    }
    text.append(more);
}

} // namespace

Document::Document(int number, DocumentInfo info)
    : number_(number), content_(std::make_shared<DocumentContent>()) {
    content_->info = std::move(info);
}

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
        const bool appending = at == content_->text.size();
        DocumentContent& content = mutableContent();
        if (appending) {
            appendGrowing(content.text, text);
        } else {
            content.text.insert(at, text);
        }
        for (TableRange& table : content.tables) {
            if (at <= table.begin) {
                table.begin += text.size();
                table.end += text.size();
            } else if (at < table.end) {
                table.end += text.size();
            }
        }
        if (appending && measuring_) {
            measureAppended(at);
        } else {
            measuring_ = false;
        }
    }
    active_ = at + text.size();
    anchor_ = active_;
}

void Document::measureAppended(std::size_t from) {
    const std::string_view text = content_->text;
    for (std::size_t mark = text.find('\r', from); mark != std::string_view::npos;
         mark = text.find('\r', mark + 1)) {
        statistics_.addRow(text.substr(unmeasured_, mark - unmeasured_));
        unmeasured_ = mark + 1;
    }
}

void Document::setTitle(std::string title) {
    mutableContent().info.title = std::move(title);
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
    // The paragraphs were measured as they came, unless the table is not the text appended
    // since the document began or since the last table; then they are measured now.
    const bool measured = measuring_ && measuredFrom_ == begin &&
                          (terminated ? unmeasured_ == end : unmeasured_ <= end);
    ColumnStatistics fresh;
    if (measured && !terminated) {
        statistics_.addRow(std::string_view(text).substr(unmeasured_, end - unmeasured_));
        measuring_ = false; // until the table is made, which starts measuring anew
    } else if (!measured) {
        for (std::size_t rowStart = begin; rowStart < end;) {
            const std::size_t rowEnd = std::min(text.find('\r', rowStart), end);
            fresh.addRow(std::string_view(text).substr(rowStart, rowEnd - rowStart),
                         columns.value_or(0));
            rowStart = rowEnd + 1;
        }
    }
    const ColumnStatistics& statistics = measured ? statistics_ : fresh;
    const int width = columns ? *columns : statistics.widestRow();
    if (width > kMaxTableColumns) {
        return TableOutcome::TooManyColumns;
    }
    DocumentContent& content = mutableContent();
    if (!terminated) {
        // The last row needs its end mark, as every row of a table has one.
        content.text.push_back('\r');
        ++end;
    }
    const int tableColumns = std::max(width, 1);
    TableRange range{begin, end, tableColumns, statistics.needs(tableColumns)};
    const auto place = std::find_if(content.tables.begin(), content.tables.end(),
                                    [&](const TableRange& t) { return t.begin >= end; });
    content.tables.insert(place, std::move(range));
    active_ = end;
    anchor_ = end;
    statistics_ = ColumnStatistics();
    measuredFrom_ = end;
    unmeasured_ = end;
    measuring_ = end == content.text.size();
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
