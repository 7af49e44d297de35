// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tables of SQLite files written by the sqlite3 library, read through the host's table cursor.
#include "DatabaseFixtures.h"
#include "TableFixtures.h"
#include "host/data/BoundedFile.h"
#include "host/data/TCursor.h"
#include "host/data/sqlite/SqliteTable.h"
#include "host/data/sqlite/SqliteTypes.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using fixtures::TableDir;
using host::data::Aliases;
using host::data::Session;
using host::data::TCursor;
using Rows = std::vector<std::vector<std::string>>;

// Writes SQLite files with the sqlite3 library and reads them back through the host's cursor under
// the alias LOCAL. One helper expects an open to succeed and returns all records, its counterpart
// expects it to fail and returns the message; both make a new session and cursor for each call and
// so meet the file as it then is. Tests of snapshots, locks and lost values hold a cursor or a
// second connection open themselves. A parameterised fixture built on this one covers paths that
// hold no readable database.
class SqliteTables : public ::testing::Test {
protected:
    // The alias is only a path, so it can be set before the file exists; some tests rely on this
    // and put something else there, or nothing.
    SqliteTables() { EXPECT_TRUE(aliases.set("LOCAL", "sqlite:" + file())); }

    std::string file() const { return dir.file("contacts.sqlite"); }
    // The ASSERT leaves only this helper: a test whose statements failed is marked as failed but
    // runs on.
    void sql(const std::string& statements) {
        ASSERT_EQ(fixtures::runSqlite(file(), statements), "") << statements;
    }
    Session session() const { return Session(aliases); }
    // Uses EXPECT for the open, since ASSERT cannot stand in a function that returns a value. The
    // name and the message are printed, because a failed open would otherwise show only as wrong
    // rows in the caller.
    Rows rows(const std::string& name) const {
        TCursor cursor(session());
        EXPECT_TRUE(cursor.open(name)) << name << ": " << cursor.openError();
        Rows read;
        for (bool more = cursor.first(); more; more = cursor.next()) {
            std::vector<std::string> row;
            for (int field = 1; field <= cursor.nFields(); ++field) {
                row.push_back(cursor.value(field));
            }
            read.push_back(row);
        }
        return read;
    }
    std::string openError(const std::string& name) const {
        TCursor cursor(session());
        EXPECT_FALSE(cursor.open(name));
        return cursor.openError();
    }

    // Declared before aliases, which is initialised from its path, and destroyed after it.
    TableDir dir;
    Aliases aliases{dir.path()};
};

TEST_F(SqliteTables, readTheMailingListAsItsParadoxTableReadsIt) {
    const auto& columns = fixtures::mailingColumns();
    const auto& written = fixtures::mailingRows();
    dir.paradox("MAILING.DB", fixtures::paradoxColumns(columns), written);
    ASSERT_EQ(fixtures::writeSqlite(file(), "Mailing", columns, written), "");

    TCursor paradox(dir.session());
    ASSERT_TRUE(paradox.open("MAILING"));
    TCursor sqlite(session());
    ASSERT_TRUE(sqlite.open(":LOCAL:MAILING")) << sqlite.openError();

    EXPECT_EQ(sqlite.enumFieldNames(), paradox.enumFieldNames());
    std::vector<std::string> types;
    for (int field = 1; field <= sqlite.nFields(); ++field) {
        types.push_back(sqlite.fieldType(field));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"LONG", "SHORT", "ALPHA", "ALPHA", "CURRENCY",
                                               "NUMBER", "BCD", "LOGICAL", "DATE", "TIME",
                                               "TIMESTAMP", "ALPHA", "BINARYBLOB"}));
    EXPECT_EQ(sqlite.nRecords(), static_cast<int32_t>(written.size()));
    // rows() opens a cursor of its own while the one above is still open on the same file. The
    // expected side is collected from the Paradox cursor that is already open.
    EXPECT_EQ(rows(":LOCAL:MAILING"), [&] {
        Rows expected;
        for (bool more = paradox.first(); more; more = paradox.next()) {
            std::vector<std::string> row;
            for (int field = 1; field <= paradox.nFields(); ++field) {
                row.push_back(paradox.value(field));
            }
            expected.push_back(row);
        }
        return expected;
    }());
}

struct DeclaredCase {
    const char* declared;
    const char* hostType;
};

TEST(SqliteDeclaredTypes, followSqlitesAffinityRulesAndThenTheTypesName) {
    // Case does not matter, and the length of a VARCHAR is ignored. For DECIMAL and NUMERIC the
    // brackets decide: with decimal places, as in (10,2), the column is BCD, while (10) or none
    // gives NUMBER. A column declared without a type is read as ALPHA.
    const DeclaredCase cases[] = {
        {"INTEGER", "LONG"},      {"BIGINT", "LONG"},        {"int", "LONG"},
        {"SMALLINT", "SHORT"},    {"TINYINT", "SHORT"},      {"VARCHAR(40)", "ALPHA"},
        {"TEXT", "ALPHA"},        {"CLOB", "ALPHA"},         {"", "ALPHA"},
        {"BLOB", "BINARYBLOB"},   {"REAL", "NUMBER"},        {"DOUBLE PRECISION", "NUMBER"},
        {"FLOAT", "NUMBER"},      {"NUMERIC", "NUMBER"},     {"DECIMAL(10,2)", "BCD"},
        {"numeric(8, 3)", "BCD"}, {"DECIMAL(10)", "NUMBER"}, {"BOOLEAN", "LOGICAL"},
        {"DATE", "DATE"},         {"DATETIME", "TIMESTAMP"}, {"TIMESTAMP", "TIMESTAMP"},
        {"TIME", "TIME"},         {"MONEY", "CURRENCY"},     {"CURRENCY", "CURRENCY"},
        {"POINT", "LONG"}, // holds "INT": SQLite gives it integer affinity
    };
    for (const DeclaredCase& c : cases) {
        EXPECT_EQ(host::data::sqlite::declaredType(c.declared).hostType, c.hostType) << c.declared;
    }
}

// SQLite keeps any value in any column: each is shown as its column's type shows it where it
// can be, else as it is.
TEST_F(SqliteTables, valuesOfEveryStorageClassInEveryKindOfColumn) {
    // The first record holds values that fit their columns, the other two mix in ones that do not.
    // The column plain has no declared type, so SQLite stores there whatever it is given.
    sql("CREATE TABLE kinds (price DECIMAL(10,3), cash MONEY, flag BOOLEAN, born DATE, at TIME,"
        " stamp DATETIME, plain, number INTEGER);"
        "INSERT INTO kinds VALUES (7, 2, 0, '2024-02-29', '07:05', '2024-01-31T13:45:10.5Z',"
        " x'00ff', 9223372036854775807);"
        "INSERT INTO kinds VALUES (1.0626, -0.5, 1, 'soon', 'late', 2460340.5, 1.5, 2.5);"
        "INSERT INTO kinds VALUES ('n/a', 'none', 'yes', 20240131, 3, 'x', 'it''s', 'ten')");
    // DECIMAL(10,3) fills 7 up to 7.000 and rounds 1.0626 to 1.063, and a time without seconds
    // gets them. A number in a date or time column stays a number: 2460340.5 is not taken for a
    // Julian day, nor 20240131 for a date. The largest 64-bit integer keeps all its digits, so it
    // does not pass through a double.
    EXPECT_EQ(rows(":LOCAL:KINDS"),
              (Rows{{"7.000", "2.00", "False", "02/29/2024", "07:05:00", "01/31/2024 13:45:10.500",
                     "00FF", "9223372036854775807"},
                    {"1.063", "-0.50", "True", "soon", "late", "2460340.5", "1.5", "2.5"},
                    {"n/a", "none", "yes", "20240131", "3", "x", "it's", "ten"}}));
}

TEST_F(SqliteTables, textThatIsNotUtf8IsReadWithReplacementCharacters) {
    // The cast stores the bytes as text without checking them. F6 cannot stand between K and l in
    // UTF-8, so that one byte becomes U+FFFD, the bytes EF BF BD, and the letters around it stay.
    sql("CREATE TABLE t (name TEXT); INSERT INTO t VALUES (CAST(x'4bf66c6e' AS TEXT))");
    EXPECT_EQ(rows(":LOCAL:T"), (Rows{{"K\xEF\xBF\xBDln"}}));
}

TEST_F(SqliteTables, findTablesAndViewsWithoutRegardToCase) {
    // "MIXED " with a space at its end is a table of its own and has no rows; a look-up that
    // trimmed names could take it for Mixed.
    sql("CREATE TABLE customer (name TEXT); INSERT INTO customer VALUES ('lower');"
        "CREATE TABLE \"Mixed\" (name TEXT); INSERT INTO \"Mixed\" VALUES ('Mixed');"
        "CREATE TABLE \"MIXED \" (name TEXT);"
        "CREATE VIEW big_customers AS SELECT upper(name) AS name FROM customer;"
        "CREATE TABLE \"a.b\" (name TEXT); INSERT INTO \"a.b\" VALUES ('dotted')");
    EXPECT_EQ(rows(":LOCAL:CUSTOMER"), Rows{{"lower"}});
    EXPECT_EQ(rows(":LOCAL:mixed"), Rows{{"Mixed"}});
    EXPECT_EQ(rows(":LOCAL:BIG_CUSTOMERS"), Rows{{"LOWER"}});
    EXPECT_EQ(rows(":LOCAL:MAIN.CUSTOMER"), Rows{{"lower"}});
    // The part before the first dot is the schema, so this is the table "a.b" in main. Without the
    // schema, as in the loop below, a.b means a table b in a schema a, which does not exist.
    EXPECT_EQ(rows(":LOCAL:main.a.b"), Rows{{"dotted"}});
    for (const std::string name : {":LOCAL:NOSUCH", ":LOCAL:TEMP.CUSTOMER", ":LOCAL:a.b"}) {
        EXPECT_FALSE(host::data::isTable(name, session())) << name;
        EXPECT_EQ(openError(name), "no table of that name") << name;
    }
}

TEST_F(SqliteTables, aTableOrViewWithoutRowsIsEmpty) {
    sql("CREATE TABLE customer (name TEXT); INSERT INTO customer VALUES ('a');"
        "CREATE TABLE vacant (name TEXT); CREATE VIEW none AS SELECT * FROM customer WHERE 0");
    EXPECT_FALSE(host::data::isEmpty(":LOCAL:CUSTOMER", session()));
    EXPECT_TRUE(host::data::isEmpty(":LOCAL:VACANT", session()));
    EXPECT_TRUE(host::data::isEmpty(":LOCAL:NONE", session()));
    // An unknown name is not reported as empty, just as for the other databases.
    EXPECT_FALSE(host::data::isEmpty(":LOCAL:NOSUCH", session()));
}

TEST_F(SqliteTables, anInjectedNameIsAnUnknownTable) {
    sql("CREATE TABLE y (name TEXT); INSERT INTO y VALUES ('still here')");
    const std::string injected = ":LOCAL:x\"; DROP TABLE y; --";
    EXPECT_FALSE(host::data::isTable(injected, session()));
    EXPECT_EQ(openError(injected), "no table of that name");
    // The table named in the injected text is still there with its record.
    EXPECT_EQ(rows(":LOCAL:Y"), Rows{{"still here"}});
}

// In WAL mode a writer commits while the export reads: the export sees none of it.
TEST_F(SqliteTables, countAndRowsComeFromOneReadTransaction) {
    // In SQLite's default journal mode the open read would keep the writer from committing; WAL
    // lets both go on at once. The mode is kept in the file, so connections opened later use it
    // too.
    sql("PRAGMA journal_mode = WAL; CREATE TABLE names (id INTEGER);"
        "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 300)"
        " INSERT INTO names SELECT n FROM g");
    TCursor cursor(session());
    ASSERT_TRUE(cursor.open(":LOCAL:NAMES")) << cursor.openError();
    ASSERT_TRUE(cursor.first());

    // One record is added and one deleted, so the count is 300 before and after. The sum tells the
    // two states apart: 45150 for the records as they were at the open, 46148 with 1000 added and
    // 2 gone.
    sql("INSERT INTO names VALUES (1000); DELETE FROM names WHERE id = 2");

    EXPECT_EQ(cursor.nRecords(), 300);
    int64_t sum = std::stoi(cursor.value(1));
    int records = 1;
    while (cursor.next()) {
        sum += std::stoi(cursor.value(1));
        ++records;
    }
    EXPECT_EQ(records, 300);
    EXPECT_EQ(sum, 300 * 301 / 2);
    EXPECT_EQ(rows(":LOCAL:NAMES").size(), 300u); // a new cursor sees the change
}

TEST_F(SqliteTables, theFileIsOnlyEverRead) {
    sql("CREATE TABLE t (name TEXT); INSERT INTO t VALUES ('a')");
    // Takes away the right to write, so for an ordinary user an open that asked for it would be
    // refused.
    ASSERT_EQ(::chmod(file().c_str(), 0444), 0);
    EXPECT_EQ(rows(":LOCAL:T"), Rows{{"a"}});
    const std::string before = dir.bytes("contacts.sqlite");
    EXPECT_EQ(rows(":LOCAL:T"), Rows{{"a"}});
    EXPECT_EQ(dir.bytes("contacts.sqlite"), before);
}

TEST_F(SqliteTables, aValueTooLargeToReadIsLost) {
    // The note is 5000 characters wide and the picture 3000 bytes long, both above the limit of
    // 2000 set below; the name is far under it.
    sql("CREATE TABLE t (name TEXT, note TEXT, picture BLOB);"
        "INSERT INTO t VALUES ('big', printf('%5000c', 'n'), zeroblob(3000))");
    const host::data::ScopedMemoSizeLimit limit(2000);
    TCursor cursor(session());
    ASSERT_TRUE(cursor.open(":LOCAL:T"));
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value(1), "big");
    // Reading the short name loses nothing; the flag is set only after the two large values have
    // been asked for.
    EXPECT_FALSE(cursor.recordLostValue());
    EXPECT_EQ(cursor.value(2), "");
    EXPECT_EQ(cursor.value(3), "");
    EXPECT_TRUE(cursor.recordLostValue());
}

// A writer that holds the file locked: the read waits a bounded time and names the cause.
TEST_F(SqliteTables, aFileLockedByAWriterIsToldAfterABoundedWait) {
    sql("CREATE TABLE t (name TEXT); INSERT INTO t VALUES ('a')");
    sqlite3* writer = nullptr;
    // A connection of the test's own. Its exclusive transaction keeps other connections from
    // reading the file until the COMMIT below.
    ASSERT_EQ(sqlite3_open(file().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto start = std::chrono::steady_clock::now();
    // The locked file cannot say whether t exists, so the answer is that it may. This call is
    // timed together with the open, since both run into the same lock.
    EXPECT_TRUE(host::data::isTable(":LOCAL:T", session()));
    const std::string error = openError(":LOCAL:T");
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(error,
              "the SQLite file of LOCAL, " + file() + ", cannot be read: database is locked");
    EXPECT_LT(waited, std::chrono::seconds(30));
    // The open right after the look-up that waited the whole bound does not wait it again.
    EXPECT_LT(waited, 2 * host::data::sqlite::busyLimit);
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // Once the writer has let go, the same name opens: the earlier failure is not held against the
    // file.
    EXPECT_EQ(rows(":LOCAL:T"), Rows{{"a"}});
}

// A way to put something unreadable at the path, and the end of the message it must cause. make is
// a plain function pointer, so the lambdas below cannot capture and get folder and path as
// arguments.
struct FileCase {
    const char* label;
    void (*make)(const TableDir& dir, const std::string& file);
    const char* cause;
};

const FileCase fileCases[] = {
    {"notSqlite",
     [](const TableDir& d, const std::string&) {
         // Plain text can be opened as a file, so the message says that it cannot be read, whereas
         // the cases below already fail at the opening.
         d.write("contacts.sqlite", "Name,City\nZoë,Köln\n");
     },
     "cannot be read: file is not a database"},
    {"missing", [](const TableDir&, const std::string&) {},
     "cannot be opened: No such file or directory"},
    {"fifo", [](const TableDir&, const std::string& f) { ::mkfifo(f.c_str(), 0600); },
     "cannot be opened: a FIFO, not a regular file"},
    {"folder", [](const TableDir&, const std::string& f) { ::mkdir(f.c_str(), 0700); },
     "cannot be opened: a folder, not a regular file"},
};

class SqliteFiles : public SqliteTables, public ::testing::WithParamInterface<FileCase> {};

// A file that cannot be read is told at once with the cause; a name in it may still be a
// table, since only the file could say that it is not.
TEST_P(SqliteFiles, thatCannotBeReadAreToldWithTheCause) {
    // Runs after the fixture's constructor has set the alias, and before anything opens it. In the
    // fifo case no writer ever comes, so a reader that simply opened the path would wait for one.
    GetParam().make(dir, file());
    EXPECT_TRUE(host::data::isTable(":LOCAL:T", session()));
    EXPECT_EQ(openError(":LOCAL:T"),
              "the SQLite file of LOCAL, " + file() + ", " + GetParam().cause);
}

// The label becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SqliteFiles, ::testing::ValuesIn(fileCases),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(SqliteTables, aDamagedFileIsToldAndNeverCrashes) {
    // The 2000 records of text make the table span many pages, so there is enough of the file
    // behind the schema to damage.
    sql("CREATE TABLE t (name TEXT);"
        "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 2000)"
        " INSERT INTO t SELECT printf('name %d with some text to fill pages', n) FROM g");
    std::string bytes = dir.bytes("contacts.sqlite");
    ASSERT_GT(bytes.size(), 16384u);
    // Pages after the first two: the schema stays readable, the table's pages do not.
    for (size_t at = 8192; at < bytes.size(); at += 97) {
        bytes[at] = static_cast<char>(0xA5);
    }
    dir.write("contacts.sqlite", bytes);

    EXPECT_TRUE(host::data::isTable(":LOCAL:T", session()));
    // The message names the table and not the file, and spells it t as the schema does, although T
    // was asked for: the schema was still read and the failure came with the table's records.
    EXPECT_EQ(openError(":LOCAL:T"),
              "the table t of LOCAL cannot be read: database disk image is malformed");
}

} // namespace
