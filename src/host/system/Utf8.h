// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host::system {

// The length of the valid UTF-8 sequence at `text[i]` with its code point in `code`, or 0 when
// the bytes there are not one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& code);

// A byte that continues a UTF-8 sequence (10xxxxxx), never the first of a character.
inline bool isUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

inline std::size_t validUtf8Length(std::string_view text, std::size_t i) {
    std::uint32_t code = 0;
    return decodeUtf8(text, i, code);
}

} // namespace host::system
