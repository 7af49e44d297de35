// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/ColumnStatistics.h"

#include <algorithm>
#include <bit>

namespace winword {
namespace {

// Advance widths in thousandths of an em of the printable ASCII characters (32 to 126), the
// same in Arial, Helvetica and Liberation Sans.
constexpr std::array<std::uint16_t, 95> kAsciiWidths = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' '../
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @..O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // P.._
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // `..o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};     // p..~

// The width of one byte of UTF-8 text: a character's width on its first byte, nothing on
// the bytes that continue it. Letters beyond ASCII are taken as wide as a digit, the
// ideographs of East Asian scripts (and everything past the Basic Multilingual Plane) as a
// full em.
constexpr std::array<std::uint16_t, 256> byteWidths() {
    std::array<std::uint16_t, 256> widths{};
    for (int c = 0; c < 256; ++c) {
        std::uint16_t width = 0;
        if (c >= 32 && c < 127) {
            width = kAsciiWidths[static_cast<std::size_t>(c - 32)];
        } else if (c >= 0xC0 && c < 0xE3) {
            width = 556;
        } else if (c >= 0xE3 && c < 0xEE) {
            width = 1000; // U+3000 to U+DFFF: CJK, Hangul
        } else if (c >= 0xEE) {
            width = c >= 0xF0 ? 1000 : 556;
        } else if (c < 32) {
            width = 556; // shown as a symbol in the file
        }
        widths[static_cast<std::size_t>(c)] = width;
    }
    return widths;
}
constexpr std::array<std::uint16_t, 256> kByteWidths = byteWidths();

// Thousandths of an em to twips at 10 points: an em is 200 twips.
constexpr int kTwipsPerEm = 200;
int toTwips(std::int64_t milliEm) {
    return static_cast<int>((milliEm * kTwipsPerEm + 999) / 1000);
}

} // namespace

int textWidth(std::string_view text) {
    std::int64_t width = 0;
    for (const char c : text) {
        width += kByteWidths[static_cast<unsigned char>(c)];
    }
    return toTwips(width);
}

// Bucket 0 holds empty lines, bucket 1 those under 4 twips; then four to an octave, told apart
// by the two bits after the leading one.
int ColumnStatistics::bucketOf(int width) {
    if (width < 4) {
        return width <= 0 ? 0 : 1;
    }
    const auto value = static_cast<std::uint32_t>(width);
    const int octave = std::bit_width(value) - 1;
    const int fraction = static_cast<int>((value >> (octave - 2)) & 3U);
    return std::min(kBuckets - 1, 2 + (octave - 2) * kBucketsPerOctave + fraction);
}

int ColumnStatistics::bucketTop(int bucket) {
    if (bucket < 2) {
        return bucket == 0 ? 0 : 3;
    }
    const int octave = 2 + (bucket - 2) / kBucketsPerOctave;
    const int fraction = (bucket - 2) % kBucketsPerOctave;
    const std::int64_t top = (std::int64_t{5 + fraction} << (octave - 2)) - 1;
    return static_cast<int>(std::min<std::int64_t>(top, 0x7FFFFFFF));
}

void ColumnStatistics::addCell(int slot, std::string_view cell, bool heading) {
    if (slot >= static_cast<int>(slots_.size())) {
        slots_.resize(static_cast<std::size_t>(slot) + 1);
    }
    Slot& column = slots_[static_cast<std::size_t>(slot)];
    ++column.cells;
    std::int64_t line = 0;
    std::int64_t word = 0;
    std::int64_t widestLine = 0;
    std::int64_t longestWord = 0;
    for (const char c : cell) {
        switch (c) {
        case '\n':
        case '\v':
            widestLine = std::max(widestLine, line);
            longestWord = std::max(longestWord, word);
            line = 0;
            word = 0;
            break;
        case ' ':
        case '\t':
            longestWord = std::max(longestWord, word);
            word = 0;
            line += kAsciiWidths[0];
            break;
        default: {
            const std::int64_t width = kByteWidths[static_cast<unsigned char>(c)];
            word += width;
            line += width;
        }
        }
    }
    widestLine = std::max(widestLine, line);
    longestWord = std::max(longestWord, word);
    if (heading) {
        // The heading row is bold: Arial Bold runs up to a tenth wider.
        widestLine += widestLine / 10;
        longestWord += longestWord / 10;
    }
    const int lineTwips = toTwips(widestLine);
    column.longestWord = std::max(column.longestWord, toTwips(longestWord));
    column.widestLine = std::max(column.widestLine, lineTwips);
    ++column.lines[static_cast<std::size_t>(bucketOf(lineTwips))];
}

void ColumnStatistics::addRow(std::string_view row, int columns) {
    const int lastSlot = columns > 0 ? std::min(columns, kSlots) - 1 : kSlots - 1;
    int slot = 0;
    std::size_t start = 0;
    while (slot < lastSlot) {
        const std::size_t tab = row.find('\t', start);
        if (tab == std::string_view::npos) {
            break;
        }
        addCell(slot++, row.substr(start, tab - start), rows_ == 0);
        start = tab + 1;
    }
    const std::string_view rest = row.substr(start);
    addCell(slot, rest, rows_ == 0);
    int parts = slot + 1;
    if (columns <= 0 && slot == lastSlot) {
        parts += static_cast<int>(std::count(rest.begin(), rest.end(), '\t'));
    }
    widestRow_ = std::max(widestRow_, parts);
    ++rows_;
}

int ColumnStatistics::percentile(const Slot& slot, int percent) {
    const std::int64_t wanted = (slot.cells * percent + 99) / 100;
    std::int64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += slot.lines[static_cast<std::size_t>(bucket)];
        if (seen >= wanted) {
            return std::min(bucketTop(bucket), slot.widestLine);
        }
    }
    return slot.widestLine;
}

// A column whose lines are all short gets its widest line, so that no date or number wraps;
// a column of long text gets what holds nine lines in ten, and at least a short column's width.
int ColumnStatistics::natural(const Slot& slot) {
    constexpr int kPercent = 90;
    constexpr int kShortColumn = 2880; // two inches
    return std::min(slot.widestLine, std::max(percentile(slot, kPercent), kShortColumn));
}

std::vector<ColumnNeed> ColumnStatistics::needs(int columns) const {
    std::vector<ColumnNeed> result(static_cast<std::size_t>(std::max(columns, 0)));
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        // Parts past the last column stay in its cell.
        const std::size_t column = std::min(slot, result.size() - 1);
        if (result.empty()) {
            break;
        }
        ColumnNeed& need = result[column];
        need.natural = std::max(need.natural, natural(slots_[slot]));
        need.longestWord = std::max(need.longestWord, slots_[slot].longestWord);
    }
    return result;
}

} // namespace winword
