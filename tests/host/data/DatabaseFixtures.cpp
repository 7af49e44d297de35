// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseFixtures.h"

#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace fixtures {

namespace {

// Two lower-case digits a byte, high half first: 0x89 gives "89". The loop variable is unsigned so
// that bytes from 0x80 on don't become negative indexes.
std::string hexOf(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

// A quote inside the name is doubled, so a"b becomes "a""b". Quoting also keeps PostgreSQL from
// folding the name to lower case.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

// Both databases get the Paradox column names, in the same order, and differ in the types alone.
// Types go in unquoted, since "varchar(40)" in quotes would be read as a type's name.
std::string createStatement(const std::string& table, const std::vector<SqlColumn>& columns,
                            bool postgres) {
    std::string sql = "CREATE TABLE " + quoted(table) + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + quoted(columns[i].paradox.name) + " " +
               (postgres ? columns[i].postgres : columns[i].sqlite);
    }
    return sql + ")";
}

} // namespace

// A fatal failure here makes GoogleTest skip the test body, so tests can rely on cluster and
// database being set.
void PostgresTest::SetUp() {
    std::string error;
    cluster = test_support::PostgresCluster::shared(&error);
    ASSERT_NE(cluster, nullptr) << error;
    database = cluster->freshDatabase();
    ASSERT_FALSE(database.empty());
}

void PostgresTest::sql(const std::string& statements) {
    // An empty text means success. A failed ASSERT leaves just this method: the calling test goes
    // on unless it checks for fatal failures itself.
    ASSERT_EQ(cluster->run(database, statements), "") << statements;
}

const std::vector<SqlColumn>& mailingColumns() {
    // Built once and returned by reference. The order matters: the cells of mailingRows() belong
    // to these columns by position, so a column added here needs a cell at the same place in each
    // row.
    static const std::vector<SqlColumn> columns{
        {{"Id", "LONG"}, "integer", "INTEGER"},
        {{"Rank", "SHORT"}, "smallint", "SMALLINT"},
        {{"Name", "ALPHA", 40}, "varchar(40)", "VARCHAR(40)"},
        {{"City", "ALPHA", 20}, "text", "TEXT"},
        {{"Balance", "CURRENCY"}, "money", "MONEY"},
        {{"Score", "NUMBER"}, "double precision", "DOUBLE"},
        {{"Price", "BCD", 0, 2}, "numeric(12,2)", "DECIMAL(12,2)"},
        {{"Member", "LOGICAL"}, "boolean", "BOOLEAN"},
        {{"Joined", "DATE"}, "date", "DATE"},
        {{"Calls", "TIME"}, "time", "TIME"},
        {{"Updated", "TIMESTAMP"}, "timestamp", "TIMESTAMP"},
        {{"Notes", "MEMO", 10}, "text", "TEXT"},
        {{"Photo", "BINARYBLOB", 10}, "bytea", "BLOB"},
    };
    return columns;
}

const std::vector<Row>& mailingRows() {
    // Row 2 is blank in all but its key. The photo of row 1 is given its length, 6, because it
    // holds a zero byte at which a plain C string would end.
    static const std::vector<Row> rows{
        {"1", "3", "Zoë O'Brien \"Bob\"", "Köln", "1234.5", "-0.25", "12.50", "T", "2024-01-31",
         "13:45:10", "2024-01-31 13:45:10", "First line\r\nsecond\tline",
         std::string("\x89PNG\0x", 6)},
        {"2", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"3", "-7", "Tab\there", "Line\nbreak", "-3", "100000000000000000000", "-7.05", "F",
         "1999-12-31", "00:00:00", "2000-02-29 23:59:59", "Ünïcödé € and ½", "\x01"},
        {"4", "32767", "  leading blanks", "Zürich", "0", "0", "0.00", "F", "1900-01-01",
         "23:59:59", "1970-01-01 00:00:00", "ends here", std::nullopt},
    };
    return rows;
}

std::vector<Column> paradoxColumns(const std::vector<SqlColumn>& columns) {
    std::vector<Column> out;
    for (const SqlColumn& column : columns) {
        out.push_back(column.paradox);
    }
    return out;
}

std::string writePostgres(const std::string& connection, const std::string& table,
                          const std::vector<SqlColumn>& columns, const std::vector<Row>& rows) {
    // PQfinish has to run for a failed connection too, and the owner sees to that on each return.
    // Error texts belong to the connection; they are copied into the returned string before it is
    // closed.
    const std::unique_ptr<PGconn, void (*)(PGconn*)> db(PQconnectdb(connection.c_str()), PQfinish);
    if (PQstatus(db.get()) != CONNECTION_OK) {
        return PQerrorMessage(db.get());
    }
    // Runs one statement with its values as text; a null pointer stands for NULL. The error is
    // copied before PQclear, which frees the result that owns it.
    const auto run = [&](const std::string& sql, const std::vector<const char*>& values) {
        PGresult* result = PQexecParams(db.get(), sql.c_str(), static_cast<int>(values.size()),
                                        nullptr, values.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        std::string error = ok ? "" : PQresultErrorMessage(result);
        PQclear(result);
        return error;
    };
    if (std::string error = run(createStatement(table, columns, true), {}); !error.empty()) {
        return error;
    }
    // Each parameter is cast to its column's type, as in $1::integer. Text parameters end at the
    // first zero byte, so bytea travels as hex and is decoded by the server: the photo of row 1 is
    // sent as 89504e470078.
    std::string insert = "INSERT INTO " + quoted(table) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string parameter = "$" + std::to_string(i + 1);
        insert += (i == 0 ? "" : ", ") + (columns[i].postgres == "bytea"
                                              ? "pg_catalog.decode(" + parameter + ", 'hex')"
                                              : parameter + "::" + columns[i].postgres);
    }
    insert += ")";
    // No transaction is opened, so each row is committed by itself and those before a failing one
    // stay in the table.
    for (const Row& row : rows) {
        std::vector<std::string> texts;
        for (size_t i = 0; i < columns.size(); ++i) {
            texts.push_back(!row[i]                          ? ""
                            : columns[i].postgres == "bytea" ? hexOf(*row[i])
                                                             : *row[i]);
        }
        // Pointers are taken in a second loop, once texts is complete: while it still grows, its
        // strings may move and leave earlier pointers dangling.
        std::vector<const char*> values;
        for (size_t i = 0; i < columns.size(); ++i) {
            // A blank cell has "" in texts merely to keep the positions aligned; the null pointer
            // is what makes it NULL and not an empty string.
            values.push_back(row[i] ? texts[i].c_str() : nullptr);
        }
        if (std::string error = run(insert, values); !error.empty()) {
            return error;
        }
    }
    return "";
}

std::string runSqlite(const std::string& file, const std::string& sql) {
    sqlite3* opened = nullptr;
    // SQLite usually hands back a connection even when opening fails, and it must be closed as
    // well, so the owner takes it over directly afterwards.
    sqlite3_open(file.c_str(), &opened);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(opened, sqlite3_close);
    char* message = nullptr;
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is SQLite's own allocation: copied first, then given back with sqlite3_free.
        // Where there is none, the connection's last error stands in.
        std::string error = message != nullptr ? message : sqlite3_errmsg(db.get());
        sqlite3_free(message);
        return error;
    }
    return "";
}

std::string writeSqlite(const std::string& file, const std::string& table,
                        const std::vector<SqlColumn>& columns, const std::vector<Row>& rows) {
    sqlite3* opened = nullptr;
    sqlite3_open(file.c_str(), &opened);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(opened, sqlite3_close);
    const std::string create = createStatement(table, columns, false);
    // Table and rows share one transaction. Any return before the COMMIT closes the connection,
    // which rolls back, so a failure leaves no half-filled table.
    if (sqlite3_exec(db.get(), ("BEGIN; " + create).c_str(), nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        return sqlite3_errmsg(db.get());
    }
    std::string insert = "INSERT INTO " + quoted(table) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) {
        insert += i == 0 ? "?" : ", ?";
    }
    insert += ")";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), insert.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db.get());
    }
    for (const Row& row : rows) {
        // A statement that has been stepped must be reset before it takes new values. Reset keeps
        // the old bindings, so each column is bound again below, NULLs included.
        sqlite3_reset(statement);
        for (size_t i = 0; i < columns.size(); ++i) {
            // SQLite counts parameters from 1.
            const int at = static_cast<int>(i + 1);
            const std::string& type = columns[i].sqlite;
            if (!row[i]) {
                sqlite3_bind_null(statement, at);
            } else if (type == "BLOB") {
                // The explicit length keeps zero bytes inside the blob, and SQLITE_TRANSIENT makes
                // SQLite take its own copy.
                sqlite3_bind_blob(statement, at, row[i]->data(), static_cast<int>(row[i]->size()),
                                  SQLITE_TRANSIENT);
            } else if (type == "BOOLEAN") {
                // SQLite has no boolean type, so "T" is stored as 1 and any other text as 0.
                sqlite3_bind_int(statement, at, *row[i] == "T" ? 1 : 0);
            } else {
                // Text, which the column's affinity turns into a number where it reads as one.
                sqlite3_bind_text(statement, at, row[i]->data(), static_cast<int>(row[i]->size()),
                                  SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            // The error is read before finalizing, and the statement is finalized before the
            // connection closes, because sqlite3_close refuses while one is still open.
            std::string error = sqlite3_errmsg(db.get());
            sqlite3_finalize(statement);
            return error;
        }
    }
    sqlite3_finalize(statement);
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db.get());
    }
    return "";
}

} // namespace fixtures
