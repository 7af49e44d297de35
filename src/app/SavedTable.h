// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace app {

// How much the read-back unpacks and for how long: the file comes from a peer, which may hand
// over a small file that unpacks without end.
struct ReadBackLimits {
    std::uint64_t partBytes = 0; // of the document part, unpacked
    std::chrono::milliseconds time{0};
};

// For tests: how many bytes the document part may unpack to beyond what its cells and text
// allow, in place of 16 MiB, so that a test of the bounds needs no document of tens of MiB.
inline constexpr const char* kReadBackBaseVariable = "DDEXPORT_READ_BACK_BASE_BYTES";
// Reads kReadBackBaseVariable, once at the program's start: false (and the reason) when it is
// set to anything but a whole number of bytes, at least 1.
bool takeReadBackBaseFromEnvironment(std::string* problem);

// Far above what a word processor writes for a table of `rows` rows of `cells` cells holding
// `textBytes` of text, and a time that reading that much never needs.
ReadBackLimits readBackLimits(std::int64_t rows, int cells, std::uint64_t textBytes);

// Reads a saved .docx (or, by its name, .odt) back, streaming its document part, and checks that
// its first table has `rows` rows (the header and one per record) of `cells` cells each. Empty when
// it does; otherwise what differs, naming the first row that does, or why the file cannot be read
// (it must be a regular file, and its part must unpack within the limits).
std::string checkSavedTable(const std::string& path, std::int64_t rows, int cells,
                            const ReadBackLimits& limits);
// The same within the limits of a table without text.
std::string checkSavedTable(const std::string& path, std::int64_t rows, int cells);

} // namespace app
