// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Exports from tables of databases, as scripts run them: a real ddexport process, a real
// PostgreSQL server that the test starts itself, SQLite files, a real winword, and the
// documents read back by pandoc.
#include "DatabaseFixtures.h"
#include "ProgramRun.h"
#include "TableFixtures.h"
#include "winword/RunningWinword.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using app_tests::program;
using app_tests::ProgramRun;
using testing_support::readTableWithPandoc;
using Rows = std::vector<std::vector<std::string>>;

// The number of paragraphs of a .docx, its first and its last, as python-docx reads them (tabs
// kept): an incomplete document holds the lines as they were sent, one paragraph each, and the
// empty one that the last line's end opens.
QStringList firstAndLastParagraphs(const QString& docx) {
    // The script drops at most one empty paragraph, the last, before it counts. Two lines and the
    // empty paragraph after them print 2, the first line and the second. A document with no
    // paragraphs at all makes lines[0] raise, which ends Python with a status other than 0.
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import docx, sys\n"
                                      "lines = docx.Document(sys.argv[1]).paragraphs\n"
                                      "if lines and not lines[-1].text:\n"
                                      "    lines.pop()\n"
                                      "print(len(lines))\n"
                                      "for line in (lines[0], lines[len(lines) - 1]):\n"
                                      "    print(line.text)\n",
                                      docx});
    // A failure comes back as a list of one string, so a caller that compares it with the three
    // expected strings fails and shows the cause.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        return {"python-docx failed: " + QString::fromUtf8(python.readAllStandardError())};
    }
    // Splitting at line ends alone keeps the tabs inside a paragraph. The empty piece after the
    // last printed line is skipped, and so would be the text of an empty paragraph.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Every test here follows one path: fill tables in PostgreSQL, SQLite or Paradox form, add aliases
// if needed, run ddexport against the winword started in SetUp, then read the document or the
// error text. `tables` holds the Paradox and SQLite files, `config` the aliases file, `folder` the
// documents and winword's log.
class DatabaseExport : public fixtures::PostgresTest {
protected:
    void SetUp() override {
        PostgresTest::SetUp();
        ASSERT_TRUE(config.isValid() && folder.isValid());
        // environment() writes the aliases file with an ofstream, which creates no directories, so
        // the directory has to exist before.
        ASSERT_TRUE(QDir(config.path()).mkpath("ddexport"));
        // One alias per line, a name and its target. The SQLite file need not exist yet: the tests
        // that use LOCAL write it before they run ddexport.
        aliasLines =
            "SALES = " + cluster->uri(database) + "\nLOCAL = sqlite:" + sqliteFile() + "\n";
        ASSERT_TRUE(winword.start({"--log", folder.filePath("winword.log")}));
    }

    std::string sqliteFile() const { return tables.file("contacts.sqlite"); }
    // Writes the aliases file anew at each call, from `aliasLines` as they stand then, so a test
    // must add its aliases before it calls this or exportTable(). The stream is a temporary and
    // closes at the end of its statement: the file is complete before a process can read it.
    app_tests::EnvironmentChanges environment() const {
        std::ofstream(config.filePath("ddexport/aliases").toStdString()) << aliasLines;
        return {{"XDG_CONFIG_HOME", config.path()}};
    }
    QString out(const QString& name) const { return folder.filePath(name); }
    // --work is passed for alias names too, so one helper serves both: a plain name such as
    // MAILING is looked for in the folder of `tables`, and :SALES:MAILING in the database of the
    // alias.
    ProgramRun exportTable(const QString& table, const QString& outFile,
                           const QStringList& more = {}) const {
        return app_tests::runProgram("ddexport",
                                     QStringList{"export", table, "--work",
                                                 QString::fromStdString(tables.path()), "--out",
                                                 outFile} +
                                         more,
                                     environment());
    }
    // A pandoc error is recorded without ending the test, and whatever rows there are come back. A
    // caller that indexes into them has to assert the size first.
    Rows document(const QString& path) const {
        const auto table = readTableWithPandoc(path);
        EXPECT_TRUE(table.error.empty()) << table.error;
        return table.rows;
    }

    fixtures::TableDir tables;
    QTemporaryDir config;
    QTemporaryDir folder;
    std::string aliasLines;
    testing_support::RunningWinword winword;
};

// The same columns and rows go into three stores, and the document from the Paradox table is the
// measure for the other two. A type that one reader formats in its own way shows up as a cell that
// differs.
TEST_F(DatabaseExport, thePostgresAndSqliteCopiesOfATableMakeTheDocumentOfItsParadoxTable) {
    const auto& columns = fixtures::mailingColumns();
    const auto& rows = fixtures::mailingRows();
    tables.paradox("MAILING.DB", fixtures::paradoxColumns(columns), rows);
    ASSERT_EQ(fixtures::writePostgres(cluster->connection(database), "Mailing", columns, rows), "");
    ASSERT_EQ(fixtures::writeSqlite(sqliteFile(), "Mailing", columns, rows), "");

    const ProgramRun paradox = exportTable("MAILING", out("paradox.docx"));
    // The databases hold the table as `Mailing` while the command asks for MAILING, so the look-up
    // has to succeed across the difference in case.
    const ProgramRun postgres = exportTable(":SALES:MAILING", out("postgres.docx"));
    const ProgramRun sqlite = exportTable(":LOCAL:MAILING", out("sqlite.docx"));

    for (const ProgramRun* run : {&paradox, &postgres, &sqlite}) {
        EXPECT_EQ(run->status, 0) << run->err.toStdString();
    }
    const Rows expected = document(out("paradox.docx"));
    // One row more than the records, for the header. This stops the test here, because the lines
    // below index into the rows.
    ASSERT_EQ(expected.size(), rows.size() + 1);
    // The binary field is never offered: the header holds every other field.
    EXPECT_EQ(expected[0],
              (std::vector<std::string>{"Id", "Rank", "Name", "City", "Balance", "Score", "Price",
                                        "Member", "Joined", "Calls", "Updated", "Notes"}));
    // Checked against a literal, since the comparison below would not notice a fault that all
    // three documents share. Column 2 is Name, and the value holds a letter outside ASCII and an
    // apostrophe.
    EXPECT_EQ(expected[1][2], "Zoë O'Brien Bob");
    for (const char* name : {"postgres.docx", "sqlite.docx"}) {
        const Rows got = document(out(name));
        // Both sizes are asserted before the cells are indexed. The cells are then compared one by
        // one, so that a failure names the document, the row and the column's heading.
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (size_t row = 0; row < expected.size(); ++row) {
            ASSERT_EQ(got[row].size(), expected[row].size()) << name << " row " << row;
            for (size_t cell = 0; cell < expected[row].size(); ++cell) {
                EXPECT_EQ(got[row][cell], expected[row][cell])
                    << name << " row " << row << ", " << expected[0][cell];
            }
        }
    }
}

TEST_F(DatabaseExport, viewsSchemasAndUpperCaseNamesOfLowerCaseTables) {
    // The names are created without quotes, so PostgreSQL stores them in lower case, while the
    // exports below ask in upper case. `photo` is a binary column and must be missing from the
    // document. Two different cities make two rows of the view, in sorted order.
    sql("CREATE SCHEMA crm; CREATE TABLE crm.customer (name text, city text, photo bytea);"
        "INSERT INTO crm.customer VALUES ('Zoë', 'Köln', '\\x00'), ('Bob', 'Paris', NULL);"
        "CREATE VIEW public.cities AS SELECT DISTINCT city FROM crm.customer ORDER BY city");

    // After the alias comes either schema.table or a bare name; the bare CITIES has to be found in
    // the schema public.
    const ProgramRun schema = exportTable(":SALES:CRM.CUSTOMER", out("customer.docx"));
    const ProgramRun view = exportTable(":SALES:CITIES", out("cities.docx"));

    EXPECT_EQ(schema.status, 0) << schema.err.toStdString();
    EXPECT_EQ(document(out("customer.docx")),
              (Rows{{"name", "city"}, {"Zoë", "Köln"}, {"Bob", "Paris"}}));
    EXPECT_EQ(view.status, 0) << view.err.toStdString();
    EXPECT_EQ(document(out("cities.docx")), (Rows{{"city"}, {"Köln"}, {"Paris"}}));
}

// `label` names the test and also steers it: the test body compares it with "sqliteLocked" and
// "injection", so renaming one of those means changing the body too.
struct Fault {
    const char* label;
    const char* table;
    int status;
    const char* message; // a regular expression
};

// Messages are searched for anywhere in standard error. Those that start with ^ and end with $
// leave no room for another message before or after them. The injected name comes back in upper
// case and otherwise unchanged, quotes and semicolons included, as the name of a table that does
// not exist.
const Fault faults[] = {
    {"serverDown", ":DOWN:CUSTOMER", 2,
     "ddexport: the table :DOWN:CUSTOMER cannot be opened: cannot connect to the database of DOWN: "
     "connection to server on socket \"[^\"]+\" failed: No such file or directory"},
    {"wrongPassword", ":GUARDED:CUSTOMER", 2,
     "ddexport: the table :GUARDED:CUSTOMER cannot be opened: cannot connect to the database of "
     "GUARDED: .*password authentication failed for user \"guarded\""},
    {"missingTable", ":SALES:NOSUCH", 2,
     "^Invalid Table: The export table, :SALES:NOSUCH, cannot be found.\n$"},
    {"emptyTable", ":SALES:NOTHING", 2,
     "^Invalid Table: The export table, :SALES:NOTHING, is empty.  You must select a table that "
     "has data in it.\n$"},
    {"missingDatabase", ":NODB:CUSTOMER", 2,
     "cannot connect to the database of NODB: .*database \"nosuch\" does not exist"},
    {"noSelectRight", ":CLERK:SECRET", 2,
     "ddexport: the table :CLERK:SECRET cannot be opened: the table public.secret of CLERK cannot "
     "be read: permission denied for table secret"},
    {"injection", ":SALES:x\"; DROP TABLE customer; --", 2,
     "^Invalid Table: The export table, :SALES:X\"; DROP TABLE CUSTOMER; --, cannot be found.\n$"},
    {"sqliteNotADatabase", ":NOTSQLITE:CUSTOMER", 2,
     "ddexport: the table :NOTSQLITE:CUSTOMER cannot be opened: the SQLite file of NOTSQLITE, "
     "[^,]+, cannot be read: file is not a database"},
    {"sqliteLocked", ":LOCAL:CUSTOMER", 2,
     "ddexport: the table :LOCAL:CUSTOMER cannot be opened: the SQLite file of LOCAL, [^,]+, "
     "cannot be read: database is locked"},
};

// GoogleTest prints a parameter through this operator; without it a failure would show the bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const Fault& fault) {
    return out << fault.label;
}

// Adds only the parameter interface. TestWithParam would bring in a second ::testing::Test beside
// the one that DatabaseExport already has.
class DatabaseFaults : public DatabaseExport, public ::testing::WithParamInterface<Fault> {};

// Each fault is told with its cause before anything is sent.
TEST_P(DatabaseFaults, areToldBeforeAnythingIsSent) {
    // Every case gets the same tables, though each needs only some of them. A role belongs to the
    // whole server, not to one database, so `clerk` may be left from an earlier case and the
    // duplicate is ignored. It is granted nothing on `secret`, hence the permission error.
    sql("CREATE TABLE customer (name text); INSERT INTO customer VALUES ('a');"
        "CREATE TABLE nothing (name text);"
        "DO $$ BEGIN CREATE ROLE clerk LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$;"
        "CREATE TABLE secret (name text); INSERT INTO secret VALUES ('s')");
    const QTemporaryDir nothing;
    // These lines must be added before environment() is called below. DOWN names an empty
    // directory as its host: libpq takes a host that starts with a slash for the directory of a
    // Unix socket, finds no socket there and reports that no such file exists.
    aliasLines += "DOWN = host=" + nothing.path().toStdString() + " dbname=sales\n" +
                  "GUARDED = " + cluster->uri(database, "guarded") + "\n" +
                  "NODB = " + cluster->connection("nosuch") + "\n" +
                  "CLERK = " + cluster->uri(database, "clerk") + "\n" +
                  "NOTSQLITE = sqlite:" + tables.file("notes.txt") + "\n";
    tables.write("notes.txt", "Name,City\n");
    ASSERT_EQ(fixtures::writeSqlite(sqliteFile(), "customer", {{{"name", "ALPHA", 10}, "", "TEXT"}},
                                    {{"a"}}),
              "");
    // The connection is opened in every case, but takes a lock only in one. BEGIN EXCLUSIVE keeps
    // the ddexport process from reading the file for as long as this connection stays open, so it
    // is closed only after the run.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(sqliteFile().c_str(), &writer), SQLITE_OK);
    if (std::string(GetParam().label) == "sqliteLocked") {
        ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const QTemporaryDir passwords;
    // The fields are host, port, database, user and password, and an asterisk matches anything.
    // Only the user `guarded` is given this password, so the other aliases are not affected.
    std::ofstream(passwords.filePath("pgpass").toStdString()) << "*:*:*:guarded:wrong\n";
    // libpq ignores a password file that group or others can access. Without this the case would
    // fail for want of a password, not for a wrong one.
    QFile::setPermissions(passwords.filePath("pgpass"), QFile::ReadOwner | QFile::WriteOwner);
    auto changes = environment();
    changes["PGPASSFILE"] = passwords.filePath("pgpass");
    // The server's log already covers the preparation above; only what is added after this point
    // belongs to the run.
    const size_t logBefore = cluster->log().size();

    // Called directly and not through exportTable(), because the run needs PGPASSFILE beside the
    // aliases.
    const ProgramRun run = app_tests::runProgram(
        "ddexport", {"export", GetParam().table, "--out", out("never.docx")}, changes);

    sqlite3_close(writer);
    EXPECT_EQ(run.status, GetParam().status) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression(GetParam().message))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out("never.docx")));
    // An empty save folder shows that no document was saved on winword's side either.
    EXPECT_TRUE(QDir(winword.saveFolder()).isEmpty());
    // No statement of ours but the look-ups in the catalogue reached the server, and the table
    // that the injected name speaks of is still there.
    if (std::string(GetParam().label) == "injection") {
        const QString log = QString::fromStdString(cluster->log().substr(logBefore));
        const auto lines = log.split('\n');
        int statements = 0;
        // A statement may be logged as a simple query or as the execution of a prepared one, so
        // both forms are counted, and each such line must be a look-up in the catalogue.
        for (const QString& line : lines) {
            if (line.contains("ddexport LOG:  statement: ") ||
                line.contains("ddexport LOG:  execute")) {
                ++statements;
                EXPECT_TRUE(
                    line.contains("FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace"))
                    << line.toStdString();
            }
        }
        // Without this an empty log, or one whose lines look different, would pass with nothing
        // checked.
        EXPECT_GT(statements, 0) << log.toStdString();
        EXPECT_FALSE(log.contains("DROP")) << log.toStdString();
        // run() gives an empty string when the statement succeeds. It would not if the table
        // `customer` had been dropped.
        EXPECT_EQ(cluster->run(database, "SELECT * FROM customer"), "");
    }
}

// The labels become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseFaults, ::testing::ValuesIn(faults),
                         [](const auto& param) { return std::string(param.param.label); });

// The backend ended half-way: the run stops, says how many records were read and why, and
// exits 1; the records read are kept as an incomplete document, and the --out file, which would
// look whole, is not written.
TEST_F(DatabaseExport, aBackendEndedHalfWayThroughStopsTheRunWithItsCause) {
    // Enough records for the connection to be cut while rows are still arriving. The number also
    // stands as a literal in the expected report below, so the two have to change together.
    constexpr int records = 200000;
    sql("CREATE TABLE big AS SELECT g AS id, 'name ' || g AS name FROM generate_series(1, " +
        std::to_string(records) + ") g");
    // Started by hand, because the test must act on the progress while the program is still
    // running.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The local variable hides the method of the same name, hence `this->`. The values are
    // optional; the one that environment() returns is set, so it can be dereferenced.
    for (const auto& [variable, value] : this->environment()) {
        environment.insert(variable, *value);
    }
    process.setProcessEnvironment(environment);
    process.start(program(), {"export", ":SALES:BIG", "--out", out("big.docx"), "--progress"});
    QByteArray err;
    bool terminated = false;
    const QRegularExpression sent("%  (\\d+) records");
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        // Progress arrives on standard error, while this call waits for standard output. The limit
        // of 100 ms therefore sets how often the progress is looked at.
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
        // The whole text is searched again each time, because a progress line may arrive in two
        // pieces and match only once the second is there.
        const auto matches = sent.globalMatch(QString::fromUtf8(err));
        int highest = 0;
        for (auto it = matches; it.hasNext();) {
            highest = std::max(highest, it.next().captured(1).toInt());
        }
        // At 100000 records sent the connection is cut, once: `terminated` keeps later rounds from
        // doing it again.
        if (!terminated && highest >= records / 2) {
            // The backend is chosen by application name and database, so the session that runs
            // this very statement and those of other databases are left alone.
            ASSERT_EQ(cluster->run(database, "SELECT pg_terminate_backend(pid) FROM "
                                             "pg_stat_activity WHERE application_name = "
                                             "'ddexport' AND datname = current_database()"),
                      "");
            terminated = true;
        }
        // Takes what was written between the last read and the end of the process. The loop must
        // be left here: standard output is never read, so bytes waiting there would keep its
        // condition true.
        if (process.state() == QProcess::NotRunning) {
            err += process.readAllStandardError();
            break;
        }
    }
    // A run that ended before half of its records were reported never had its connection cut, and
    // the checks below would say nothing about it.
    ASSERT_TRUE(terminated) << err.toStdString();

    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    const QString kept = winword.fallbackFolder() + "/Document1 (incomplete).docx";
    // Either the server's farewell or libpq's own message may be the cause reported, so both are
    // accepted. The path is escaped because its parentheses and dots would otherwise be read as
    // part of the pattern.
    const QRegularExpression report(
        "Error: (\\d+) of the 200000 records could not be read: the connection to the database of "
        "SALES was lost: (terminating connection due to administrator command|server closed the "
        "connection unexpectedly)\\.\n"
        "WinWord keeps the records read as an incomplete document: " +
        QRegularExpression::escape(kept) + "\\.\n");
    const auto found = report.match(QString::fromUtf8(err));
    ASSERT_TRUE(found.hasMatch()) << err.toStdString();
    const int unread = found.captured(1).toInt();
    EXPECT_GT(unread, 0);
    // The cut came after half of the records had been reported, so at most the other half can be
    // unread.
    EXPECT_LE(unread, records / 2) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out("big.docx")));
    // python-docx reads a document of this size several times faster than pandoc.
    const QStringList got = firstAndLastParagraphs(kept);
    // The heading line counts as a paragraph. With 80000 records unread, 120000 were read: the
    // list is then 120001, the heading, and the line of record 120000. Both %1 are replaced by the
    // one arg() call.
    EXPECT_EQ(got, (QStringList{QString::number(1 + records - unread), "id\tname",
                                QString("%1\tname %1").arg(records - unread)}));
}

// The server's own words about a table come from outside: a view's function may raise any
// text. Whether the view fails at its count (before anything is sent) or in the middle of its
// rows, standard error gets the reason bounded and with every control character shown.
struct ServerReasonCase {
    const char* label;
    const char* volatility; // VOLATILE: the count runs the function too; IMMUTABLE: only the rows
    int status;
    // Looked for as plain text, not as a regular expression like the message of a Fault.
    const char* told;
};

class ServerReasons : public DatabaseExport,
                      public ::testing::WithParamInterface<ServerReasonCase> {};

TEST_P(ServerReasons, reachStandardErrorWithoutControlCharacters) {
    // The doubled backslashes leave the escapes to the server, whose E'' string turns them into
    // real ESC and BEL bytes: sequences that clear a terminal and set its title. Row 5 of 10
    // raises the error, and the 5000 letters make the reason longer than the bound checked below.
    sql(std::string("CREATE FUNCTION fails(i int) RETURNS int LANGUAGE plpgsql ") +
        GetParam().volatility +
        " AS $$ BEGIN IF i = 5 THEN RAISE EXCEPTION E'bad \\x1b[2J\\x1b]0;owned\\x07 row %', "
        "repeat('x', 5000); END IF; RETURN i; END $$;"
        "CREATE VIEW rows AS SELECT g AS id, fails(g) AS checked FROM generate_series(1, 10) g");

    const ProgramRun run = exportTable(":SALES:ROWS", out("rows.docx"));

    EXPECT_EQ(run.status, GetParam().status) << run.err.left(300).toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().told)) << run.err.left(300).toStdString();
    // Each control byte has become four visible characters, such as a backslash, x, 1 and B for
    // ESC, and the text around them is unchanged.
    EXPECT_TRUE(run.err.contains("bad \\x1B[2J\\x1B]0;owned\\x07 row xxx"))
        << run.err.left(300).toStdString();
    // The raised text alone is over 5000 characters, so this holds only if the reason was cut
    // short.
    EXPECT_LT(run.err.size(), 4096) << run.err.left(300).toStdString();
    // Only the line feed is let through. Codes below 0x20, 0x7F, and 0x80 to 0x9F fail, while
    // letters above them, such as é (0xE9), pass.
    for (const QChar c : run.err) {
        EXPECT_TRUE(c == '\n' ||
                    (c >= ' ' && c != QChar(0x7F) && (c < QChar(0x80) || c > QChar(0x9F))))
            << "control character " << static_cast<int>(c.unicode());
    }
    EXPECT_FALSE(QFile::exists(out("rows.docx")));
}

// Status 2 goes with a table that could not be opened, 1 with a run that broke off. In the second
// case only row 5 fails, yet the report counts all 10 as unread, rows 1 to 4 included.
const ServerReasonCase serverReasons[] = {
    {"atTheCount", "VOLATILE", 2, "ddexport: the table :SALES:ROWS cannot be opened: "},
    {"inTheRows", "IMMUTABLE", 1, "Error: 10 of the 10 records could not be read: "},
};

INSTANTIATE_TEST_SUITE_P(Cases, ServerReasons, ::testing::ValuesIn(serverReasons),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(DatabaseExport, anAliasThatHoldsAPasswordIsTakenAndReportedWithoutIt) {
    // `guarded` does not own the table and needs the grant to read it.
    sql("CREATE TABLE customer (name text); INSERT INTO customer VALUES ('a');"
        "GRANT SELECT ON customer TO guarded");
    aliasLines += "KEYED = " + cluster->connection(database, "guarded") + " password=right\n";

    const ProgramRun run = exportTable(":KEYED:CUSTOMER", out("keyed.docx"));

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The warning must appear exactly once, and the next check makes sure that the password itself
    // is not quoted. No other name in this run contains that word, so finding it would mean a
    // leak.
    EXPECT_EQ(run.err.count("holds a password"), 1) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("right")) << run.err.toStdString();
    EXPECT_EQ(document(out("keyed.docx")), (Rows{{"name"}, {"a"}}));
}

} // namespace
