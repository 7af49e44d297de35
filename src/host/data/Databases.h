// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/TableAddress.h"

#include <memory>
#include <optional>
#include <string>

namespace host::data {

class TableReader;

// The tables of databases (SQLite files, PostgreSQL servers), each through its own reader.
// Whether the database holds the table; Unknown, and why in `error`, when it cannot be asked.
TableLookup lookUpTable(const DatabaseTable& table, std::string* error);
// Whether the table holds no rows; nothing when it is not there or cannot be read.
std::optional<bool> databaseTableIsEmpty(const DatabaseTable& table);
// Nothing when the table is not there or cannot be read; why in `error`.
std::unique_ptr<TableReader> openDatabaseTable(const DatabaseTable& table, std::string* error);

} // namespace host::data
