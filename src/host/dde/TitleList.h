// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::dde {

// A window-title answer is a short list, not a payload: a server gets at most this many titles
// of at most this many bytes each. An answer frame longer than kMaxTitleAnswerSize is broken.
inline constexpr std::size_t kMaxTitles = 64;
inline constexpr std::size_t kMaxTitleLength = 256;
inline constexpr std::uint32_t kMaxTitleAnswerSize = kMaxTitles * (kMaxTitleLength + 1);

// The titles of one answer, each ended by a line feed (the last one need not be). Empty lines
// are skipped, a title longer than the limit is cut at a character boundary, and titles past
// the count limit are dropped. Reads the answer in place: only the kept titles are copied.
std::vector<std::string> parseTitleList(std::string_view answer);

} // namespace host::dde
