// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/XmlText.h"

#include "host/system/Utf8.h"

#include <array>
#include <cstdint>

namespace winword {
namespace {

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kControlPictures = 0x2400;

// Without xml:space="preserve" a reader may drop blanks at the ends of a text and fold runs of
// them; only text that has such blanks needs the attribute, and most cells have none.
bool keepsItsSpaces(std::string_view piece) {
    return piece.front() == ' ' || piece.back() == ' ' ||
           piece.find("  ") != std::string_view::npos || piece.find('\r') != std::string_view::npos;
}

constexpr std::array<bool, 256> plainBytes() {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '&' && c != '<' && c != '>';
    }
    return plain;
}
constexpr std::array<bool, 256> kPlainBytes = plainBytes();

} // namespace

std::size_t plainTextLength(std::string_view text) {
    bool blank = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kPlainBytes[c] || (blank && c == ' ')) {
            break;
        }
        blank = c == ' ';
    }
    return i;
}

void appendXmlText(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII goes through in one piece: the common case for table data.
        std::size_t plain = i;
        while (plain < text.size()) {
            const auto c = static_cast<unsigned char>(text[plain]);
            if (c >= 0x80 || c < 0x20 || c == '&' || c == '<' || c == '>') {
                break;
            }
            ++plain;
        }
        out.append(text.substr(i, plain - i));
        i = plain;
        if (i >= text.size()) {
            break;
        }
        std::uint32_t code = 0;
        const std::size_t length = host::system::decodeUtf8(text, i, code);
        if (length == 0) {
            appendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        switch (code) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '\t':
        case '\n':
        case '\r':
            out.push_back(static_cast<char>(code));
            break;
        default:
            if (code < 0x20) {
                appendUtf8(out, kControlPictures + code);
            } else if (code == 0xFFFE || code == 0xFFFF) {
                appendUtf8(out, kReplacement);
            } else {
                out.append(text.substr(i, length));
            }
        }
        i += length;
    }
}

void appendRunContent(std::string& out, std::string_view text) {
    if (text.empty()) {
        return;
    }
    // Most table text is one piece with nothing to escape: one scan, no pieces.
    if (plainTextLength(text) == text.size() && isPlainRun(text)) {
        out.append("<w:r><w:t>").append(text).append("</w:t></w:r>");
        return;
    }
    out.append("<w:r>");
    std::size_t start = 0;
    while (start <= text.size()) {
        // A line feed or a character 11 (Word's line break inside a paragraph) is a break.
        // Looked for here, not by find_first_of, which asks memchr about every character.
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != '\t' && text[stop] != '\n' &&
               text[stop] != '\v') {
            ++stop;
        }
        if (stop > start) {
            const std::string_view piece = text.substr(start, stop - start);
            out.append(keepsItsSpaces(piece) ? "<w:t xml:space=\"preserve\">" : "<w:t>");
            appendXmlText(out, piece);
            out.append("</w:t>");
        }
        if (stop == text.size()) {
            break;
        }
        out.append(text[stop] == '\t' ? "<w:tab/>" : "<w:br/>");
        start = stop + 1;
    }
    out.append("</w:r>");
}

} // namespace winword
