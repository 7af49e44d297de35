// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The host's text services. Texts are UTF-8; positions and lengths count characters, from 1.
namespace host::system {

// Formats a number or a text by comma-separated format codes:
//   W<n>[.<d>]  width n (padded, never cut), d decimal places for numbers
//   AL AR AC    align left, right, centred (numbers default to right, texts to left)
//   CU CL CC    texts in upper case, lower case, capitals
//   E<flags>    numbers: C thousands separators, Z leading zeros, $ currency sign,
//               * star fill, B blank for zero, N and W the plain form
// "W15,ENW,AR" gives a number right-aligned in 15 characters; "W4,AC" centres in 4.
// An unknown code raises Failure.
std::string format(const std::string& codes, double value);
std::string format(const std::string& codes, int64_t value);
std::string format(const std::string& codes, const std::string& text);

std::string ltrim(const std::string& text); // drops leading blanks
std::string rTrim(const std::string& text); // drops trailing blanks and tabs
void rTrimInPlace(std::string& text);       // the same, in place
std::string upper(const std::string& text);
std::string lower(const std::string& text);
// Each character by its own capital, one for one: "ß" and "ﬁ" stay, where upper makes them
// "SS" and "FI", so that the text still matches its original without regard to case.
std::string upperEachCharacter(const std::string& text);
// Characters from `start` (from 1), `count` of them or the rest; "" outside the text.
std::string substr(const std::string& text, int64_t start, int64_t count = -1);
// Position (from 1) of the first `what` in `text`, 0 when absent or empty. Exact case.
int64_t search(const std::string& text, const std::string& what);
// Whether `text` matches `pattern`, in which every ".." stands for any run of characters
// (the empty one too) and every other character for itself, in exact case. On a match,
// `runs` (when given) receives the text that each ".." covered, in order: for "..X.." the
// texts before and after X.
bool match(const std::string& text, const std::string& pattern,
           std::vector<std::string>* runs = nullptr);
// A number as plain decimal: no exponent, no grouping, the shortest form that reads back the
// same ("250", "0.1", "-12.5").
std::string strval(double value);
std::string strval(int64_t value);
std::string strval(bool value); // "True" / "False"
int64_t length(const std::string& text);

// Bytes on one line: backslash as \\, tab \t, carriage return \r, line feed \n, other control
// characters and bytes that are not UTF-8 as \xNN, the C1 controls as \u0080 to \u009F;
// everything else as it is.
std::string visibleBytes(std::string_view bytes);
// True when `bytes` hold a control character (C0, DEL, or a C1 control in UTF-8): a line break
// or the start of a terminal sequence.
bool holdsAControlCharacter(std::string_view bytes);
// A text from outside (a peer's reason) as it may reach a terminal: at most `maxBytes` of it,
// cut at a character with the rest counted, shown as visibleBytes shows it.
std::string shownText(std::string_view text, std::size_t maxBytes = 1024);
// `text` in at most about `maxBytes`: when longer, its middle is cut out (at characters) and
// " [...] " stands for it, so that both its start and its end are kept.
std::string withoutItsMiddle(std::string_view text, std::size_t maxBytes);

} // namespace host::system
