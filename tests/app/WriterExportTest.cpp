// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Exports into LibreOffice Writer: a real headless LibreOffice that winword starts, with its
// profile and pipe in the test's own runtime folder (and killed with winword).
#include "ProgramRun.h"
#include "export/ExportFixture.h"
#include "host/data/TableFixtures.h"
#include "host/dde/Channel.h"
#include "host/dde/UserSettings.h"
#include "winword/RunningWinword.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using app_tests::ProgramRun;
using app_tests::runDdexport;
using export_tests::stopServerAt;
using testing_support::PandocTable;
using testing_support::readOdtTable;
using testing_support::readTableWithPythonDocx;
using testing_support::readTitleAndHeading;
using testing_support::RunningWinword;
using testing_support::TitleAndHeading;
using Rows = std::vector<std::vector<std::string>>;

// winword is only constructed here and each test starts it itself, so that the test can choose the
// engine and set environment variables first. Declared last, it is destroyed before the folders
// that its documents and tables live in.
class WriterExport : public ::testing::Test {
protected:
    // Fills `work` with the sample tables and writes TRICKY.DB by hand. A failed assertion here
    // makes GoogleTest skip the test body, so no test runs on missing samples. The char 11 literal
    // is split in two because in one piece the "d" of "down" would be read as another digit of the
    // hex escape.
    void SetUp() override {
        QProcess samples;
        samples.start(QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/dd_make_samples",
                      {work.path()});
        ASSERT_TRUE(samples.waitForFinished(60000) && samples.exitCode() == 0);
        // Values whose tabs, line breaks and blanks the table must keep.
        tables.paradox("TRICKY.DB", {{"NAME", "ALPHA", 20}, {"NOTE", "ALPHA", 40}},
                       {{"two lines", "first\nsecond"},
                        {"  blanks", "a  b"},
                        {"char 11", std::string("up\x0b") + "down"},
                        {"tabbed", "left\tright"},
                        {"Ünïcødé", "日本語 ✓"}});
    }
    // Runs ddexport to its end and hands back its exit status and output. A test that has to act
    // while the export is running starts a QProcess of its own instead.
    ProgramRun exportTo(const QString& table, const QString& file, const QString& dir,
                        const QString& wordProcessor = "writer") {
        return runDdexport(
            {"export", table, "--work", dir, "--out", file, "--word-processor", wordProcessor});
    }
    // The folder of the hand-made tables, not just of TRICKY: a test that adds a table of its own
    // finds it here too.
    QString tricky() const { return QString::fromStdString(tables.path()); }

    QTemporaryDir work;
    QTemporaryDir out;
    fixtures::TableDir tables;
    RunningWinword winword; // its runtime folder is this test's, and so is its LibreOffice
};

// The engine is fixed when winword starts, so each table is first exported by a winword with its
// own engine, then by a second one started with Writer. The first file is the yardstick for the
// other two.
TEST_F(WriterExport, DocxAndOdtHoldTheTableAsWinwordsOwnEngineMakesIt) {
    for (const QString table : {"CUSTOMER", "TRICKY"}) {
        const QString dir = table == "CUSTOMER" ? work.path() : tricky();
        // winword's own engine, for the same commands.
        ASSERT_TRUE(winword.start());
        // The "-own" suffix keeps the reference apart from the .docx that Writer makes of the same
        // table in the same folder.
        const QString own = out.filePath(table + "-own.docx");
        const ProgramRun ownRun = exportTo(table, own, dir, "winword");
        ASSERT_EQ(ownRun.status, 0) << ownRun.err.toStdString();
        ASSERT_TRUE(winword.stop());
        // The read error is checked before the rows are used: two failed reads could otherwise
        // compare as equal.
        const PandocTable expected = readTableWithPythonDocx(own);
        ASSERT_TRUE(expected.error.empty()) << expected.error;

        ASSERT_TRUE(winword.start({"--engine", "writer"}));
        for (const QString extension : {".docx", ".odt"}) {
            SCOPED_TRACE((table + extension).toStdString());
            const QString file = out.filePath(table + extension);
            const ProgramRun run = exportTo(table, file, dir);
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            EXPECT_EQ(run.out.trimmed(), file);
            // Each format needs its own reader, but both give rows of cell texts, so the .odt can
            // be held against the reference .docx.
            const PandocTable saved =
                extension == ".odt" ? readOdtTable(file) : readTableWithPythonDocx(file);
            ASSERT_TRUE(saved.error.empty()) << saved.error;
            EXPECT_EQ(saved.rows, expected.rows);
            const TitleAndHeading facts = readTitleAndHeading(file);
            ASSERT_TRUE(facts.error.empty()) << facts.error;
            EXPECT_EQ(facts.title, table.toStdString());
            EXPECT_TRUE(facts.headingRepeats);
        }
        ASSERT_TRUE(winword.stop());
        EXPECT_TRUE(winword.officeProcesses().empty()) << "winword left its LibreOffice running";
    }
    // The comparison above would also pass if both engines changed a value in the same way, so the
    // delicate values are spelled out here. Row 0 holds the field names and the five records
    // follow, six rows in all: row 1 is "two lines", row 3 "char 11" and row 4 "tabbed".
    const PandocTable tricky = readTableWithPythonDocx(out.filePath("TRICKY.docx"));
    ASSERT_EQ(tricky.rows.size(), 6u);
    EXPECT_EQ(tricky.rows[0], (std::vector<std::string>{"NAME", "NOTE"}));
    EXPECT_EQ(tricky.rows[1][1], "first\nsecond");
    // The vertical tab (char 11) comes back as a line break.
    EXPECT_EQ(tricky.rows[3][1], "up\ndown");
    EXPECT_EQ(tricky.rows[4][1], "left right")
        << "the export line turns a value's tab into a blank";
}

// The table command's own rules, straight over a conversation: a row with more parts than
// columns keeps them in its last cell, one with fewer gets empty cells.
TEST_F(WriterExport, TableRulesAreWinwordsOwn) {
    // The text inserted below has rows of two, four and one parts. With two columns the second row
    // becomes "1" and "2\t3\t4"; with four, "a b" gets two empty cells and "x" three. Without
    // .NumColumns the widest row decides, so the result equals that for four.
    const struct {
        const char* columns;
        Rows rows;
    } cases[] = {{".NumColumns = 2", {{"a", "b"}, {"1", "2\t3\t4"}, {"x", ""}}},
                 {".NumColumns = 4", {{"a", "b", "", ""}, {"1", "2", "3", "4"}, {"x", "", "", ""}}},
                 {"", {{"a", "b", "", ""}, {"1", "2", "3", "4"}, {"x", "", "", ""}}}};
    for (const QString engine : {"winword", "writer"}) {
        ASSERT_TRUE(winword.start({"--engine", engine}));
        for (const auto& one : cases) {
            SCOPED_TRACE(engine.toStdString() + " " + one.columns);
            // The bound that ddexport gives Writer: its first command waits for LibreOffice to
            // start, longer than winword's own engine ever takes, the more so on a busy machine.
            host::dde::Channel channel(
                host::dde::answerTimeFor(engine == "writer" ? host::dde::WordProcessor::Writer
                                                            : host::dde::WordProcessor::Winword));
            ASSERT_TRUE(channel.open("WINWORD"));
            // `&one - cases` is the index of the case, which works only because `one` is a
            // reference into the array. The files are named winword0.docx to writer2.docx, so no
            // case reads what another one saved.
            const QString file = out.filePath(engine + QString::number(&one - cases) + ".docx");
            // Each command works on what the one before it left, so the first that is refused ends
            // the test. The tabs and carriage returns are sent as the characters themselves: a tab
            // parts cells, a carriage return parts rows.
            for (const std::string& command :
                 {std::string("[FileNewDefault]"), std::string("[Insert \"a\tb\r1\t2\t3\t4\rx\"]"),
                  std::string("[StartOfDocument 1]"),
                  std::string("[TableInsertTable .ConvertFrom = 1") +
                      (*one.columns != 0 ? std::string(", ") + one.columns : std::string()) + "]",
                  "[FileSaveAs .Name = \"" + file.toStdString() + "\"]"}) {
                ASSERT_TRUE(channel.execute(command)) << command << ": " << channel.lastAnswer();
            }
            const PandocTable saved = readTableWithPythonDocx(file);
            ASSERT_TRUE(saved.error.empty()) << saved.error;
            EXPECT_EQ(saved.rows, one.rows);
        }
        ASSERT_TRUE(winword.stop());
    }
}

// Both programs run against the same winword. They differ in table, folder and file format, so
// rows that went to the wrong document would show.
TEST_F(WriterExport, TwoExportsAtOnceEachGetTheirOwnTable) {
    ASSERT_TRUE(winword.start({"--engine", "writer"}));
    const QString customers = out.filePath("customers.docx");
    // This local hides the fixture's tricky(), hence the `this->` in the second command line
    // below.
    const QString tricky = out.filePath("tricky.odt");
    QProcess first;
    QProcess second;
    first.start(app_tests::program(), {"export", "CUSTOMER", "--work", work.path(), "--out",
                                       customers, "--word-processor", "writer"});
    second.start(app_tests::program(), {"export", "TRICKY", "--work", this->tricky(), "--out",
                                        tricky, "--word-processor", "writer"});
    for (QProcess* run : {&first, &second}) {
        ASSERT_TRUE(run->waitForFinished(180000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    const PandocTable one = readTableWithPythonDocx(customers);
    const PandocTable other = readOdtTable(tricky);
    ASSERT_TRUE(one.error.empty() && other.error.empty()) << one.error << other.error;
    // The field names and 50 records, in seven columns.
    EXPECT_EQ(one.rows.size(), 51u);
    EXPECT_EQ(one.rows[0].size(), 7u);
    EXPECT_EQ(other.rows.size(), 6u);
    EXPECT_EQ(other.rows[0], (std::vector<std::string>{"NAME", "NOTE"}));
}

TEST_F(WriterExport, LibreOfficeKilledDuringAnExportEndsItNamingTheLoss) {
    std::vector<fixtures::Row> rows;
    // Enough rows that the export is still sending when LibreOffice is killed.
    for (int i = 0; i < 20000; ++i) {
        rows.push_back({"Name " + std::to_string(i), "City " + std::to_string(i % 97)});
    }
    tables.paradox("BIG.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}}, rows);
    const QString log = out.filePath("winword.log");
    // The log is how the test learns how far the export has come: it counts the commands in it.
    ASSERT_TRUE(winword.start({"--engine", "writer", "--log", log}));

    QProcess run;
    run.start(app_tests::program(), {"export", "BIG", "--work", tricky(), "--out",
                                     out.filePath("big.docx"), "--word-processor", "writer"});
    // Killed once a few thousand rows have reached winword.
    QDeadlineTimer sending(120000);
    // waitForFinished is both the 50 ms pause between two looks at the log and the check that the
    // export has not ended too early.
    while (!sending.hasExpired() && export_tests::executedCommands(log).size() < 3000) {
        ASSERT_FALSE(run.waitForFinished(50)) << "the export ended before LibreOffice was killed";
    }
    // Exactly one process must be there, since the first in the list is the one that gets the
    // signal.
    const std::vector<int> office = winword.officeProcesses();
    ASSERT_EQ(office.size(), 1u);
    ::kill(office.front(), SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.waitForFinished(60000));
    const auto took = std::chrono::steady_clock::now() - killed;
    EXPECT_EQ(run.exitCode(), 1);
    const std::string said = run.readAllStandardError().toStdString();
    EXPECT_NE(said.find("LibreOffice ended"), std::string::npos) << said;
    // Well below the 60 seconds allowed above: the loss has to be noticed, not waited out.
    EXPECT_LT(took, std::chrono::seconds(10)) << said;
    // What reached winword is kept in the fallback folder, written from winword's own model
    // (Writer is gone): whole when the export got to its save, else as an incomplete document.
    const QStringList kept = QDir(winword.fallbackFolder()).entryList({"Document1*.docx"});
    ASSERT_EQ(kept.size(), 1) << said;
    EXPECT_NE(said.find(winword.fallbackFolder().toStdString() + "/" + kept.front().toStdString()),
              std::string::npos)
        << said;

    // The next export gets a new LibreOffice.
    const QString again = out.filePath("again.docx");
    // winword has not been restarted, so it must itself get over the loss of its LibreOffice.
    const ProgramRun next = exportTo("TRICKY", again, tricky());
    ASSERT_EQ(next.status, 0) << next.err.toStdString();
    EXPECT_EQ(readTableWithPythonDocx(again).rows.size(), 6u);
}

// LibreOffice stopped (SIGSTOP) once the table is made: winword gives the save up at its call
// limit, and the document goes to the fallback folder whole, written from winword's own model.
TEST_F(WriterExport, ASaveThatLibreOfficeNeverFinishesLosesNothing) {
    // Set before start(), as a process gets its environment when it is started.
    winword.setEnvironment("WINWORD_WRITER_CALL_LIMIT", "2");
    ASSERT_TRUE(winword.start({"--engine", "writer"}));
    // The test speaks to winword directly, so that it can stop LibreOffice exactly between the
    // making of the table and the save.
    host::dde::Channel channel(host::dde::answerTimeFor(host::dde::WordProcessor::Writer));
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault]")) << channel.lastAnswer();
    Rows sent{{"NAME", "CITY"}};
    // Sends the field names and 300 records in three blocks, while `sent` collects the same rows
    // for the comparison at the end. Each record starts with its carriage return and no block ends
    // with one, so the blocks join without an empty row: the second begins "\rName 100\tCity 3".
    for (int block = 0; block < 3; ++block) {
        std::string text = block == 0 ? "NAME\tCITY" : "";
        for (int i = block * 100; i < (block + 1) * 100; ++i) {
            sent.push_back({"Name " + std::to_string(i), "City " + std::to_string(i % 97)});
            text += "\r" + sent.back()[0] + "\t" + sent.back()[1];
        }
        ASSERT_TRUE(channel.execute("[Insert \"" + text + "\"]")) << channel.lastAnswer();
    }
    for (const char* command : {"[StartOfDocument 1]", "[TableInsertTable .ConvertFrom = 1]"}) {
        ASSERT_TRUE(channel.execute(command)) << command << ": " << channel.lastAnswer();
    }
    // A stopped process still exists but answers nothing, so unlike a kill it leaves winword only
    // its time limit to go by.
    const std::vector<int> office = winword.officeProcesses();
    ASSERT_EQ(office.size(), 1u);
    ::kill(office.front(), SIGSTOP);
    const QString file = out.filePath("many.docx");
    EXPECT_FALSE(channel.execute("[FileSaveAs .Name = \"" + file.toStdString() + "\"]"));
    ::kill(office.front(), SIGCONT); // should winword not have ended it
    const std::string said = channel.lastAnswer();
    EXPECT_NE(said.find("did not finish a save in time"), std::string::npos) << said;
    const QString kept = winword.fallbackFolder() + "/Document1.docx";
    EXPECT_NE(said.find(kept.toStdString() + " by winword's own .docx writer"), std::string::npos)
        << said;
    // Nothing may be left under the name asked for, where a partial file could pass for the
    // finished document.
    EXPECT_FALSE(QFile::exists(file));
    const PandocTable saved = readTableWithPythonDocx(kept);
    ASSERT_TRUE(saved.error.empty()) << saved.error;
    // All 301 rows, the field names included.
    EXPECT_EQ(saved.rows, sent);
}

// The path lies in the test's own temporary folder, where nothing has that name. winword still
// starts without LibreOffice; it is the export that fails.
TEST_F(WriterExport, WithoutLibreOfficeTheRunSaysSo) {
    winword.setEnvironment("WINWORD_LIBREOFFICE", out.filePath("no-such-office"));
    ASSERT_TRUE(winword.start({"--engine", "writer"}));
    const ProgramRun run = exportTo("TRICKY", out.filePath("none.docx"), tricky());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("LibreOffice is not installed")) << run.err.toStdString();
}

} // namespace
