// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ddexport program as scripts run it: a real process, real tables, a real winword.

#include "ProgramRun.h"
#include "export/ExportFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using export_tests::executedCommands;
using export_tests::stopServerAt;
using testing_support::readTableWithPandoc;

using app_tests::program;
using app_tests::ProgramRun;
using app_tests::runDdexport;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logDir.isValid());
        tables.paradox("PEOPLE.DB",
                       {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}, {"PHOTO", "GRAPHIC", 10}},
                       {{"Smith", "Rome", std::nullopt}, {"Jones", "Oslo", std::nullopt}});
        tables.paradox("PICTURES.DB", {{"PHOTO", "GRAPHIC", 10}}, {{std::nullopt}});
    }
    QString work() const { return QString::fromStdString(tables.path()); }
    QString log() const { return logDir.filePath("winword.log"); }

    fixtures::TableDir tables;
    QTemporaryDir logDir;
    testing_support::RunningWinword winword; // its socket folder is this test's
};

TEST_F(Program, ExportsTheNamedFieldsInTheNamedOrderAndSavesTheCopy) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    const QString out = logDir.filePath("people.docx");

    const ProgramRun run =
        runDdexport({"export", "people", "--fields", "city,NAME", "--work", work(), "--out", out});

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), out);
    const auto table = readTableWithPandoc(out);
    ASSERT_TRUE(table.error.empty()) << table.error;
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(table.rows, (Rows{{"CITY", "NAME"}, {"Rome", "Smith"}, {"Oslo", "Jones"}}));
}

TEST_F(Program, WithoutFieldsEveryExportableFieldGoes) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    const ProgramRun run = runDdexport({"export", "PEOPLE", "--work", work()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const auto sent = executedCommands(log());
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[1], "[Insert \"NAME\\tCITY\\r\"]");
    // The run titles and saves its own document and says where.
    EXPECT_EQ(sent[6], "[FileSummaryInfo .Title = \"PEOPLE\"]");
    EXPECT_EQ(sent.back(), "[FileSave]");
    EXPECT_EQ(run.out.trimmed(), winword.savedFile("Document1.docx"));
}

TEST_F(Program, AFieldTheTableDoesNotOfferIsNamedAndNothingIsSent) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    for (const QString field : {"COUNTRY", "PHOTO"}) {
        const ProgramRun run =
            runDdexport({"export", "PEOPLE", "--fields", "NAME," + field, "--work", work()});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains("offers no field " + field)) << run.err.toStdString();
    }
    const ProgramRun twice =
        runDdexport({"export", "PEOPLE", "--fields", "NAME,name", "--work", work()});
    EXPECT_EQ(twice.status, 2);
    EXPECT_TRUE(twice.err.contains("names the field NAME twice")) << twice.err.toStdString();
    EXPECT_TRUE(executedCommands(log()).empty());
}

TEST_F(Program, MessageBoxesGoToStandardErrorAndFailTheRun) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    const ProgramRun run = runDdexport({"export", "PICTURES", "--work", work()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("No Export Fields: You must select at least one field to export."))
        << run.err.toStdString();
}

TEST_F(Program, StartsWinwordWhenItIsNotRunning) {
    const QString out = logDir.filePath("started.docx");
    qputenv("WINWORD_SAVE_DIR", winword.saveFolder().toUtf8());
    const ProgramRun run = runDdexport({"export", "PEOPLE", "--work", work(), "--out", out});
    qunsetenv("WINWORD_SAVE_DIR");
    EXPECT_TRUE(stopServerAt(winword.socketPath()));

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(readTableWithPandoc(out).rows.size(), 3u);
}

// The name goes into the form's table field, whose check refuses it with the form's own box.
TEST_F(Program, ATableNameTheFormRefusesIsReportedAsItsBoxAndNothingIsSent) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    tables.paradox("EMPTY.DB", {{"NAME", "ALPHA", 20}}, {});
    const struct {
        const char* table;
        const char* box;
    } cases[] = {
        {" ", "Invalid Table: The export table field cannot be left blank.\n"},
        {"nosuch", "Invalid Table: The export table, NOSUCH, cannot be found.\n"},
        {"empty", "Invalid Table: The export table, EMPTY, is empty.  You must select a table "
                  "that has data in it.\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runDdexport({"export", c.table, "--work", work()});
        EXPECT_EQ(run.status, 2) << c.table;
        EXPECT_TRUE(run.err.startsWith(c.box) || run.err.contains("\n" + QString(c.box)))
            << run.err.toStdString();
        EXPECT_EQ(run.err.count("Invalid Table"), 1) << run.err.toStdString();
    }
    EXPECT_TRUE(executedCommands(log()).empty());
}

TEST_F(Program, ATableThatCannotBeOpenedIsAnErrorThatSaysWhy) {
    tables.write("BROKEN.DB", std::string(4096, '\x7f'));
    const ProgramRun run = runDdexport({"export", "broken", "--work", work()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(
        "the table BROKEN cannot be opened: " + QString::fromStdString(tables.file("BROKEN.DB")) +
        ": not a Paradox table, or a damaged one"))
        << run.err.toStdString();
}

// A script may run in a directory that was removed meanwhile: without --work, or with a
// relative one, there is no working directory to take, which is said, not a crash.
TEST_F(Program, ACurrentDirectoryThatIsGoneIsAnErrorThatSaysWhy) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    const QTemporaryDir parent;
    const QString gone = parent.filePath("gone");
    // The shell enters the directory and removes it before it starts ddexport there.
    const QStringList inGoneDirectory{"/bin/sh", "-c",
                                      "mkdir \"$1\" && cd \"$1\" && rmdir \"$1\" && shift && "
                                      "exec \"$@\"",
                                      "sh", gone};
    for (const QStringList& work : {QStringList{}, QStringList{"--work", "tables"}}) {
        const ProgramRun run = runDdexport(QStringList{"export", "PEOPLE"} + work, inGoneDirectory);
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("ddexport: the working directory cannot be found: "))
            << run.err.toStdString();
    }
    EXPECT_TRUE(executedCommands(log()).empty());
}

// A memo file that is a FIFO would hold the open until someone writes to it: the table is
// refused at once, and the reason names the file and what it is.
TEST_F(Program, AMemoFileThatIsAFifoIsRefusedAtOnce) {
    tables.paradox("NOTES.DB", {{"NAME", "ALPHA", 10}, {"NOTE", "MEMO", 10}},
                   {{"Smith", std::string(400, 'n')}});
    tables.dbase("ORDERS.DBF", {{"ITEM", "CHARACTER", 10}, {"NOTES", "MEMO", 10}},
                 {{"Tea", std::string(600, 'm')}});
    for (const char* memo : {"NOTES.MB", "ORDERS.DBT"}) {
        ASSERT_EQ(::unlink(tables.file(memo).c_str()), 0);
        ASSERT_EQ(::mkfifo(tables.file(memo).c_str(), 0644), 0);
    }
    ASSERT_TRUE(winword.start({"--log", log()}));
    for (const auto& [table, memo] : {std::pair{"NOTES", "NOTES.MB"}, {"ORDERS", "ORDERS.DBT"}}) {
        const ProgramRun run = runDdexport({"export", table, "--work", work()});
        EXPECT_EQ(run.status, 2) << table;
        EXPECT_TRUE(run.err.contains("the table " + QString(table) + " cannot be opened: " +
                                     QString::fromStdString(tables.file(memo)) +
                                     ": a FIFO, not a regular file"))
            << run.err.toStdString();
    }
    EXPECT_TRUE(executedCommands(log()).empty());
}

// Values go by field position: two names equal but for case are two fields, each with its own
// values, and --fields names each by its exact spelling. A field without a name goes too.
TEST_F(Program, FieldsWhoseNamesDifferOnlyInCaseOrAreBlankExportTheirOwnValues) {
    tables.dbase("TWINS.DBF",
                 {{"", "CHARACTER", 8}, {"name", "CHARACTER", 8}, {"NAME", "CHARACTER", 8}},
                 {{"b1", "lower 1", "upper 1"}, {"b2", "lower 2", "upper 2"}});
    ASSERT_TRUE(winword.start({"--log", log()}));
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        QStringList fields;
        Rows rows;
    } cases[] = {
        {{}, {{"", "name", "NAME"}, {"b1", "lower 1", "upper 1"}, {"b2", "lower 2", "upper 2"}}},
        {{"--fields", "NAME,name"},
         {{"NAME", "name"}, {"upper 1", "lower 1"}, {"upper 2", "lower 2"}}},
        {{"--fields", "NAME,(no name)"}, {{"NAME", ""}, {"upper 1", "b1"}, {"upper 2", "b2"}}},
    };
    for (const auto& c : cases) {
        const QString out = logDir.filePath(QString("twins%1.docx").arg(&c - cases));
        const ProgramRun run =
            runDdexport(QStringList{"export", "TWINS", "--work", work(), "--out", out} + c.fields);
        ASSERT_EQ(run.status, 0) << c.fields.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(readTableWithPandoc(out).rows, c.rows) << c.fields.join(' ').toStdString();
    }
}

// The column limit is known before the first record: the run stops with the form's box and
// exit status 2, and nothing is sent.
TEST_F(Program, MoreFieldsThanATableHasColumnsAreRefusedBeforeAnythingIsSent) {
    std::vector<fixtures::Column> columns;
    fixtures::Row row;
    for (int i = 1; i <= 64; ++i) {
        columns.push_back({"F" + std::to_string(i), "CHARACTER", 2});
        row.push_back("v");
    }
    tables.dbase("WIDE.DBF", columns, {row});
    ASSERT_TRUE(winword.start({"--log", log()}));

    const ProgramRun run = runDdexport({"export", "WIDE", "--work", work()});

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Too Many Fields: A WinWord table holds at most 63 columns, and 64 fields "
                       "are selected. Un-select 1 field to export.\n");
    EXPECT_TRUE(executedCommands(log()).empty());
    EXPECT_TRUE(QDir(winword.saveFolder()).isEmpty());
}

// Read-only files (for a test run as root, whom no mode stops, the table tests read them as
// an unprivileged user too).
TEST_F(Program, ReadOnlyParadoxAndDbaseTablesExport) {
    tables.dbase("ORDERS.DBF", {{"ITEM", "CHARACTER", 10}, {"NOTES", "MEMO", 10}},
                 {{"Tea", "hot"}, {"Milk", std::string(600, 'm')}});
    tables.paradox("NOTES.DB", {{"NAME", "ALPHA", 10}, {"NOTE", "MEMO", 10}},
                   {{"Smith", std::string(400, 'n')}});
    for (const char* file : {"PEOPLE.DB", "NOTES.DB", "NOTES.MB", "ORDERS.DBF", "ORDERS.DBT"}) {
        ASSERT_EQ(::chmod(tables.file(file).c_str(), 0444), 0) << file;
    }
    ASSERT_TRUE(winword.start({"--log", log()}));
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        const char* table;
        Rows rows;
    } cases[] = {
        {"PEOPLE", {{"NAME", "CITY"}, {"Smith", "Rome"}, {"Jones", "Oslo"}}},
        {"NOTES", {{"NAME", "NOTE"}, {"Smith", std::string(400, 'n')}}},
        {"ORDERS", {{"ITEM", "NOTES"}, {"Tea", "hot"}, {"Milk", std::string(600, 'm')}}},
    };
    for (const auto& c : cases) {
        const QString out = logDir.filePath(QString(c.table) + ".docx");
        const ProgramRun run = runDdexport({"export", c.table, "--work", work(), "--out", out});
        ASSERT_EQ(run.status, 0) << c.table << ": " << run.err.toStdString();
        EXPECT_EQ(readTableWithPandoc(out).rows, c.rows) << c.table;
    }
}

// winword dies with thousands of records still to send: the run stops at once and says after
// which record the link was lost, not that winword refused the rest.
// winword writes a line of its log for every frame it runs. A log that is a pipe which the test
// stops reading holds winword in the middle of the export, and with it the export, whose
// commands in flight are bounded: then winword is killed.
TEST_F(Program, WinwordKilledDuringTheExportIsALostLink) {
    constexpr int kRecords = 5000;
    std::vector<fixtures::Row> rows;
    for (int i = 0; i < kRecords; ++i) {
        rows.push_back({"Name " + std::to_string(i)});
    }
    tables.paradox("MANY.DB", {{"NAME", "ALPHA", 20}}, rows);
    const QByteArray pipePath = QFile::encodeName(logDir.filePath("winword.pipe"));
    ASSERT_EQ(::mkfifo(pipePath.constData(), 0600), 0);
    // Opened first, so that winword's own open of the log finds a reader and goes on.
    const int pipe = ::open(pipePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    ASSERT_TRUE(winword.start({"--log", QString::fromUtf8(pipePath)}));

    QProcess process;
    process.start(program(), {"export", "MANY", "--work", work()});
    ASSERT_TRUE(process.waitForStarted(10000));
    QByteArray logged;
    QElapsedTimer waited;
    waited.start();
    while (logged.count(" X [Insert") < 100 && waited.elapsed() < 60000) {
        pollfd entry{pipe, POLLIN, 0};
        char buffer[4096];
        if (::poll(&entry, 1, 100) > 0) {
            const ssize_t got = ::read(pipe, buffer, sizeof buffer);
            logged.append(buffer, static_cast<int>(std::max<ssize_t>(got, 0)));
        }
    }
    ASSERT_GE(logged.count(" X [Insert"), 100);
    // The pipe holds far fewer lines than the table has records: winword waits on it now.
    winword.kill();
    ::close(pipe);
    ASSERT_TRUE(process.waitForFinished(60000));

    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const QRegularExpressionMatch lost =
        QRegularExpression("The link to WinWord was lost (after record (\\d+)|before the first "
                           "record); the document is incomplete.")
            .match(err);
    ASSERT_TRUE(lost.hasMatch()) << err.toStdString();
    EXPECT_LT(lost.captured(2).toInt(), kRecords);
    EXPECT_FALSE(err.contains("refused")) << err.toStdString();
    EXPECT_FALSE(err.contains("could not be read")) << err.toStdString();
}

// A cleaner of /tmp took winword's socket file away: winword listens anew, and the export that
// the user starts next goes through. While something that is no socket stands in its place,
// the export names that cause, not a bare "no server".
TEST_F(Program, AWinwordWhoseSocketFileWasTakenAwayStillServesOrIsNamed) {
    // winword looks at its socket file often, so that the first export waits little for it.
    winword.setEnvironment("WINWORD_SOCKET_CHECK_MS", "50");
    ASSERT_TRUE(winword.start({"--log", log()}));
    ASSERT_TRUE(QFile::remove(winword.socketPath()));
    const ProgramRun run = runDdexport({"export", "PEOPLE", "--work", work()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();

    ASSERT_TRUE(QFile::remove(winword.socketPath()));
    QFile squatter(winword.socketPath());
    ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
    squatter.close();
    // winword cannot listen anew while the file stands there: a short grace is as long a wait.
    const ProgramRun named =
        app_tests::runProgram("ddexport", {"export", "PEOPLE", "--work", work()},
                              {{"DDEXPORT_LOST_SOCKET_GRACE_MS", "200"}});
    EXPECT_EQ(named.status, 1);
    EXPECT_TRUE(named.err.contains("the link to WinWord could not be made: no server answers at " +
                                   winword.socketPath() + "; winword may have lost its socket"))
        << named.err.toStdString();
}

// A socket folder that others may enter is not used, and the message says so.
TEST_F(Program, LinkThatCannotBeMadeSaysWhy) {
    ASSERT_TRUE(winword.start());
    const QByteArray folder = QFile::encodeName(winword.runtimeFolder() + "/dde");
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    const ProgramRun run = runDdexport({"export", "PEOPLE", "--work", work()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("the link to WinWord could not be made: " +
                                 QString::fromUtf8(folder) + " is open to other users"))
        << run.err.toStdString();
}

TEST(ProgramWindow, TheFormRunsUntilItIsEnded) {
    QProcess process;
    process.start(program(), {"-platform", "offscreen"});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_FALSE(process.waitForFinished(1500)) << "the host window stays open";
    process.terminate();
    process.waitForFinished(5000);
}

} // namespace
