// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/ColumnStatistics.h"
#include "winword/Page.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winword {

// Word refuses to make a table wider than this.
inline constexpr int kMaxTableColumns = 63;

// A run of whole paragraphs shown as a table: each paragraph a row, each tab-separated part
// a cell. The text of the range always ends with a carriage return.
struct TableRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    int columns = 1;
    std::vector<ColumnNeed> needs; // one for each column, from the text of its cells
};

// What a saved document says about itself, besides its text.
struct DocumentInfo {
    std::string title;    // empty: the document's name stands for it
    std::string author;   // the user's name
    std::string language; // a language tag, such as "en-US"
    Paper paper = Paper::A4;
    std::chrono::system_clock::time_point created;
};

// What a document holds: its text, in which a carriage return ends a paragraph, and the
// paragraph ranges that are tables (sorted, never overlapping). Held by shared pointer so
// that a save can read it on another thread while the document goes on changing.
struct DocumentContent {
    std::string text;
    std::vector<TableRange> tables;
    DocumentInfo info;
};

enum class TableOutcome { Made, NothingSelected, TooManyColumns, OverlapsTable };

// One document: its content, the insertion point and the selection. The selection runs
// between the anchor and the insertion point; it is empty when they meet. Text is only ever
// added: no command deletes any.
class Document {
public:
    explicit Document(int number, DocumentInfo info = {});

    int number() const { return number_; }
    std::string name() const { return "Document" + std::to_string(number_); }

    // Inserts at the insertion point, which then stands after the new text; the selection
    // collapses there.
    void insert(std::string_view text);
    // Moves the insertion point to the start; with `extend` the anchor stays, so that the
    // selection runs from the start to where the insertion point was.
    void startOfDocument(bool extend);
    // Turns the paragraphs that the selection touches into a table. Without a column count
    // the widest row decides. A row with more parts than columns keeps the extra parts, tabs
    // and all, in its last cell.
    TableOutcome convertSelectionToTable(std::optional<int> columns);
    void setTitle(std::string title);

    const DocumentContent& content() const { return *content_; }
    std::shared_ptr<const DocumentContent> snapshot() const { return content_; }
    std::size_t insertionPoint() const { return active_; }
    std::size_t anchor() const { return anchor_; }

    // Counts changes, so that a save can tell whether it holds the latest state.
    std::uint64_t revision() const { return revision_; }

private:
    DocumentContent& mutableContent();
    // Measures the paragraphs that text appended from `from` on has finished.
    void measureAppended(std::size_t from);

    int number_;
    std::shared_ptr<DocumentContent> content_;
    std::size_t anchor_ = 0;
    std::size_t active_ = 0;
    std::uint64_t revision_ = 0;
    // The paragraphs from `measuredFrom_` to `unmeasured_` are measured for a table's column
    // widths as they are appended, so that the table command need not read them again. An
    // insert anywhere but at the end stops that; a table of other paragraphs is measured when
    // it is made.
    ColumnStatistics statistics_;
    std::size_t measuredFrom_ = 0;
    std::size_t unmeasured_ = 0;
    bool measuring_ = true;
};

// The cells of one table row: split at the first `columns - 1` tabs; the last cell keeps the
// rest. A row with fewer parts has fewer cells here; the writer pads them.
std::vector<std::string_view> splitRow(std::string_view row, int columns);

} // namespace winword
