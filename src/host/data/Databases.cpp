// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/Databases.h"

#include "host/data/postgres/PostgresTable.h"
#include "host/data/sqlite/SqliteTable.h"

namespace host::data {

// Passes each request for a database table to the SQLite or PostgreSQL reader, chosen by the
// database's kind. The three functions hold no state and return the reader's answer unchanged.
TableLookup lookUpTable(const DatabaseTable& table, std::string* error) {
    switch (table.database.kind) {
    case Database::Kind::Sqlite:
        return sqlite::SqliteTable::lookUp(table, error);
    case Database::Kind::Postgres:
        return postgres::PostgresTable::lookUp(table, error);
    }
    // Reached only when the kind matches no case, so a kind added to the enum needs a case in all
    // three switches. The error text is left untouched here.
    return TableLookup::Unknown;
}

std::optional<bool> databaseTableIsEmpty(const DatabaseTable& table) {
    switch (table.database.kind) {
    case Database::Kind::Sqlite:
        return sqlite::SqliteTable::isEmpty(table);
    case Database::Kind::Postgres:
        return postgres::PostgresTable::isEmpty(table);
    }
    return std::nullopt;
}

std::unique_ptr<TableReader> openDatabaseTable(const DatabaseTable& table, std::string* error) {
    switch (table.database.kind) {
    case Database::Kind::Sqlite:
        return sqlite::SqliteTable::open(table, error);
    case Database::Kind::Postgres:
        return postgres::PostgresTable::open(table, error);
    }
    return nullptr;
}

} // namespace host::data
