// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace winword {

// What a table column needs to be laid out, in twips of text in the document's default font
// (cell margins not included): `natural` holds every line of a column of short lines, and nine
// lines in ten of a column of long ones; `longestWord` is the widest word in any of its cells.
struct ColumnNeed {
    int natural = 0;
    int longestWord = 0;
    bool operator==(const ColumnNeed&) const = default;
};

// The width of `text` in twips when set in the default font, from the font's character
// widths (Arial and its metric twin Liberation Sans at 10 points).
int textWidth(std::string_view text);

// Gathers, row by row, what decides the widths of a table's columns: for each tab-separated
// part of a row, the longest word and a histogram of the widths of its lines. Memory stays the
// same however many rows come; every byte of a row is looked at once.
class ColumnStatistics {
public:
    // One paragraph of tab-separated parts, without its carriage return. With `columns` the
    // parts past the last column stay in the last cell, as the table keeps them.
    void addRow(std::string_view row, int columns = 0);

    // The most parts a row had (at least 1 once a row came).
    int widestRow() const { return widestRow_; }
    std::int64_t rows() const { return rows_; }
    // The needs of a table of `columns` columns: parts past the last column count towards it.
    std::vector<ColumnNeed> needs(int columns) const;

private:
    // Line widths fall into buckets a quarter of an octave wide.
    static constexpr int kBucketsPerOctave = 4;
    static constexpr int kBuckets = 32 * kBucketsPerOctave;
    // Parts beyond this many share the last slot; Word's tables are narrower anyway.
    static constexpr int kSlots = 64;

    struct Slot {
        std::int64_t cells = 0;
        int longestWord = 0;
        int widestLine = 0;
        std::array<std::uint32_t, kBuckets> lines{};
    };
    static int bucketOf(int width);
    static int bucketTop(int bucket);
    static int percentile(const Slot& slot, int percent);
    static int natural(const Slot& slot);
    void addCell(int slot, std::string_view cell, bool heading);

    std::vector<Slot> slots_;
    std::int64_t rows_ = 0;
    int widestRow_ = 0;
};

} // namespace winword
