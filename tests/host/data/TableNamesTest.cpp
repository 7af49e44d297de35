// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Table names: bare, alias, absolute; matched without regard to case; aliases from a config file.
#include "TableFixtures.h"
#include "host/data/TCursor.h"

#include <QDir>
#include <gtest/gtest.h>

using fixtures::TableDir;
using host::data::Aliases;
using host::data::Session;

namespace {

// One typed name and the file it must lead to. The two directories get their paths when a fixture
// is constructed, which is after the case list has been built, so both strings carry placeholders
// that expand() fills in inside the test.
struct NameCase {
    const char* label;
    std::string name;     // $WORK and $OTHER stand for the two directories
    std::string expected; // the file found, relative to $WORK or $OTHER; "" for none
};

// GoogleTest prints the parameter of a failing case through this operator. It sits in the same
// namespace as NameCase so that argument-dependent lookup finds it; without it the report would
// show raw bytes.
std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << c.label;
}

// GoogleTest makes a new fixture for each case, so each case gets its own pair of directories and
// nothing it does to them reaches the next one.
class TableNames : public ::testing::TestWithParam<NameCase> {
protected:
    // Lays out files whose names differ in case and extension on purpose. A fatal failure here
    // keeps the test body from running, so a case never works on a half-built directory tree.
    void SetUp() override {
        const std::vector<fixtures::Column> columns = {{"Name", "ALPHA", 10}};
        work_.paradox("CUSTOMER.DB", columns, {{fixtures::Cell("x")}});
        work_.paradox("lower.db", columns, {});
        // The same stem exists as .DB and as .DBF, so a name without an extension has to choose
        // between them; ONLYDBF below has no .DB partner and tests the second choice.
        work_.paradox("BOTH.DB", columns, {});
        work_.dbase("BOTH.DBF", {{"NAME", "CHARACTER", 5}}, {});
        work_.dbase("ONLYDBF.DBF", {{"NAME", "CHARACTER", 5}}, {});
        ASSERT_TRUE(QDir(QString::fromStdString(other_.path())).mkpath("Sub/Deeper"));
        // Mixed case in both the directories and the extension: a name typed in capitals must be
        // matched part by part, and the answer must carry the spelling on disk.
        other_.paradox("Sub/Deeper/Orders.Db", columns, {});
        other_.paradox("ROOT.DB", columns, {});
        // Exists and is named in full by a case, yet must not be found, because its extension is
        // not that of a table.
        work_.write("NOTES.TXT", "not a table");
    }

    // Works on its own copy of the text. Text without a placeholder comes back unchanged, so the
    // blank name stays blank and an empty expectation stays empty.
    std::string expand(std::string text) const {
        for (const auto& [key, value] : {std::pair{std::string("$WORK"), work_.path()},
                                         std::pair{std::string("$OTHER"), other_.path()}}) {
            // The search restarts at the beginning after each replacement, so the loop ends only
            // as long as a directory path does not itself contain the placeholder.
            for (size_t at; (at = text.find(key)) != std::string::npos;) {
                text.replace(at, key.size(), value);
            }
        }
        return text;
    }

    // Builds a new session on each call, so locate() and isTable() in one case cannot help each
    // other through remembered state. One alias keeps its trailing slash on purpose, to show that
    // a name starting with ".." still climbs out of Sub.
    Session session() const {
        Aliases aliases(work_.path());
        aliases.set("Tables", other_.path());
        aliases.set("Slashed", other_.path() + "/Sub/");
        return Session(aliases);
    }

    TableDir work_;
    TableDir other_;
};

// Asks the same question twice, through locate() and through isTable(), because callers use either
// one and the two answers have to agree.
TEST_P(TableNames, resolveToTheirFile) {
    const NameCase& c = GetParam();
    const auto found = session().locate(expand(c.name));
    if (c.expected.empty()) {
        // The message reads the path only when there is one, as the content of an empty optional
        // must not be touched.
        EXPECT_FALSE(found.has_value()) << (found ? found->string() : "");
        EXPECT_FALSE(host::data::isTable(expand(c.name), session()));
    } else {
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(found.has_value());
        // Normalising is textual and folds the dots of a name such as SUB/DEEPER/../../ROOT, which
        // leaves ROOT.DB directly under the second directory. The comparison itself minds case, so
        // the spelling on disk is checked too.
        EXPECT_EQ(found->lexically_normal().string(), expand(c.expected));
        EXPECT_TRUE(host::data::isTable(expand(c.name), session()));
    }
}

// For example, ":TABLES:SUB/DEEPER/ORDERS" takes the alias Tables to the second directory, matches
// Sub and Deeper without regard to case, and adds the extension to reach Orders.Db.
// ":SLASHED:../ROOT" starts in Sub and climbs one level to ROOT.DB. The rows with an empty
// expectation cover names that are blank, incomplete or lead nowhere. The closing lambda turns
// labels into test names, so a label has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableNames,
    ::testing::Values(
        NameCase{"bare", "CUSTOMER", "$WORK/CUSTOMER.DB"},
        NameCase{"bareWithExtension", "CUSTOMER.DB", "$WORK/CUSTOMER.DB"},
        NameCase{"bareLowerCaseTyped", "customer", "$WORK/CUSTOMER.DB"},
        NameCase{"lowerCaseFileUpperCaseName", "LOWER", "$WORK/lower.db"},
        NameCase{"upperExtensionLowerFile", "LOWER.DB", "$WORK/lower.db"},
        NameCase{"noExtensionPrefersDb", "BOTH", "$WORK/BOTH.DB"},
        NameCase{"dbfExtensionChosen", "BOTH.DBF", "$WORK/BOTH.DBF"},
        NameCase{"noExtensionFindsDbf", "ONLYDBF", "$WORK/ONLYDBF.DBF"},
        NameCase{"workAlias", ":WORK:CUSTOMER", "$WORK/CUSTOMER.DB"},
        NameCase{"workAliasAnyCase", ":work:customer", "$WORK/CUSTOMER.DB"},
        NameCase{"aliasWithPath", ":TABLES:SUB/DEEPER/ORDERS", "$OTHER/Sub/Deeper/Orders.Db"},
        NameCase{"aliasWithBackslashes", ":TABLES:SUB\\DEEPER\\ORDERS.DB",
                 "$OTHER/Sub/Deeper/Orders.Db"},
        NameCase{"aliasRoot", ":TABLES:ROOT", "$OTHER/ROOT.DB"},
        NameCase{"aliasUp", ":TABLES:SUB/DEEPER/../../ROOT", "$OTHER/ROOT.DB"},
        NameCase{"aliasEndingInSlash", ":SLASHED:DEEPER/ORDERS", "$OTHER/Sub/Deeper/Orders.Db"},
        NameCase{"aliasEndingInSlashUp", ":SLASHED:../ROOT", "$OTHER/ROOT.DB"},
        NameCase{"absolute", "$OTHER/ROOT.DB", "$OTHER/ROOT.DB"},
        NameCase{"absoluteNoExtension", "$OTHER/SUB/DEEPER/ORDERS", "$OTHER/Sub/Deeper/Orders.Db"},
        NameCase{"missingTable", "NOSUCH", ""}, NameCase{"missingAlias", ":NOSUCH:CUSTOMER", ""},
        NameCase{"aliasNotClosed", ":WORK", ""},
        NameCase{"missingDirectory", ":TABLES:NOWHERE/ORDERS", ""},
        NameCase{"notATable", "NOTES.TXT", ""}, NameCase{"blank", "", ""},
        NameCase{"directoryOnly", ":TABLES:SUB/", ""}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(TableNamesHelpers, blankMeansEmptyOrBlanksOnly) {
    EXPECT_TRUE(host::data::isBlank(""));
    EXPECT_TRUE(host::data::isBlank("   "));
    EXPECT_FALSE(host::data::isBlank(" A "));
}

// A false answer from isEmpty() has two meanings, records present or table unreadable, so a caller
// that must tell them apart has to open the table.
TEST(TableNamesHelpers, isEmptyOnlyForATableWithoutRecords) {
    TableDir dir;
    dir.paradox("FULL.DB", {{"Name", "ALPHA", 10}}, {{fixtures::Cell("x")}});
    dir.paradox("NONE.DB", {{"Name", "ALPHA", 10}}, {});
    // A hundred bytes of 0x01 under a table's name: enough to be found by name, but no usable
    // header.
    dir.write("BROKEN.DB", std::string(100, '\x01'));
    EXPECT_FALSE(host::data::isEmpty("FULL", dir.session()));
    EXPECT_TRUE(host::data::isEmpty("NONE", dir.session()));
    // A damaged table exists but cannot be opened, so it is neither empty nor readable.
    EXPECT_TRUE(host::data::isTable("BROKEN", dir.session()));
    EXPECT_FALSE(host::data::isEmpty("BROKEN", dir.session()));
    host::data::TCursor cursor(dir.session());
    // A failed open is reported by the return value and leaves the cursor closed.
    EXPECT_FALSE(cursor.open("BROKEN"));
    EXPECT_FALSE(cursor.isOpen());
}

// The bad lines are skipped one by one, and reading goes on behind them: the last line of the
// file, after four bad ones, still takes effect.
TEST(AliasesConfig, readsGoodLinesAndReportsEachBadOne) {
    TableDir dir;
    dir.write("aliases", "# tables of the sales office\n"
                         "\n"
                         "SALES = /srv/sales\n"
                         "  archive=/srv/old tables  \n"
                         "no equals sign here\n"
                         "WORK = /elsewhere\n"
                         "REL = relative/dir\n"
                         "bad:name = /x\n"
                         "SALES = /srv/sales2\n");
    std::vector<std::string> problems;
    const Aliases aliases = Aliases::load("/srv/tables", dir.file("aliases"),
                                          [&](const std::string& p) { problems.push_back(p); });
    EXPECT_EQ(aliases.workDir(), "/srv/tables");
    EXPECT_EQ(aliases.dir("work"), "/srv/tables");
    EXPECT_EQ(aliases.dir("Sales"), "/srv/sales2");
    EXPECT_EQ(aliases.dir("ARCHIVE"), "/srv/old tables");
    EXPECT_FALSE(aliases.dir("REL").has_value());
    // SALES counts once although it is set twice, archive is the second, and WORK is not among the
    // others.
    EXPECT_EQ(aliases.others().size(), 2u);
    ASSERT_EQ(problems.size(), 4u);
    // Line numbers start at 1 and include comments and blank lines, so they match what an editor
    // shows.
    EXPECT_NE(problems[0].find("line 5"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("line 6"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("line 7"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("line 8"), std::string::npos) << problems[3];
}

struct DirCase {
    const char* given;
    const char* kept;
};

// Directories are kept in one plain form, so that ".." in a table name always climbs one
// directory from them.
TEST(AliasDirectories, areKeptWithoutTrailingSlashOrDots) {
    // The last two rows guard the root: taking away trailing slashes must stop before nothing is
    // left, so "/" and "//" both stay "/".
    const DirCase cases[] = {{"/srv/sales", "/srv/sales"},
                             {"/srv/sales/", "/srv/sales"},
                             {"/srv/sales//", "/srv/sales"},
                             {"/srv//sales", "/srv/sales"},
                             {"/srv/./sales/.", "/srv/sales"},
                             {"/srv/old/../sales", "/srv/sales"},
                             {"/", "/"},
                             {"//", "/"}};
    for (const DirCase& c : cases) {
        // The same text goes in by both ways, as the working directory and through set(), and must
        // come out in the same form.
        Aliases aliases(c.given);
        EXPECT_EQ(aliases.workDir(), c.kept) << c.given;
        EXPECT_EQ(aliases.dir("WORK"), c.kept) << c.given;
        ASSERT_TRUE(aliases.set("SALES", c.given)) << c.given;
        EXPECT_EQ(aliases.dir("SALES"), c.kept) << c.given;
    }
}

TEST(AliasDirectories, fromTheConfigFileAndTheWorkingDirectoryAreKeptPlain) {
    TableDir dir;
    dir.write("aliases", "SALES = /srv/sales/\nOLD = /srv/sales/../old/\n");
    // No callback is passed, which load() accepts for this file of good lines.
    const Aliases aliases = Aliases::load("/srv/tables/", dir.file("aliases"), nullptr);
    EXPECT_EQ(aliases.workDir(), "/srv/tables");
    EXPECT_EQ(aliases.dir("SALES"), "/srv/sales");
    EXPECT_EQ(aliases.dir("OLD"), "/srv/old");
}

// With "<dir>/sub/" as working directory, "../HERE" must mean HERE.DB in <dir>. If the slash were
// kept, dropping the last part of the path could remove just the empty piece behind it and leave
// the search in sub.
TEST(AliasDirectories, aWorkingDirectoryEndingInSlashClimbsWithDotDot) {
    TableDir dir;
    ASSERT_TRUE(QDir(QString::fromStdString(dir.path())).mkpath("sub"));
    dir.paradox("HERE.DB", {{"Name", "ALPHA", 10}}, {});
    const Session session(Aliases(dir.path() + "/sub/"));
    const auto found = session.locate("../HERE");
    ASSERT_TRUE(found.has_value());
    // Compared without normalising first, so locate() itself has to return a path free of "..".
    EXPECT_EQ(found->string(), dir.file("HERE.DB"));
}

TEST(AliasesConfig, readsDatabasesAndReportsTheLinesThatCannotBeOne) {
    TableDir dir;
    // A "#" ends the value of a database line, except inside single quotes, where it belongs to
    // the value as in 'crm #1'. A directory line keeps it in any place, since it may be part of a
    // file name.
    dir.write("aliases", "LOCAL = sqlite:/home/me/contacts.sqlite\n"
                         "SALES   = postgresql://office-db/sales        # the office's server\n"
                         "OFFICE = service=office\n"
                         "DIRECT = host=db.example dbname='crm #1' user=clerk # quoted #\n"
                         "RELATIVE = sqlite:contacts.sqlite\n"
                         "BROKEN = postgresql://office-db/sales?colour=blue\n"
                         "UNKNOWN = colour=blue\n"
                         "SALES_DIR = /srv/sales # a directory keeps every character\n");
    std::vector<std::string> problems;
    const Aliases aliases = Aliases::load("/w", dir.file("aliases"),
                                          [&](const std::string& p) { problems.push_back(p); });
    using Kind = host::data::Database::Kind;
    // The lookup ignores case, but the result carries the name as the config file spells it.
    EXPECT_EQ(aliases.database("local"),
              (host::data::Database{Kind::Sqlite, "/home/me/contacts.sqlite", "LOCAL"}));
    EXPECT_EQ(aliases.database("Sales"),
              (host::data::Database{Kind::Postgres, "postgresql://office-db/sales", "SALES"}));
    EXPECT_EQ(aliases.database("OFFICE")->target, "service=office");
    EXPECT_EQ(aliases.database("DIRECT")->target, "host=db.example dbname='crm #1' user=clerk");
    // An alias is either a directory or a database, so one that names a database has no directory
    // to give.
    EXPECT_FALSE(aliases.dir("SALES").has_value());
    EXPECT_FALSE(aliases.database("RELATIVE").has_value());
    EXPECT_EQ(aliases.dir("SALES_DIR"), "/srv/sales # a directory keeps every character");
    // The file browser lists directories only.
    EXPECT_EQ(aliases.others().size(), 1u);
    // LOCAL, SALES, OFFICE and DIRECT; the three rejected lines leave no entry behind.
    EXPECT_EQ(aliases.databases().size(), 4u);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("line 5: the SQLite file of RELATIVE must be an absolute path"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("line 6: the PostgreSQL connection of BROKEN is not one: "),
              std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("line 7: the PostgreSQL connection of UNKNOWN is not one: "
                               "invalid connection option \"colour\""),
              std::string::npos)
        << problems[2];
}

// A password in the file is taken, and reported once as a risk without being repeated.
TEST(AliasesConfig, aConnectionWithAPasswordIsTakenAndReportedOnce) {
    TableDir dir;
    // The password stands once in the user part of a URL and once as a keyword, and both forms
    // must be noticed. The third line has a user but no password, so three connections give two
    // reports.
    dir.write("aliases", "SALES = postgresql://clerk:hunter2@db/sales\n"
                         "KEYED = host=db dbname=crm password=hunter3\n"
                         "PLAIN = postgresql://clerk@db/sales\n");
    std::vector<std::string> problems;
    const Aliases aliases = Aliases::load("/w", dir.file("aliases"),
                                          [&](const std::string& p) { problems.push_back(p); });
    EXPECT_EQ(aliases.databases().size(), 3u);
    ASSERT_EQ(problems.size(), 2u);
    for (const std::string& problem : problems) {
        EXPECT_NE(problem.find("holds a password"), std::string::npos) << problem;
        EXPECT_NE(problem.find("~/.pgpass"), std::string::npos) << problem;
        // Both passwords start with this word, so one search notices either of them leaking into a
        // message.
        EXPECT_EQ(problem.find("hunter"), std::string::npos) << problem;
    }
    EXPECT_NE(problems[0].find("line 1: the connection of SALES"), std::string::npos);
    EXPECT_NE(problems[1].find("line 2: the connection of KEYED"), std::string::npos);
}

// A null table means that the name must not resolve. An empty table means that the text has no dot
// to split at, and the schema column then holds the whole table name.
struct DatabaseNameCase {
    const char* name;
    const char* schema;
    const char* table; // nullptr: the name stands for nothing
};

// The text after the alias is split at its first dot only: "A.B.C" gives schema A and table "B.C".
// Blanks around the whole name are dropped, and an empty part on either side of the dot makes the
// name invalid.
TEST(DatabaseNames, areTheTableAfterTheAliasAndItsSchemaBeforeTheFirstDot) {
    Aliases aliases("/w");
    ASSERT_TRUE(aliases.set("LOCAL", "sqlite:/data/contacts.sqlite"));
    const Session session(aliases);
    const DatabaseNameCase cases[] = {
        {":LOCAL:CUSTOMER", "", "CUSTOMER"}, {":local:crm.CUSTOMER", "crm", "CUSTOMER"},
        {"  :LOCAL:A.B.C  ", "A", "B.C"},    {":LOCAL:x\"; DROP TABLE y", "x\"; DROP TABLE y", ""},
        {":LOCAL:", nullptr, nullptr},       {":LOCAL:.CUSTOMER", nullptr, nullptr},
        {":LOCAL:crm.", nullptr, nullptr},
    };
    for (const DatabaseNameCase& c : cases) {
        const auto address = session.resolve(c.name);
        // A name in a database never leads to a file, whether it is valid or not, so this check
        // comes before the cases part ways.
        EXPECT_FALSE(session.locate(c.name).has_value()) << c.name;
        if (c.table == nullptr) {
            EXPECT_FALSE(address.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(address.has_value()) << c.name;
        // Throws if the address is of another kind, which fails the test as well.
        const auto& table = std::get<host::data::DatabaseTable>(*address);
        EXPECT_EQ(table.database.target, "/data/contacts.sqlite");
        if (std::string(c.table).empty()) { // no dot: the whole of it is the table
            EXPECT_EQ(table.schema, "") << c.name;
            EXPECT_EQ(table.table, c.schema) << c.name;
        } else {
            EXPECT_EQ(table.schema, c.schema) << c.name;
            EXPECT_EQ(table.table, c.table) << c.name;
        }
    }
}

// Having no config file is a normal state and not a problem to report: the callback must not run
// once.
TEST(AliasesConfig, missingFileGivesOnlyWork) {
    int problems = 0;
    const Aliases aliases = Aliases::load("/w", "/nonexistent/ddexport/aliases",
                                          [&](const std::string&) { ++problems; });
    EXPECT_EQ(problems, 0);
    EXPECT_TRUE(aliases.others().empty());
}

// The environment belongs to the whole process, so the old value is put back for the tests that
// follow. The check in between is non-fatal, because a fatal one would return before that happens.
TEST(AliasesConfig, defaultFileLivesUnderXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(Aliases::defaultConfigFile(), "/cfg/ddexport/aliases");
    // A null array means that the variable was not set, an empty one that it was set to nothing;
    // testing for emptiness would mix the two up.
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}

} // namespace
