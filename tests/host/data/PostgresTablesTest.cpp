// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tables of a real PostgreSQL server, which the test starts itself, read through the host's
// table cursor.
#include "DatabaseFixtures.h"
#include "TableFixtures.h"
#include "host/data/BoundedFile.h"
#include "host/data/TCursor.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using fixtures::TableDir;
using host::data::Aliases;
using host::data::Session;
using host::data::TCursor;
using Rows = std::vector<std::vector<std::string>>;

// Reads tables of a live PostgreSQL server through the host's cursor and checks the result against
// a Paradox copy, against expected text and against the server's own log. A test creates its
// tables over a connection apart from the cursor's, then opens a name such as ":SALES:CUSTOMER",
// whose alias the set-up has pointed at the test's database. Where a whole table is wanted, one
// helper does the open and the scan and returns everything as a value; tests that change something
// in mid-scan drive the cursor themselves. A derived fixture points a second alias, OTHER, at
// connections that fail or need a password.
struct Read {
    bool opened = false;
    std::string error;
    std::vector<std::string> names;
    std::vector<std::string> types;
    Rows rows;
};

// Goes on after a failed open, so one result serves both outcomes: the caller looks at opened and
// error, or finds rows empty. It keeps no scan error, so a scan cut short would look like a
// shorter table here; tests that care about that use the cursor directly. Fields count from 1.
Read readAll(const Session& session, const std::string& name) {
    Read read;
    TCursor cursor(session);
    read.opened = cursor.open(name);
    read.error = cursor.openError();
    read.names = cursor.enumFieldNames();
    for (int field = 1; field <= cursor.nFields(); ++field) {
        read.types.push_back(cursor.fieldType(field));
    }
    // first() already stands on a record when it returns true, so each turn reads before it moves
    // on, and an empty table gives no turn at all.
    for (bool more = cursor.first(); more; more = cursor.next()) {
        std::vector<std::string> row;
        for (int field = 1; field <= cursor.nFields(); ++field) {
            row.push_back(cursor.value(field));
        }
        read.rows.push_back(row);
    }
    return read;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PostgresTables : public fixtures::PostgresTest {
protected:
    // The base set-up comes first, because the alias and the log position are both taken from the
    // cluster and database it provides. The position is taken last, so that nothing logged during
    // the set-up counts as the test's own.
    void SetUp() override {
        PostgresTest::SetUp();
        ASSERT_TRUE(aliases.set("SALES", cluster->uri(database)));
        logBefore = cluster->log().size();
    }

    // Made anew for each call from the aliases as they stand, so an alias added in the middle of a
    // test is known to sessions made after it.
    Session session() const { return Session(aliases); }
    // What the server logged since the test began.
    std::string logOfThisTest() const { return cluster->log().substr(logBefore); }

    // Must stay declared before aliases, whose initialiser uses the path of this folder.
    TableDir dir;
    Aliases aliases{dir.path()};
    size_t logBefore = 0;
};

// The same columns and rows are written to both stores, and the Paradox reading is the expected
// value. The table is made as "Mailing" but asked for as MAILING, so the look-up without regard to
// case is part of the test.
TEST_F(PostgresTables, readTheMailingListAsItsParadoxTableReadsIt) {
    const auto& columns = fixtures::mailingColumns();
    const auto& rows = fixtures::mailingRows();
    dir.paradox("MAILING.DB", fixtures::paradoxColumns(columns), rows);
    ASSERT_EQ(fixtures::writePostgres(cluster->connection(database), "Mailing", columns, rows), "");

    const Read paradox = readAll(dir.session(), "MAILING");
    const Read postgres = readAll(session(), ":SALES:MAILING");

    ASSERT_TRUE(postgres.opened) << postgres.error;
    EXPECT_EQ(postgres.names, paradox.names);
    EXPECT_EQ(postgres.types, (std::vector<std::string>{
                                  "LONG", "SHORT", "ALPHA", "ALPHA", "CURRENCY", "NUMBER", "BCD",
                                  "LOGICAL", "DATE", "TIME", "TIMESTAMP", "ALPHA", "BINARYBLOB"}));
    // Compared with the rows that were written, not with the Paradox reading: two readings that
    // both lost records would otherwise still agree with each other.
    ASSERT_EQ(postgres.rows.size(), rows.size());
    EXPECT_EQ(postgres.rows, paradox.rows);
}

// One column of the table kinds. The label is the column's name as well as the text shown on
// failure, so it must be unique in the list. The literal is SQL source and carries its own quotes;
// text and hostType are what the cursor must give back for it.
struct TypeCase {
    const char* label;
    const char* type;
    const char* literal;
    const char* text;
    const char* hostType;
};

// Types that Paradox has no counterpart for, and the edges of the ones it has.
const TypeCase typeCases[] = {
    {"bigint", "bigint", "9007199254740993", "9007199254740993", "LONG"},
    {"real", "real", "0.1", "0.1", "NUMBER"},
    {"infinity", "double precision", "'-Infinity'", "-Inf", "NUMBER"},
    {"numericPlain", "numeric", "1234.5000", "1234.5", "NUMBER"},
    {"numericWhole", "numeric", "12.000", "12", "NUMBER"},
    {"numericHuge", "numeric", "123456789012345678901234567890.5",
     "123456789012345678901234567890.5", "NUMBER"},
    {"numericNoPlaces", "numeric(5,0)", "12", "12", "BCD"},
    {"numericZero", "numeric(10,3)", "-0.000", "0.000", "BCD"},
    {"moneyNegative", "money", "-0.5", "-0.50", "CURRENCY"},
    // The largest amount money holds: more digits than a double keeps.
    {"moneyLargest", "money", "'92233720368547758.07'", "92233720368547758.07", "CURRENCY"},
    {"moneyWhole", "money", "'1234567890123456'", "1234567890123456.00", "CURRENCY"},
    {"domain", "amount", "5.5", "5.50", "BCD"},
    {"charPadded", "char(6)", "'ab'", "ab", "ALPHA"},
    {"timestampZone", "timestamptz", "'2024-01-31 13:45:10.25+02'", "01/31/2024 11:45:10.250",
     "TIMESTAMP"},
    {"timeMicroseconds", "time", "'13:45:10.123956'", "13:45:10.123", "TIME"},
    {"dateInfinity", "date", "'infinity'", "infinity", "DATE"},
    {"dateLate", "date", "'12345-06-07'", "06/07/12345", "DATE"},
    {"false", "boolean", "false", "False", "LOGICAL"},
    {"bytes", "bytea", "'\\xdeadbeef'", "DEADBEEF", "BINARYBLOB"},
    {"uuid", "uuid", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'",
     "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "ALPHA"},
    {"json", "json", "'{\"a\": [1, 2]}'", "{\"a\": [1, 2]}", "ALPHA"},
    {"interval", "interval", "'1 day 2 hours'", "1 day 02:00:00", "ALPHA"},
    {"array", "text[]", "'{a,b}'", "{a,b}", "ALPHA"},
    {"enum", "mood", "'happy'", "happy", "ALPHA"},
    {"timeZone", "timetz", "'13:45:10+02'", "13:45:10+02", "ALPHA"},
};

// All cases share one table of a single row, one column for each, in list order. That is why the
// field at index i can be checked against typeCases[i].
TEST_F(PostgresTables, readEveryOtherTypeInItsTextForm) {
    std::string create = "CREATE TABLE kinds (";
    std::string values = "INSERT INTO kinds VALUES (";
    for (const TypeCase& c : typeCases) {
        create += "\"" + std::string(c.label) + "\" " + c.type + ", ";
        values += std::string(c.literal) + ", ";
    }
    // A setting of the database takes effect in connections opened after it, so the cursor's
    // connection shows times in UTC: 13:45:10.25+02 is read as 11:45:10.250.
    sql("ALTER DATABASE " + database + " SET TimeZone = 'UTC'");
    // The domain and the enum come first because the table's columns use them. Each loop turn left
    // a trailing ", " and substr drops those two characters before the closing bracket. The
    // domain's two decimal places are what turn 5.5 into 5.50.
    sql("CREATE DOMAIN amount AS numeric(10,2); CREATE TYPE mood AS ENUM ('sad', 'happy'); " +
        create.substr(0, create.size() - 2) + "); " + values.substr(0, values.size() - 2) + ")");

    const Read read = readAll(session(), ":SALES:KINDS");

    ASSERT_TRUE(read.opened) << read.error;
    // Fatal, since the loop below indexes rows[0].
    ASSERT_EQ(read.rows.size(), 1u);
    for (size_t i = 0; i < std::size(typeCases); ++i) {
        EXPECT_EQ(read.rows[0][i], typeCases[i].text) << typeCases[i].label;
        EXPECT_EQ(read.types[i], typeCases[i].hostType) << typeCases[i].label;
    }
}

TEST_F(PostgresTables, findTablesViewsAndSchemasWithoutRegardToCase) {
    // PostgreSQL folds unquoted names to lower case and keeps quoted ones as written, so "Mixed"
    // and mixed are two tables here, and each holds its own spelling as its value to show which
    // one was opened.
    sql("CREATE TABLE customer (name text); INSERT INTO customer VALUES ('lower');"
        "CREATE TABLE \"Mixed\" (name text); INSERT INTO \"Mixed\" VALUES ('Mixed');"
        "CREATE TABLE mixed (name text); INSERT INTO mixed VALUES ('mixed');"
        "CREATE VIEW big_customers AS SELECT upper(name) AS name FROM customer;"
        "CREATE SCHEMA \"Crm\"; CREATE TABLE \"Crm\".orders (item text);"
        "INSERT INTO \"Crm\".orders VALUES ('in crm')");
    const Session names = session();
    // Gives the first value, or the open error in brackets when there are no rows, so that found
    // and refused names can both be checked by comparing one string.
    const auto first = [&](const std::string& name) {
        const Read read = readAll(names, name);
        return read.rows.empty() ? "(" + read.error + ")" : read.rows[0][0];
    };

    EXPECT_EQ(first(":SALES:CUSTOMER"), "lower");
    EXPECT_EQ(first(":sales:Customer"), "lower");
    EXPECT_EQ(first(":SALES:Mixed"), "Mixed");
    EXPECT_EQ(first(":SALES:mixed"), "mixed");
    EXPECT_EQ(first(":SALES:MIXED"), "Mixed"); // neither spelt so: the first in name order
    // The view turns its text to upper case, so LOWER shows that the view itself was read and not
    // the table beneath it.
    EXPECT_EQ(first(":SALES:BIG_CUSTOMERS"), "LOWER");
    EXPECT_EQ(first(":SALES:CRM.ORDERS"), "in crm");
    EXPECT_EQ(first(":SALES:public.CUSTOMER"), "lower");
    // ORDERS exists only in the schema Crm, so without the schema it is not found. An unknown
    // schema, an empty schema or table part and an unknown alias all end in the same message.
    for (const std::string name : {":SALES:ORDERS", ":SALES:NOSUCH.CUSTOMER", ":SALES:.CUSTOMER",
                                   ":SALES:", ":SALES:CRM.", ":NOALIAS:CUSTOMER"}) {
        EXPECT_FALSE(host::data::isTable(name, names)) << name;
        EXPECT_EQ(first(name), "(no table of that name)") << name;
    }
    EXPECT_TRUE(host::data::isTable(":SALES:CRM.ORDERS", names));
}

TEST_F(PostgresTables, aTableOrViewWithoutRowsIsEmpty) {
    sql("CREATE TABLE customer (name text); INSERT INTO customer VALUES ('a');"
        "CREATE TABLE nothing (name text); CREATE VIEW none AS SELECT * FROM customer WHERE false");
    EXPECT_FALSE(host::data::isEmpty(":SALES:CUSTOMER", session()));
    EXPECT_TRUE(host::data::isEmpty(":SALES:NOTHING", session()));
    EXPECT_TRUE(host::data::isEmpty(":SALES:NONE", session()));
    // A name that is no table does not count as empty; true is kept for tables that were found and
    // have no rows.
    EXPECT_FALSE(host::data::isEmpty(":SALES:NOSUCH", session()));
}

TEST_F(PostgresTables, anInjectedNameIsAnUnknownTableAndOnlyTheCatalogueIsAsked) {
    sql("CREATE TABLE y (name text); INSERT INTO y VALUES ('still here')");
    // The quote in the name would close a quoted identifier if the name were pasted into a
    // statement, and the rest would then run as SQL.
    const std::string injected = ":SALES:x\"; DROP TABLE y; --";

    EXPECT_FALSE(host::data::isTable(injected, session()));
    const Read read = readAll(session(), injected);

    EXPECT_FALSE(read.opened);
    EXPECT_EQ(read.error, "no table of that name");
    // Shows that y survived. This open also adds its own look-up and read statements to the log,
    // which the loop below has to tell apart.
    EXPECT_EQ(readAll(session(), ":SALES:Y").rows, (Rows{{"still here"}}));
    // Every statement of ours before the last open was the look-up in the catalogue.
    const std::string log = logOfThisTest();
    int statements = 0;
    // Visits each log entry that carries the marker, and resumes one character further on so that
    // the same entry is not found twice.
    for (size_t at = log.find("ddexport LOG:  "); at != std::string::npos;
         at = log.find("ddexport LOG:  ", at + 1)) {
        // Cuts the entry at the end of its line. If the log stops without a newline, the length is
        // larger than what is left and substr takes the rest.
        const std::string line = log.substr(at, log.find('\n', at) - at);
        if (contains(line, "relname = ") || contains(line, "FROM \"public\".\"y\"") ||
            contains(line, "attrelid") || contains(line, "BEGIN") || contains(line, "FETCH") ||
            contains(line, "DECLARE") || contains(line, "SET LOCAL") || contains(line, "CLOSE")) {
            continue; // the last open, of the real table y
        }
        ++statements;
        EXPECT_TRUE(contains(line, "FROM pg_catalog.pg_class")) << line;
    }
    EXPECT_EQ(statements, 3); // isTable, the open of the injected name, the look-up of y
    // Looks through the whole log of the test, not only the marked lines, so the injected text
    // must not turn up even as part of a look-up.
    EXPECT_FALSE(contains(log, "DROP")) << log;
}

TEST_F(PostgresTables, countAndRowsComeFromOneSnapshot) {
    sql("CREATE TABLE names AS SELECT g AS id FROM generate_series(1, 300) g");
    TCursor cursor(session());
    ASSERT_TRUE(cursor.open(":SALES:NAMES")) << cursor.openError();
    ASSERT_TRUE(cursor.first());

    // Changes the table over another connection while the scan stands on its first record: 100
    // records are added and one is deleted.
    sql("INSERT INTO names SELECT g FROM generate_series(301, 400) g; DELETE FROM names WHERE id = "
        "2");

    EXPECT_EQ(cursor.nRecords(), 300);
    // first() has already delivered a record, so the sum and the count start with it and the loop
    // starts with next().
    int64_t sum = std::stoi(cursor.value(1));
    int records = 1;
    while (cursor.next()) {
        sum += std::stoi(cursor.value(1));
        ++records;
    }
    EXPECT_EQ(records, 300);
    // The ids 1 to 300 add up to 45150. The count alone would miss an exchange: without 2 but with
    // 301 there would still be 300 records, but the sum would be 45449.
    EXPECT_EQ(sum, 300 * 301 / 2);
    // next() returns false at the end of the table and also when the scan breaks off; this tells
    // the two apart.
    EXPECT_FALSE(cursor.endedEarly());
}

TEST_F(PostgresTables, rowsComeInBatchesThroughACursorAndInTableOrder) {
    sql("CREATE TABLE numbers AS SELECT g AS id FROM generate_series(1, 20000) g");
    TCursor cursor(session());
    ASSERT_TRUE(cursor.open(":SALES:NUMBERS")) << cursor.openError();
    int expected = 1;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        // Fatal, so that one record out of order stops the test instead of reporting thousands of
        // failures. The increment after use leaves expected one past the last id, hence 20001
        // below.
        ASSERT_EQ(cursor.value(1), std::to_string(expected++));
    }
    EXPECT_EQ(expected, 20001);
    const std::string log = logOfThisTest();
    int fetches = 0;
    for (size_t at = log.find("FETCH FORWARD"); at != std::string::npos;
         at = log.find("FETCH FORWARD", at + 1)) {
        ++fetches;
    }
    // A lower bound only, so the batch size may change as long as 20000 records still take more
    // than five fetches.
    EXPECT_GT(fetches, 5) << log;
    EXPECT_TRUE(contains(log, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) << log;
}

TEST_F(PostgresTables, aValueTooLargeToReadIsLostWithoutBeingSent) {
    // Against the limit of 2000 set below, the first record has a note of 5000 characters and a
    // picture of 3000 bytes, since two hex digits make one byte. Its code is NULL, so only those
    // two values can be lost there.
    sql("CREATE TABLE notes (name text, note text, picture bytea, code char(2100));"
        "INSERT INTO notes VALUES ('big', repeat('n', 5000), decode(repeat('ab', 3000), 'hex'),"
        " NULL), ('small', 'short', '\\x01', 'c')");
    const host::data::ScopedMemoSizeLimit limit(2000);
    TCursor cursor(session());
    ASSERT_TRUE(cursor.open(":SALES:NOTES")) << cursor.openError();

    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value(1), "big");
    // Still false although the record holds values over the limit: the loss shows once such a
    // value has been asked for, so the order of these checks matters.
    EXPECT_FALSE(cursor.recordLostValue());
    EXPECT_EQ(cursor.value(2), "");
    EXPECT_EQ(cursor.value(3), "");
    EXPECT_TRUE(cursor.recordLostValue());
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.value(2), "short");
    EXPECT_EQ(cursor.value(3), "01");
    // The flag belongs to the current record: moving on has cleared it, and the two short values
    // leave it so.
    EXPECT_FALSE(cursor.recordLostValue());
    // char(n) comes padded to its whole length, which is what the server measures.
    EXPECT_EQ(cursor.value(4), "");
    EXPECT_TRUE(cursor.recordLostValue());
}

// A view whose rows would write: a read-only connection refuses it.
TEST_F(PostgresTables, theConnectionIsReadOnly) {
    // Reading the view calls noted(), which inserts into audit before it returns 1, so the mere
    // reading of a row attempts a write.
    sql("CREATE TABLE audit (at timestamp);"
        "CREATE FUNCTION noted() RETURNS integer VOLATILE LANGUAGE sql AS"
        " 'INSERT INTO audit VALUES (now()); SELECT 1';"
        "CREATE VIEW sneaky AS SELECT noted() AS one");
    const Read read = readAll(session(), ":SALES:SNEAKY");

    // The refusal already comes from open, before any record is asked for.
    EXPECT_FALSE(read.opened);
    EXPECT_TRUE(contains(read.error, "read-only transaction")) << read.error;
    EXPECT_EQ(readAll(session(), ":SALES:AUDIT").rows, Rows{});
}

TEST_F(PostgresTables, aBackendEndedDuringTheScanEndsItWithTheCause) {
    // Enough records that the scan is still far from its end after the 101 read before the backend
    // is stopped.
    sql("CREATE TABLE numbers AS SELECT g AS id FROM generate_series(1, 50000) g");
    TCursor cursor(session());
    ASSERT_TRUE(cursor.open(":SALES:NUMBERS")) << cursor.openError();
    ASSERT_TRUE(cursor.first());
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(cursor.next());
    }

    // Chosen by application name and current database, so backends that serve other databases of
    // the cluster are left running.
    sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = "
        "'ddexport' AND datname = current_database()");
    // One record from first() and 100 from the loop above. Records that had already arrived may
    // still be delivered, so the final count is only bounded and not fixed.
    int records = 101;
    while (cursor.next()) {
        ++records;
    }

    EXPECT_LT(records, 50000);
    EXPECT_TRUE(cursor.endedEarly());
    // The server says why when it can; a backend ended while it sends rows cannot, and
    // libpq says what it saw.
    const std::string lost = "the connection to the database of SALES was lost: ";
    EXPECT_TRUE(cursor.scanError() ==
                    lost + "terminating connection due to administrator command" ||
                cursor.scanError() == lost + "server closed the connection unexpectedly")
        << cursor.scanError();
}

// Faults of the connection: each is told with libpq's or the server's own words.
class PostgresConnectionFaults : public PostgresTables {
protected:
    // Points OTHER at the target, expects the open to fail and returns its message for the test to
    // examine. The checks are EXPECT because googletest's ASSERT returns without a value and so
    // cannot stand in a function that returns a string.
    std::string openError(const std::string& target) {
        EXPECT_TRUE(aliases.set("OTHER", target));
        const Session names = session();
        // It cannot be asked, so it may be a table: opening it tells why it cannot be read.
        EXPECT_TRUE(host::data::isTable(":OTHER:CUSTOMER", names));
        TCursor cursor(names);
        EXPECT_FALSE(cursor.open(":OTHER:CUSTOMER"));
        return cursor.openError();
    }
    // The table exists and guarded may read it, so a failed open comes from the connection and not
    // from the table. The role guarded must already exist, or the GRANT fails.
    void SetUp() override {
        PostgresTables::SetUp();
        sql("CREATE TABLE customer (name text); INSERT INTO customer VALUES ('a');"
            "GRANT SELECT ON customer TO guarded");
    }
};

TEST_F(PostgresConnectionFaults, aServerThatIsDown) {
    // libpq takes a host that begins with a slash as the folder of a Unix socket. This one is
    // empty, so the connection fails at once without touching the running server.
    const QTemporaryDir nothing;
    const std::string error =
        openError("host=" + nothing.path().toStdString() + " port=5432 dbname=sales");
    EXPECT_TRUE(contains(error, "cannot connect to the database of OTHER: connection to server on "
                                "socket"))
        << error;
    EXPECT_TRUE(contains(error, "No such file or directory")) << error;
}

TEST_F(PostgresConnectionFaults, aDatabaseThatIsMissing) {
    const std::string error = openError(cluster->connection("nosuch"));
    EXPECT_TRUE(contains(error, "database \"nosuch\" does not exist")) << error;
}

// Makes libpq take its passwords from a file of the test's own while the object lives. The
// environment variable holds for the whole process, so the object must outlive each connection
// that needs it.
class ScopedPasswordFile {
public:
    explicit ScopedPasswordFile(const std::string& lines) {
        std::ofstream(dir_.filePath("pgpass").toStdString()) << lines;
        // libpq ignores a password file that its group or others can access, so only the owner's
        // rights are set.
        QFile::setPermissions(dir_.filePath("pgpass"), QFile::ReadOwner | QFile::WriteOwner);
        setenv("PGPASSFILE", dir_.filePath("pgpass").toLocal8Bit().constData(), 1);
    }
    // Runs before dir_ is destroyed, so the variable does not point at a deleted file.
    ~ScopedPasswordFile() { unsetenv("PGPASSFILE"); }

private:
    QTemporaryDir dir_;
};

TEST_F(PostgresConnectionFaults, aWrongPasswordInThePasswordFile) {
    // The fields are host, port, database, user and password; the stars match any value, so the
    // line applies to guarded on whatever port the cluster uses.
    const ScopedPasswordFile passwords("*:*:*:guarded:wrong\n");
    const std::string error = openError(cluster->connection(database, "guarded"));
    EXPECT_TRUE(contains(error, "password authentication failed for user \"guarded\"")) << error;
}

TEST_F(PostgresConnectionFaults, noPasswordKeptAnywhere) {
    // The empty file is needed: with the variable unset, libpq would look in the password file of
    // the user who runs the tests.
    const ScopedPasswordFile passwords("");
    const std::string error = openError(cluster->connection(database, "guarded"));
    EXPECT_TRUE(contains(error, "the database server of OTHER asks for a password, and none is "
                                "kept for it"))
        << error;
}

// The counterpart to the two tests above: the same role and table open once the password is right.
TEST_F(PostgresConnectionFaults, theRightPasswordInThePasswordFileOpens) {
    const ScopedPasswordFile passwords("*:*:*:guarded:right\n");
    ASSERT_TRUE(aliases.set("OTHER", cluster->connection(database, "guarded")));
    EXPECT_EQ(readAll(session(), ":OTHER:CUSTOMER").rows, Rows{{"a"}});
}

TEST_F(PostgresConnectionFaults, noRightToSelectTheTable) {
    // Roles belong to the whole cluster and outlast a test's database, and CREATE ROLE has no IF
    // NOT EXISTS, so a role that is already there is accepted. The table is granted to nobody.
    sql("DO $$ BEGIN CREATE ROLE clerk LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$;"
        "CREATE TABLE secret (name text)");
    ASSERT_TRUE(aliases.set("OTHER", cluster->connection(database, "clerk")));
    const Session names = session();
    // The catalogue can be read without any right to the table, so the name is found and only the
    // open is refused.
    EXPECT_TRUE(host::data::isTable(":OTHER:SECRET", names));
    TCursor cursor(names);
    EXPECT_FALSE(cursor.open(":OTHER:SECRET"));
    EXPECT_EQ(
        cursor.openError(),
        "the table public.secret of OTHER cannot be read: permission denied for table secret");
}

} // namespace
