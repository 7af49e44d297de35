// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/Utf8.h"

namespace host::system {

// Reads one sequence by its lead byte, which fixes the length, the payload bits and the smallest
// code point that length may carry; each continuation byte then adds six bits. `i` must lie inside
// `text`, and `code` may hold a partial value when the result is 0.
std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!isUtf8Continuation(byte(i + k))) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The bytes E0 80 80 pass the lead and continuation tests but decode to 0, below the minimum
    // 0x800, so they are refused here.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace host::system
