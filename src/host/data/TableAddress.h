// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/Aliases.h"

#include <filesystem>
#include <string>
#include <variant>

namespace host::data {

// A table (or view) of a database as a table name asks for it: what follows the alias, cut at
// its first "." into a schema and a table. Both stay as typed until the database's own
// catalogue is asked which of its tables they stand for.
struct DatabaseTable {
    Database database;
    std::string schema; // empty when the name has none
    std::string table;
};

// What a table name stands for: a table file, or a table of a database.
using TableAddress = std::variant<std::filesystem::path, DatabaseTable>;

// What a database answers when asked for a table.
enum class TableLookup {
    Found,
    Missing,
    Unknown, // it could not be asked: the server or the file cannot be reached or read
};

} // namespace host::data
