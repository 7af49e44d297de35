// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/Aliases.h"
#include "host/data/TableAddress.h"

#include <filesystem>
#include <optional>
#include <string>

namespace host::data {

// Where table names are resolved: the aliases of this run. The program makes one at start-up
// and gives it to the host's runtime (Services::session); tests make their own.
class Session {
public:
    explicit Session(Aliases aliases);

    const Aliases& aliases() const { return aliases_; }

    // What a table name stands for: the table file (bare, ":ALIAS:path/NAME" or "/abs/NAME";
    // every component matched without regard to case; no extension tries .DB, then .DBF), or,
    // under an alias of a database, its table ":ALIAS:NAME" or ":ALIAS:SCHEMA.NAME" (which
    // only the database itself can tell to be there). Nothing when it can stand for neither.
    std::optional<TableAddress> resolve(const std::string& tableName) const;
    // The table file that a table name stands for; nothing for a table of a database.
    std::optional<std::filesystem::path> locate(const std::string& tableName) const;

private:
    Aliases aliases_;
};

} // namespace host::data
