// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One mailing list in every kind of table: a Paradox table written by pxlib, a PostgreSQL table
// and an SQLite table, each made with the database's own types for the same columns. Every
// common type, blank values, non-ASCII text, tabs and line breaks.

#include "PostgresCluster.h"
#include "host/data/samples/TableWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fixtures {

// A test with a database of its own on the PostgreSQL server of its process.
class PostgresTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Runs statements as the superuser in the test's database, which must take them.
    void sql(const std::string& statements);

    test_support::PostgresCluster* cluster = nullptr;
    std::string database;
};

using host::data::samples::Cell;
using host::data::samples::Column;
using host::data::samples::Row;

// A column in the three kinds: Paradox, PostgreSQL and SQLite.
struct SqlColumn {
    Column paradox;
    std::string postgres;
    std::string sqlite;
};

const std::vector<SqlColumn>& mailingColumns();
// Cells as the Paradox writer takes them; the PostgreSQL and SQLite writers take the same.
const std::vector<Row>& mailingRows();
std::vector<Column> paradoxColumns(const std::vector<SqlColumn>& columns);

// CREATE TABLE and INSERT as `connection` (libpq settings); "" when done, else why.
std::string writePostgres(const std::string& connection, const std::string& table,
                          const std::vector<SqlColumn>& columns, const std::vector<Row>& rows);
// The same for an SQLite file (made when it does not exist).
std::string writeSqlite(const std::string& file, const std::string& table,
                        const std::vector<SqlColumn>& columns, const std::vector<Row>& rows);
// Runs statements on an SQLite file; "" when they ran, else SQLite's words.
std::string runSqlite(const std::string& file, const std::string& sql);

} // namespace fixtures
