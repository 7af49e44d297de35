// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WriterText.h"

#include "host/system/Utf8.h"

#include <cstdint>

namespace winword {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// Other control characters become their visible Unicode pictures, 0x01 for instance U+2401, and a
// vertical tab becomes a line break.
void append(std::u16string& out, std::uint32_t c) {
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') {
        out.push_back(c == 0x0B ? u'\n' : static_cast<char16_t>(0x2400 + c));
    } else if (c == 0xFFFE || c == 0xFFFF) {
        out.push_back(kReplacement);
    } else if (c >= 0x10000) {
        // A surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

} // namespace

std::u16string writerText(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no UTF-8 sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t code = 0;
        const std::size_t length = host::system::decodeUtf8(utf8, i, code);
        if (length == 0) {
            // One replacement for each undecodable byte, and one byte on, so the loop always ends.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        append(out, code);
        i += length;
    }
    return out;
}

// For "ab\rcd" and offset 4 this gives paragraph 1, column 1. An offset past the end counts as the
// end.
WriterPosition writerPosition(std::string_view text, std::size_t offset) {
    WriterPosition position;
    const std::string_view before = text.substr(0, offset);
    const std::size_t lastBreak = before.rfind('\r');
    std::size_t start = 0;
    if (lastBreak != std::string_view::npos) {
        start = lastBreak + 1;
        for (char c : before.substr(0, start)) {
            position.paragraph += c == '\r' ? 1 : 0;
        }
    }
    // Converted as the inserted text is, so the column counts UTF-16 units and not bytes.
    position.column = writerText(before.substr(start)).size();
    return position;
}

} // namespace winword
