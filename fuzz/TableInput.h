// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The input of a table fuzz target: one table file and its memo file in one byte string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Four bytes (little-endian) give the size of the table file; its bytes follow, then the
// memo file's. A size past the end takes everything as the table and leaves no memo file.
struct TableFiles {
    std::string_view table;
    std::string_view memo;
};

std::string packTableFiles(std::string_view table, std::string_view memo);
TableFiles unpackTableFiles(const uint8_t* data, std::size_t size);

enum class TableFormat { Paradox, Dbase };

// Opens the files, read from memory (no memo file when its part is empty), with the format's
// reader, and reads every value of every record through the host's cursor: the reader must
// either refuse the table or read it to the end.
void scanTableFiles(const TableFiles& files, TableFormat format);

} // namespace fuzz
