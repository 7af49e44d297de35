// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace winword {

// The model's text as Writer gets it, in UTF-16, with the characters winword's own .docx
// would hold: a carriage return ends a paragraph, a tab stays a tab, a line feed or a
// character 11 is a line break (Writer's line feed), other control characters become their
// Control Pictures symbol (U+2400 plus the code), U+FFFE and U+FFFF become U+FFFD, and every
// byte that is not valid UTF-8 becomes one U+FFFD.
std::u16string writerText(std::string_view utf8);

// Where byte `offset` of the model's text stands in Writer: its paragraph (counted from 0)
// and the UTF-16 units before it in that paragraph.
struct WriterPosition {
    std::size_t paragraph = 0;
    std::size_t column = 0;
};
WriterPosition writerPosition(std::string_view text, std::size_t offset);

} // namespace winword
