// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winword {

// Appends `text` as XML character data that any XML 1.0 reader accepts:
// - &, < and > are escaped;
// - bytes that are not valid UTF-8 become U+FFFD, one for each such byte;
// - control characters that XML 1.0 cannot hold (U+0000 to U+001F but tab, line feed and
//   carriage return) become their visible symbol from the Control Pictures block, U+2400
//   plus the code (U+0001 becomes U+2401 "SOH"); U+FFFE and U+FFFF become U+FFFD.
void appendXmlText(std::string& out, std::string_view text);

// The length of the start of `text` that a <w:t> holds as it is: printable ASCII with nothing
// to escape, no tab or break, and no two blanks in a row.
std::size_t plainTextLength(std::string_view text);
// Whether plain text (above) is a whole <w:t> without xml:space: not empty, no blank at an end.
inline bool isPlainRun(std::string_view plain) {
    return !plain.empty() && plain.front() != ' ' && plain.back() != ' ';
}

// Appends the runs of one paragraph or cell: text in <w:t>, each tab as <w:tab/>, each line
// feed and each character 11 as <w:br/>.
void appendRunContent(std::string& out, std::string_view text);

} // namespace winword
