// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFixture.h"
#include "FakeWordServer.h"
#include "chooser/FieldChooser.h"
#include "export/ExportButton.h"
#include "host/dde/Frame.h"
#include "indicators/Blinker.h"
#include "indicators/PercentGauge.h"
#include "support/Numbered.h"
#include "support/Painting.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <sstream>

namespace export_tests {
namespace {

using namespace host::ui;
using fixtures::Column;
using fixtures::Row;
using testing_support::readTableWithPandoc;

// How winword's log shows a command: control characters spelt out.
std::string asLogged(const std::string& command) {
    // Lets a test write a command with real control characters and compare it with the log: a real
    // tab becomes a backslash and a 't'. A backslash is doubled, so the two cannot be confused.
    // Quotes pass unchanged. Commands taken from a FakeWordServer do not come from the log and are
    // compared without this step.
    std::string shown;
    for (char c : command) {
        switch (c) {
        case '\\':
            shown += "\\\\";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\v':
            shown += "\\x0B";
            break;
        default:
            shown += c;
        }
    }
    return shown;
}

std::string tableCommand(int columns, int rows) {
    // The row count is the number of records, without the header line: five records give .NumRows
    // = 5, while the finished table has six rows.
    return "[TableInsertTable .ConvertFrom = 1, .NumColumns = " + std::to_string(columns) +
           ", .NumRows = " + std::to_string(rows) + ", .InitialColWidth = \"Auto\"]";
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A table of `fields` ALPHA fields F1..Fn and `records` records "r<k>c<i>".
struct SizeCase {
    int fields;
    int records;
};

class ExportSizes : public ExportFixture, public ::testing::WithParamInterface<SizeCase> {};

// Checks one export from two sides: the commands in winword's log, then the saved document as
// pandoc reads it. With 0 records the run still sends its header and makes a table of one row.
TEST_P(ExportSizes, BuildsHeaderRowAndOneRowPerRecordInTableOrder) {
    const auto [fields, records] = GetParam();
    std::vector<Column> columns;
    std::vector<std::string> names;
    for (int i = 1; i <= fields; ++i) {
        names.push_back(test_support::numbered("F", i));
        columns.push_back({names.back(), "ALPHA", 12});
    }
    std::vector<Row> rows;
    for (int k = 1; k <= records; ++k) {
        Row row;
        for (int i = 1; i <= fields; ++i) {
            row.push_back(test_support::numbered("r", k).append(test_support::numbered("c", i)));
        }
        rows.push_back(row);
    }
    tables.paradox("SIZES.DB", columns, rows);
    ASSERT_TRUE(startWinword());
    openForm();
    // The table is named without its extension, though the file was written as SIZES.DB.
    setTable("SIZES");
    selectFields(names);

    pushExport();

    EXPECT_TRUE(boxes.shown.empty());
    const auto sent = commands();
    // Four commands surround the record lines: new document, header, selection and table. So 5
    // records give 9 commands, 250 give 254 and none gives 4.
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(records + 4));
    EXPECT_EQ(sent.front(), "[FileNewDefault]");
    // The selection has to come right before the table command, which converts the text that is
    // selected.
    EXPECT_EQ(sent[sent.size() - 2], "[StartOfDocument 1]");
    EXPECT_EQ(sent.back(), asLogged(tableCommand(fields, records)));
    // A single field gives a header without a tab, just the name and the closing carriage return.
    if (fields == 1) {
        EXPECT_EQ(sent[1], asLogged("[Insert \"F1\r\"]"));
    }

    ASSERT_TRUE(winword->waitForSavedFile("Document1.docx"));
    const auto table = readTableWithPandoc(winword->savedFile("Document1.docx"));
    ASSERT_TRUE(table.error.empty()) << table.error;
    // Fatal, because the loop below indexes the rows up to the number of records.
    ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(records + 1));
    EXPECT_EQ(table.rows.front(), names);
    for (int k = 1; k <= records; ++k) {
        std::vector<std::string> expected;
        for (int i = 1; i <= fields; ++i) {
            expected.push_back(
                test_support::numbered("r", k).append(test_support::numbered("c", i)));
        }
        ASSERT_EQ(table.rows[static_cast<std::size_t>(k)], expected) << "record " << k;
    }
}

// The cases are one column, where no tab is needed, many records, and no record.
INSTANTIATE_TEST_SUITE_P(Tables, ExportSizes,
                         ::testing::Values(SizeCase{1, 5}, SizeCase{3, 250}, SizeCase{3, 0}),
                         [](const auto& param) {
                             // The names must be unique and made of letters, digits and
                             // underscores; SizeCase{3, 250} becomes "3Fields250Records".
                             return std::to_string(param.param.fields) + "Fields" +
                                    std::to_string(param.param.records) + "Records";
                         });

TEST_F(ExportFixture, EveryRecordIsOneRowAndEveryValueStaysInItsCell) {
    // In a line sent to winword a tab parts two cells, a carriage return ends the row and a quote
    // would end the inserted string. The values below hold all three, so each has to be changed on
    // the way for a record to stay one row.
    const std::string memo = "line one\r\nline two\r\nline three";
    tables.paradox(
        "PEOPLE.DB",
        {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}, {"NOTE", "ALPHA", 30}, {"MEMO", "MEMO", 10}},
        {
            {"Smith", "Rome\tItaly", "say \"hi\"", memo},             // tab, quotes, memo lines
            {"Jones  ", "Oslo  ", std::nullopt, std::nullopt},        // empty last fields
            {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, // a lone CR
            {"CR\rLF", "lone\nLF", "CRLF\r\nend", "m"},               // every kind of line break
            {"Tab\t", "x", "a\tb", "end \""},                         // quote after a blank
        });
    ASSERT_TRUE(startWinword());
    openForm();
    setTable("PEOPLE");
    selectFields({"NAME", "CITY", "NOTE", "MEMO"});

    pushExport();

    EXPECT_TRUE(boxes.shown.empty());
    const auto sent = commands();
    // New document, header, five records, selection and table: 1 + 1 + 5 + 1 + 1 = 9.
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[1], asLogged("[Insert \"NAME\tCITY\tNOTE\tMEMO\r\"]"));
    // The tab inside the city becomes a blank, the quotes are dropped, and each line break of the
    // memo becomes a vertical tab, which breaks a line without ending the row.
    EXPECT_EQ(sent[2],
              asLogged("[Insert \"Smith\tRome Italy\tsay hi\tline one\vline two\vline three\r\"]"));
    // The line is cut at its end, not field by field: the two empty fields go with their tabs,
    // then the blanks after Oslo, but the blanks after Jones stay because text follows them.
    EXPECT_EQ(sent[3], asLogged("[Insert \"Jones  \tOslo\r\"]"));
    // A record without values still sends its carriage return; otherwise the table would have four
    // record rows, not the five its command names.
    EXPECT_EQ(sent[4], asLogged("[Insert \"\r\"]"));
    // A carriage return, a line feed and the pair of both each give one vertical tab, so the pair
    // does not leave an empty line.
    EXPECT_EQ(sent[5], asLogged("[Insert \"CR\vLF\tlone\vLF\tCRLF\vend\tm\r\"]"));
    // The blank before the dropped quote stays at the end of this line, unlike the blanks after
    // Oslo, which had no quote behind them.
    EXPECT_EQ(sent[6], asLogged("[Insert \"Tab \tx\ta b\tend \r\"]"));
    EXPECT_EQ(sent[8], asLogged(tableCommand(4, 5)));

    ASSERT_TRUE(winword->waitForSavedFile("Document1.docx"));
    const QString docx = winword->savedFile("Document1.docx");
    const auto table = readTableWithPandoc(docx);
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(table.headingRows, 1);
    using Rows = std::vector<std::vector<std::string>>;
    // As read back, cells have no blanks at their edges, so "Jones  " is "Jones" and "Tab " is
    // "Tab", and a line break inside a cell is a newline. The short rows of Jones and of the empty
    // record are filled up to four cells.
    EXPECT_EQ(table.rows, (Rows{{"NAME", "CITY", "NOTE", "MEMO"},
                                {"Smith", "Rome Italy", "say hi", "line one\nline two\nline three"},
                                {"Jones", "Oslo", "", ""},
                                {"", "", "", ""},
                                {"CR\nLF", "lone\nLF", "CRLF\nend", "m"},
                                {"Tab", "x", "a b", "end"}}));

    // A second reader: LibreOffice finds the same rows, each of four cells, and the memo's
    // lines as line breaks inside its cell.
    const auto office = testing_support::readTableWithLibreOffice(docx);
    ASSERT_TRUE(office.error.empty()) << office.error;
    // The heading row and five records; the fatal check guards the indexing below.
    ASSERT_EQ(office.rows.size(), 6u);
    for (const auto& row : office.rows) {
        EXPECT_EQ(row.size(), 4u);
    }
    EXPECT_EQ(office.rows[1][3], "line one\nline two\nline three");
    EXPECT_EQ(office.rows[4][0], "CR\nLF");
}

TEST_F(ExportFixture, SelectedListKeepsItsItemsAndSelection) {
    tables.paradox("T.DB", {{"A", "ALPHA", 5}, {"B", "ALPHA", 5}}, {{"1", "2"}});
    ASSERT_TRUE(startWinword());
    openForm();
    setTable("T");
    selectFields({"B", "A"});
    // The second item is made current, so a run that walked the list by moving its selection and
    // left it elsewhere would be noticed.
    form().get<List>("lstSelected").setSelection(2);

    pushExport();

    const auto& list = form().get<List>("lstSelected");
    EXPECT_EQ(list.items(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(list.selection(), 2);
    // The header follows the list's order, B then A, not the table's order, A then B.
    EXPECT_EQ(commands()[1], asLogged("[Insert \"B\tA\r\"]"));
}

// --- The link to the word processor -----------------------------------------------------

class LinkTest : public ExportFixture {
protected:
    // The base class has to run too: it makes the winword folders and the session that openForm
    // hands to the host.
    void SetUp() override {
        ExportFixture::SetUp();
        // One field and two records: a full run sends 2 + 4 = 6 commands, the count that several
        // tests below expect.
        tables.paradox("T.DB", {{"A", "ALPHA", 5}}, {{"1"}, {"2"}});
    }
    // For tests that need nothing between opening the form and the push. Those that set a hook or
    // clear the history first spell out the steps themselves.
    void exportTable() {
        openForm();
        setTable("T");
        selectFields({"A"});
        pushExport();
    }
    // A reference to the live history, not a copy, so it also shows texts written after the call.
    const std::vector<std::string>& texts() { return progressText().history; }
};

// The progress texts of a whole run after the link's own, in the order they are written.
const std::vector<std::string> runTexts{"Attempting to create new WinWord document...",
                                        "Building header...",
                                        "Building list of fields to export...",
                                        "",
                                        "Sending data to WinWord",
                                        "Creating table. This may take a minute...",
                                        ""};

// The first list is taken by value and extended, so the shared runTexts is left as it is for the
// next test.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST_F(LinkTest, RunningWordIsUsedWithoutStartingIt) {
    ASSERT_TRUE(startWinword());
    openForm();
    // RecordingText writes an empty text when it is opened. Clearing the history here leaves just
    // the texts of the run, which are compared as a whole list below.
    progressText().history.clear();
    setTable("T");
    selectFields({"A"});
    pushExport();

    // The server was found running, so no program start was asked for, and the texts below lack
    // "Attempting to run Microsoft Word...".
    EXPECT_TRUE(starter.commands().empty());
    EXPECT_EQ(texts(),
              joined({"Checking for Microsoft Word...",
                      "Attempting to open channel to Microsoft Word...", "DDE link established!"},
                     runTexts));
    EXPECT_EQ(commands().size(), 6u);
}

TEST_F(LinkTest, WordThatIsNotRunningIsStartedFromBesideTheHost) {
    // Has to be set before openForm, which then leaves out the manual clock; pushExport reads it
    // again and leaves out the recording starter.
    realPrograms = true;
    // A program started by the host inherits this process's environment, which is how the new
    // winword learns to save where the test looks.
    qputenv("WINWORD_SAVE_DIR", winword->saveFolder().toUtf8());
    openForm();
    progressText().history.clear();
    setTable("T");
    selectFields({"A"});
    pushExport();
    // Removed again so that the setting does not reach programs started by later tests in the same
    // process.
    qunsetenv("WINWORD_SAVE_DIR");

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(texts(),
              joined({"Checking for Microsoft Word...", "Attempting to run Microsoft Word...",
                      "Attempting to open channel to Microsoft Word...", "DDE link established!"},
                     runTexts));
    ASSERT_TRUE(winword->waitForSavedFile("Document1.docx"));
    const auto table = readTableWithPandoc(winword->savedFile("Document1.docx"));
    // The heading and two records. Pandoc's error is printed if the count is wrong.
    EXPECT_EQ(table.rows.size(), 3u) << table.error;
}

TEST_F(LinkTest, StartThatFailsShowsTheErrorBoxAndOpensNothing) {
    // An empty list of titles makes the host see no running Word, which leads it to the start that
    // the next line makes fail.
    titles = std::make_unique<host::system::FixedServerTitles>(std::vector<std::string>{});
    starter.failWith("no such program");
    exportTable();

    // One entry means one attempt: the failed start is not repeated.
    EXPECT_EQ(starter.commands(), std::vector<std::string>{"WINWORD"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              (ShownMessage{MessageKind::Info, "Error",
                            "Cannot find DDE server, WINWORD.\nYou'll need to run it first, or put "
                            "it on your DOS path and reboot."}));
    // The run ends before it tries the channel, as there is nothing to connect to.
    EXPECT_FALSE(contains(texts(), "Attempting to open channel to Microsoft Word..."));
    EXPECT_EQ(progressText().value(), "DDE Link could not be established.");
}

TEST_F(LinkTest, MatchingTitleWithoutAServerFailsWithoutStarting) {
    // The second title makes the host take Word for running, so it goes straight to the channel.
    // No server listens there, so the link fails.
    titles = std::make_unique<host::system::FixedServerTitles>(
        std::vector<std::string>{"Notes", "Microsoft Word - Document1"});
    exportTable();

    EXPECT_TRUE(starter.commands().empty());
    // Unlike a failed start, a failed channel shows no box; the progress text tells of it.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(contains(texts(), "Attempting to open channel to Microsoft Word..."));
    EXPECT_EQ(progressText().value(), "DDE Link could not be established.");
}

TEST_F(LinkTest, PausesAfterTheFinalTextBeforeItReturns) {
    ASSERT_TRUE(startWinword());
    // Minus one stands for "never written". A time from the clock is not negative, so the fatal
    // check below tells a text that never came from one written at time zero.
    host::ui::Clock::Duration finalText{-1}, nextText{-1};
    openForm();
    // The hook runs inside the write itself, so the clock is read at the moment each text appears.
    progressText().onValue = [&](const std::string& value) {
        if (value == "DDE link established!") {
            finalText = clock.now();
        } else if (value == "Attempting to create new WinWord document...") {
            nextText = clock.now();
        }
    };
    setTable("T");
    selectFields({"A"});
    pushExport();

    ASSERT_GE(finalText.count(), 0);
    // Exact equality is possible because the pauses move the manual clock; on a real clock the
    // difference would vary.
    EXPECT_EQ(nextText - finalText, std::chrono::milliseconds(100));
}

// --- Refusals --------------------------------------------------------------------------

TEST_F(LinkTest, RefusedNewDocumentSendsOneCommandAndSaysSo) {
    // The function given to the fake server picks the commands to refuse: true refuses, false
    // accepts. Here the first command of the run is refused.
    FakeWordServer word([](const std::string& command) { return command == "[FileNewDefault]"; });
    ASSERT_TRUE(word.listening());
    exportTable();

    // Nothing follows the refused command: without a new document, the lines would have nowhere to
    // go.
    EXPECT_EQ(word.commands(), std::vector<std::string>{"[FileNewDefault]"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], (ShownMessage{MessageKind::Info, "DDE Problem",
                                            "Unable to open new WinWord document."}));
    // No later text replaces this one, so it still names the step at which the run ended.
    EXPECT_EQ(progressText().value(), "Attempting to create new WinWord document...");
}

TEST_F(LinkTest, RefusedLinesDoNotStopTheRunAndAreReportedOnce) {
    // Record 2 of table T is refused; record 1, the header and the rest are accepted.
    FakeWordServer word([](const std::string& command) { return command == "[Insert \"2\r\"]"; });
    ASSERT_TRUE(word.listening());
    exportTable();

    const auto sent = word.commands();
    // The refused line was received and so is counted here: new document, header, two records,
    // selection and table.
    ASSERT_EQ(sent.size(), 6u);
    // The table command still counts both records, the refused one too.
    EXPECT_EQ(sent.back(), tableCommand(1, 2));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "DDE Problem");
    EXPECT_EQ(boxes.shown[0].text,
              "WinWord refused 1 of the 2 record lines; they are missing from the document.");
    // A run can reach its last command and still not be complete; one refused record is enough.
    EXPECT_FALSE(form().get<tool::ExportButton>("btnExport").lastOutcome().complete());
    EXPECT_EQ(form().get<tool::ExportButton>("btnExport").lastOutcome().recordsRefused, 1);
}

// Two memos of 513 KiB make a line over a frame limit of 1 MiB (lowered from 64 MiB, which the
// report names): it is never sent, and the report calls it too long, not refused.
TEST_F(LinkTest, LineOverTheFrameLimitIsReportedAsTooLong) {
    // The lowered limit holds while this object lives, to the end of the test. It is 1,048,576
    // bytes.
    const host::dde::ScopedFrameLimit limit(1u << 20);
    // A memo has 513 * 1024 = 525,312 characters, so one fits into a frame, while two make
    // 1,050,624 and do not.
    const std::string memo(513u << 10, 'm');
    tables.dbase("BIG.DBF", {{"A", "CHARACTER", 5}, {"M1", "MEMO", 10}, {"M2", "MEMO", 10}},
                 {{"1", "a", "b"}, {"2", memo, memo}, {"3", "c", "d"}});
    FakeWordServer word([](const std::string&) { return false; });
    ASSERT_TRUE(word.listening());
    openForm();
    setTable("BIG");
    selectFields({"A", "M1", "M2"});
    pushExport();

    const auto sent = word.commands();
    // New document, header, records 1 and 3, selection and table. Record 2 never reaches the
    // server, so the run has one command fewer than 3 + 4.
    ASSERT_EQ(sent.size(), 6u) << (boxes.shown.empty() ? "" : boxes.shown[0].text);
    EXPECT_EQ(sent[2], "[Insert \"1\ta\tb\r\"]");
    // Record 3 directly follows record 1: the skipped line neither stops the run nor leaves an
    // empty line in its place.
    EXPECT_EQ(sent[3], "[Insert \"3\tc\td\r\"]");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "1 of the 3 record lines were too long to send (over 64 MiB); "
                                   "they are missing from the document.");
    // The line never sent is not counted as sent.
    EXPECT_EQ(announcer.said, std::vector<std::string>{"Export incomplete: 2 of 3 records sent."});
}

// A line too long to send leaves a gap among the records on their way: a link lost afterwards
// is named after the last record answered, and only the records answered count as sent.
TEST_F(LinkTest, LinkLostAfterALineTooLongNamesTheLastRecordAnswered) {
    const host::dde::ScopedFrameLimit limit(1u << 20);
    const std::string memo(513u << 10, 'm');
    tables.dbase("BIG.DBF", {{"A", "CHARACTER", 5}, {"M1", "MEMO", 10}, {"M2", "MEMO", 10}},
                 {{"1", "a", "b"}, {"2", memo, memo}, {"3", "c", "d"}, {"4", "e", "f"}});
    // The new document, the header, and records 1 and 3.
    FakeWordServer word([](const std::string&) { return false; }, 2 + 2);
    // The server gives four answers and then hangs up, so record 4 gets none.
    ASSERT_TRUE(word.listening());
    openForm();
    setTable("BIG");
    selectFields({"A", "M1", "M2"});
    pushExport();

    // Both troubles are told in one box, a line for each, rather than in two boxes.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "1 of the 4 record lines were too long to send (over 64 MiB); they are missing from "
              "the document.\nThe link to WinWord was lost after record 3; the document is "
              "incomplete.");
    // This is the number of a record, not a count: record 3 is the last one answered, though just
    // two records, 1 and 3, were.
    EXPECT_EQ(form().get<tool::ExportButton>("btnExport").lastOutcome().linkLostAfter, 3);
    EXPECT_EQ(announcer.said, std::vector<std::string>{"Export incomplete: 2 of 4 records sent."});
}

// The record lines go out ahead of their answers: a server that hangs up after answering some
// of them is noticed within the commands in flight, and the report names the last record
// answered.
TEST_F(ExportFixture, LinkLostWhileRecordsAreOnTheirWayNamesTheLastRecordAnswered) {
    std::vector<Row> rows;
    // Enough records that the link is lost well before the last line has gone out: the server
    // stops after 1234 of 3000.
    for (int i = 1; i <= 3000; ++i) {
        rows.push_back({std::to_string(i)});
    }
    tables.paradox("MANY.DB", {{"A", "ALPHA", 5}}, rows);
    // The new document, the header and 1234 records.
    FakeWordServer word([](const std::string&) { return false; }, 2 + 1234);
    ASSERT_TRUE(word.listening());
    openForm();
    setTable("MANY");
    selectFields({"A"});
    pushExport();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], (ShownMessage{MessageKind::Info, "DDE Problem",
                                            "The link to WinWord was lost after record 1234; the "
                                            "document is incomplete."}));
    const auto& outcome = form().get<tool::ExportButton>("btnExport").lastOutcome();
    EXPECT_EQ(outcome.linkLostAfter, 1234);
    // Lines go out before their answers, so more than 1234 may have been sent; the run only has to
    // stop short of the end.
    EXPECT_LT(outcome.recordsSent, 3000) << "the run went on after the link was lost";
    EXPECT_EQ(word.commands().size(), static_cast<std::size_t>(2 + 1234));
    // Only the records answered are known to be in the document.
    EXPECT_EQ(announcer.said,
              std::vector<std::string>{"Export incomplete: 1234 of 3000 records sent."});
}

TEST_F(LinkTest, RefusedSelectionIsReportedAndTheRunIsIncomplete) {
    FakeWordServer word(
        [](const std::string& command) { return command == "[StartOfDocument 1]"; });
    ASSERT_TRUE(word.listening());
    exportTable();

    // The table command is still sent after the refused selection, so the count is that of a full
    // run.
    EXPECT_EQ(word.commands().size(), 6u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], (ShownMessage{MessageKind::Info, "DDE Problem",
                                            "WinWord could not select the inserted text."}));
    // Both records were accepted, yet the run is not complete, because a later step was refused.
    // That is why the announcement can read "incomplete" beside "2 of 2".
    EXPECT_FALSE(form().get<tool::ExportButton>("btnExport").lastOutcome().complete());
    EXPECT_EQ(announcer.said, std::vector<std::string>{"Export incomplete: 2 of 2 records sent."});
}

// --- Fields read by their positions ------------------------------------------------------

struct FormatCase {
    // Used twice: as the name of the test case and by writeTable to choose the file format.
    const char* name;
    const char* file;
    const char* text; // the type name of its text fields
};

void writeTable(const fixtures::TableDir& tables, const FormatCase& format,
                const std::vector<Column>& columns, const std::vector<Row>& rows) {
    // The name "paradox" selects that format, and another name, here "dbase", gives a dBASE file.
    // The caller keeps name, file extension and type name in step.
    if (std::string(format.name) == "paradox") {
        tables.paradox(format.file, columns, rows);
    } else {
        tables.dbase(format.file, columns, rows);
    }
}

class FieldPositions : public ExportFixture, public ::testing::WithParamInterface<FormatCase> {
protected:
    // The lists filled from the table, as leaving the table field fills them.
    void openTable(const std::string& name) {
        openForm();
        setTable(name);
        // The lists are built from the table, so the tests also cover how its field names get
        // there, which selectFields alone would bypass.
        form().BuildLists(false);
    }
    std::vector<std::vector<std::string>> savedRows() {
        // EXPECT is used because an ASSERT can stand only in a function that returns nothing.
        // After a failure the rows read so far are returned, and the caller's comparison fails
        // too.
        EXPECT_TRUE(winword->waitForSavedFile("Document1.docx"));
        const auto table = readTableWithPandoc(winword->savedFile("Document1.docx"));
        EXPECT_TRUE(table.error.empty()) << table.error;
        return table.rows;
    }
};

TEST_P(FieldPositions, TwoNamesEqualButForCaseAreTwoFieldsWithTheirOwnValues) {
    const FormatCase format = GetParam();
    // The names differ in case alone and each value tells its column. A lookup that ignored case
    // would repeat one column's values under several headers.
    writeTable(tables, format,
               {{"name", format.text, 10}, {"NAME", format.text, 10}, {"Name", format.text, 10}},
               {{"lower 1", "upper 1", "mixed 1"}, {"lower 2", "upper 2", "mixed 2"}});
    ASSERT_TRUE(startWinword());
    openTable("TWINS");
    // The three names are kept apart and stand in the order of the table.
    ASSERT_EQ(form().get<List>("lstSelected").items(),
              (std::vector<std::string>{"name", "NAME", "Name"}));
    // In another order than the table's, so that no position lines up by chance.
    selectFields({"Name", "name", "NAME"});

    pushExport();

    EXPECT_TRUE(boxes.shown.empty());
    using Rows = std::vector<std::vector<std::string>>;
    // The columns follow the list, which takes fields 3, 1 and 2 of the table, so the first record
    // reads mixed, lower, upper.
    EXPECT_EQ(savedRows(), (Rows{{"Name", "name", "NAME"},
                                 {"mixed 1", "lower 1", "upper 1"},
                                 {"mixed 2", "lower 2", "upper 2"}}));
}

TEST_P(FieldPositions, AFieldWithABlankNameIsExportedWithABlankHeaderCell) {
    const FormatCase format = GetParam();
    writeTable(tables, format,
               {{"", format.text, 10}, {"CITY", format.text, 10}, {"ZIP", format.text, 10}},
               {{"first", "Rome", "00100"}, {"second", "Oslo", "0150"}});
    ASSERT_TRUE(startWinword());
    openTable("TWINS");
    auto& selected = form().get<List>("lstSelected");
    ASSERT_EQ(selected.items(), (std::vector<std::string>{"(no name)", "CITY", "ZIP"}));
    // The chooser moves it like any other field: out, alone in the other list, and back.
    auto& chooser = form().get<tool::FieldChooser>("boxLists");
    selected.setSelection(1);
    // With false the chooser moves the current item of the selected list to the other list, and
    // with true it moves one back.
    chooser.MoveSelectedItem(false);
    auto& nonSelected = form().get<List>("lstNonSelected");
    ASSERT_EQ(nonSelected.items(), std::vector<std::string>{"(no name)"});
    // After the first move the list is CITY, ZIP, so place 1 is now CITY.
    selected.setSelection(1);
    chooser.MoveSelectedItem(false);
    ASSERT_EQ(nonSelected.items(), (std::vector<std::string>{"(no name)", "CITY"}));
    nonSelected.setSelection(1);
    chooser.MoveSelectedItem(true);
    // The field comes back at the end and not at its old place, so its place in the list, 2, no
    // longer matches its place in the table, 1.
    ASSERT_EQ(selected.items(), (std::vector<std::string>{"ZIP", "(no name)"}));

    pushExport();

    EXPECT_TRUE(boxes.shown.empty());
    using Rows = std::vector<std::vector<std::string>>;
    // The second column has a blank header but still holds the values of the table's first field.
    EXPECT_EQ(savedRows(), (Rows{{"ZIP", ""}, {"00100", "first"}, {"0150", "second"}}));
}

// Both files are called TWINS apart from the extension, so the tests open the same table name for
// either format.
INSTANTIATE_TEST_SUITE_P(Formats, FieldPositions,
                         ::testing::Values(FormatCase{"paradox", "TWINS.DB", "ALPHA"},
                                           FormatCase{"dbase", "TWINS.DBF", "CHARACTER"}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- The column limit ------------------------------------------------------------------

struct WideCase {
    FormatCase format;
    // Has to be more than 63, as the test expects a refusal.
    int fields;
};

class WideTable : public ExportFixture, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideTable, MoreFieldsThanTheTableHasColumnsAreRefusedBeforeAnythingIsSent) {
    const WideCase wide = GetParam();
    std::vector<Column> columns;
    std::vector<std::string> names;
    Row row;
    for (int i = 1; i <= wide.fields; ++i) {
        names.push_back(test_support::numbered("C", i));
        columns.push_back({names.back(), wide.format.text, 3});
        row.push_back("v");
    }
    // There are two records to send, so the empty log below comes from the refusal and not from an
    // empty table.
    writeTable(tables, wide.format, columns, {row, row});
    ASSERT_TRUE(startWinword());
    openForm();
    setTable("WIDE");
    selectFields(names);

    pushExport();

    // With 64 fields this is 1 and the message says "1 field"; with 255 it is 192 and the message
    // says "192 fields".
    const int over = wide.fields - 63;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              (ShownMessage{MessageKind::Stop, "Too Many Fields",
                            "A WinWord table holds at most 63 columns, and " +
                                std::to_string(wide.fields) + " fields are selected. Un-select " +
                                std::to_string(over) + (over == 1 ? " field" : " fields") +
                                " to export."}));
    // Winword is running, so commands would have been logged; not even a new document was asked
    // for.
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(form().get<tool::ExportButton>("btnExport").lastOutcome().tooManyFields);
    // The progress box never showed.
    EXPECT_TRUE(std::all_of(progressText().history.begin(), progressText().history.end(),
                            [](const std::string& text) { return text.empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Tables, WideTable,
                         ::testing::Values(WideCase{{"paradox", "WIDE.DB", "ALPHA"}, 64},
                                           WideCase{{"dbase", "WIDE.DBF", "CHARACTER"}, 255}),
                         [](const auto& param) {
                             // Gives names such as "paradox_64" and "dbase_255".
                             return std::string(param.param.format.name) + "_" +
                                    std::to_string(param.param.fields);
                         });

// The other side of the limit: 63 fields are still allowed, where 64 are refused above.
TEST_F(ExportFixture, SixtyThreeFieldsMakeTheTable) {
    std::vector<Column> columns;
    std::vector<std::string> names;
    Row row;
    for (int i = 1; i <= 63; ++i) {
        names.push_back(test_support::numbered("C", i));
        columns.push_back({names.back(), "ALPHA", 3});
        row.push_back("v");
    }
    tables.paradox("WIDE.DB", columns, {row});
    ASSERT_TRUE(startWinword());
    openForm();
    setTable("WIDE");
    selectFields(names);

    pushExport();

    EXPECT_TRUE(boxes.shown.empty());
    // The last command names 63 columns and, for the single record, one row.
    EXPECT_EQ(commands().back(), asLogged(tableCommand(63, 1)));
    EXPECT_TRUE(form().get<tool::ExportButton>("btnExport").lastOutcome().complete());
}

// --- A second push during a run ------------------------------------------------------------

TEST_F(LinkTest, PushDuringARunStartsNoSecondExport) {
    ASSERT_TRUE(startWinword());
    openForm();
    // Set from inside the second push. Without it the test would also pass if that push came after
    // the run, or never.
    bool pushedDuringRun = false;
    progressText().onValue = [&](const std::string& value) {
        if (value == "Sending data to WinWord") {
            // Delivered at the run's next yield, as a hot key would be.
            QTimer::singleShot(0, [&] {
                // The lambda holds references to locals of this test, which is sound as long as it
                // fires before the push below returns; the check of the flag confirms that it did.
                pushedDuringRun = form().get<tool::ExportButton>("btnExport").isExporting();
                object("btnExport").mouseClick();
            });
        }
    };
    setTable("T");
    selectFields({"A"});
    pushExport();

    EXPECT_TRUE(pushedDuringRun);
    const auto sent = commands();
    EXPECT_EQ(sent.size(), 6u);
    // One new document means one run; the count of 6 above shows that this run also finished.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "[FileNewDefault]"), 1);
}

// --- Every path ends with the form as it was -------------------------------------------------

struct PathCase {
    const char* name;
    const char* table;
    bool runWord;
    // A window title that looks like Word, with no server behind it.
    bool matchingTitleOnly;
    bool refuseNewDocument = false;
    bool startFails = false;
    // The announcement expected at the end. Cases that end with more to say, such as a full run or
    // a failed link, give their own.
    const char* end = "Export stopped.";
};

// Built on LinkTest for its table T, which all the cases but MissingTable export.
class EveryPath : public LinkTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(EveryPath, RestoresWindowFocusPointerAndScreen) {
    const PathCase& c = GetParam();
    if (c.runWord) {
        ASSERT_TRUE(startWinword());
    }
    if (c.matchingTitleOnly) {
        titles = std::make_unique<host::system::FixedServerTitles>(
            std::vector<std::string>{"Microsoft Word - Document1"});
    }
    std::unique_ptr<FakeWordServer> refusing;
    // The fake server lives to the end of the test, so it can answer during the push; it takes the
    // place of winword, which this case does not start.
    if (c.refuseNewDocument) {
        refusing = std::make_unique<FakeWordServer>(
            [](const std::string& command) { return command == "[FileNewDefault]"; });
    }
    if (c.startFails) {
        titles = std::make_unique<host::system::FixedServerTitles>(std::vector<std::string>{});
        starter.failWith("no such program");
    }
    // Notes the page at the moment each box is open. After the push the form is back on its main
    // page, and it would be too late to see where the box stood.
    std::vector<int> pagesWhileBoxOpen;
    boxes.whileOpen = [&](const ShownMessage&) {
        pagesWhileBoxOpen.push_back(form().currentPageNumber());
    };
    // The end is heard once the main page is back with the focus where it was.
    std::vector<std::pair<int, const Object*>> whereSaid;
    announcer.whileSaying = [&](const std::string&) {
        whereSaid.emplace_back(form().currentPageNumber(), form().focused());
    };
    openForm();
    setTable(c.table);
    selectFields({"A"});
    // Taken after the form is set up and before the push, since the progress box changes the
    // window's size during the run.
    const Rect before = form().getPosition();

    pushExport();

    EXPECT_EQ(form().getPosition(), before);
    EXPECT_EQ(form().currentPageNumber(), tool::MainPage);
    // The click put the focus on the button, so that is where it has to return.
    EXPECT_EQ(form().focused(), &object("btnExport"));
    EXPECT_EQ(pointer.current, MouseArrow);
    // The first change of the pointer is to the wait shape and the last leaves the arrow: the run
    // did change it and did put it back.
    EXPECT_EQ(pointer.history.front(), MouseWait);
    EXPECT_FALSE(host->runtime().screenUpdatesDelayed());
    // No timer and the right lamp lit is the resting state of the blinker, in which it also opens.
    EXPECT_FALSE(object("boxBlinker").hasTimer());
    EXPECT_TRUE(object("bmpRightRed").visible());
    EXPECT_FALSE(object("bmpLeftRed").visible());
    // A refused new document and a failed start show one box each. The other three cases show
    // none.
    EXPECT_EQ(pagesWhileBoxOpen.size(), c.refuseNewDocument || c.startFails ? 1u : 0u);
    for (int page : pagesWhileBoxOpen) {
        EXPECT_EQ(page, tool::ProgressPage) << "the box stands over the progress box";
    }
    EXPECT_EQ(announcer.said, std::vector<std::string>{c.end});
    // One pair means one announcement, and its parts show that page and focus were restored before
    // it was spoken.
    EXPECT_EQ(whereSaid,
              (std::vector<std::pair<int, const Object*>>{{tool::MainPage, &object("btnExport")}}));
}

constexpr const char* linkFailed = "Export stopped. DDE Link could not be established.";

// After name and table the values are runWord, matchingTitleOnly, refuseNewDocument, startFails
// and end. Between them the cases stop a run at the table, the start, the channel and the new
// document, and let one run through.
INSTANTIATE_TEST_SUITE_P(
    Paths, EveryPath,
    ::testing::Values(PathCase{"FullRun", "T", true, false, false, false, "Exported 2 records."},
                      PathCase{"MissingTable", "NOSUCH", false, false},
                      PathCase{"NoServer", "T", false, true, false, false, linkFailed},
                      PathCase{"NewDocumentRefused", "T", false, false, true},
                      PathCase{"StartFails", "T", false, false, false, true, linkFailed}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Nothing to export ------------------------------------------------------------------

class EmptySelection : public ExportFixture,
                       public ::testing::WithParamInterface<std::vector<std::string>> {};

// A list without items and a list with one blank item are treated alike. No server is needed, as
// the run is refused before it looks for one.
TEST_P(EmptySelection, ShowsOnlyTheNoExportFieldsBox) {
    tables.paradox("T.DB", {{"A", "ALPHA", 5}}, {{"1"}});
    openForm();
    setTable("T");
    selectFields(GetParam());
    const Rect before = form().getPosition();
    const int page = form().currentPageNumber();
    // Emptied so that a single text written by the push would show below.
    progressText().history.clear();

    pushExport();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], (ShownMessage{MessageKind::Stop, "No Export Fields",
                                            "You must select at least one field to export."}));
    EXPECT_EQ(form().getPosition(), before);
    EXPECT_EQ(form().currentPageNumber(), page);
    // The pointer was never set, not even to the wait shape and back, so the refusal comes before
    // the run touches the form.
    EXPECT_TRUE(pointer.history.empty());
    EXPECT_TRUE(progressText().history.empty());
    EXPECT_TRUE(announcer.said.empty()) << "the box says it all";
}

INSTANTIATE_TEST_SUITE_P(Lists, EmptySelection,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{""}),
                         [](const auto& param) {
                             // Tells the two cases apart by whether the list has an item; the
                             // blank item is a list of size one.
                             return param.param.empty() ? std::string("NoItem")
                                                        : std::string("SingleBlankItem");
                         });

// --- The progress box -------------------------------------------------------------------

TEST_F(ExportFixture, GaugeShrinksTheWindowToTheBoxAndGivesItBack) {
    openForm();
    // Puts the focus on a field other than the one the form would choose by itself, so that its
    // return below means something.
    object("fldExportTable").moveTo();
    auto& gauge = form().get<tool::PercentGauge>("boxPercentGauge");
    const Rect before = form().getPosition();

    gauge.ShowGauge();
    const Rect shown = form().getPosition();
    EXPECT_EQ(shown.x, before.x);
    EXPECT_EQ(shown.y, before.y);
    // The expected size is 4620 by 1845. It can be a constant because the fixture supplies fixed
    // system metrics instead of those of the desktop.
    EXPECT_EQ(shown.w, 4485 + 135);
    EXPECT_EQ(shown.h, 1425 + 420);
    EXPECT_EQ(form().currentPageNumber(), tool::ProgressPage);
    EXPECT_EQ(form().focused(), &object("boxPercentGauge"));

    // The user moves and sizes the small window meanwhile.
    form().setPosition(shown.x + 300, shown.y + 150, shown.w + 600, shown.h + 90);
    gauge.HideGauge();
    // The original rectangle comes back, not the one the user left: the shift by 300 and 150 and
    // the growth by 600 and 90 are dropped.
    EXPECT_EQ(form().getPosition(), before);
    EXPECT_EQ(form().focused(), &object("fldExportTable"));
    EXPECT_EQ(form().currentPageNumber(), tool::MainPage);
}

TEST_F(ExportFixture, UserCannotMoveOutOfTheShownGauge) {
    openForm();
    auto& gauge = form().get<tool::PercentGauge>("boxPercentGauge");
    gauge.ShowGauge();
    // The move is asked for as a user's move, through the dispatcher, and the gauge keeps the
    // focus.
    host->runtime().dispatcher().moveFocus(object("btnExport"), UserMove);
    EXPECT_EQ(form().focused(), &object("boxPercentGauge"));
    gauge.HideGauge();
}

// The export holds screen updates; its yields paint the progress box as it stands, a frame at a
// time, and a yield after which nothing changed paints nothing.
TEST_F(ExportFixture, AYieldPaintsTheGaugeAndTextOfTheMomentAndNothingElse) {
    openForm();
    Object& button = object("btnExport");
    // Rounded up, so the wait is not shorter than a frame: one of 16.7 ms counts as 17, and the
    // wait adds 2 more.
    const int frameMs = static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(host->pacer().frame()).count());
    auto waitAFrame = [&] {
        QTest::qWait(frameMs + 2);
    };
    host::qt::FormView& view = *host->viewOf(form());
    QWidget* box = view.widgetOf(object("boxPercentGauge"));
    QWidget* bar = view.widgetOf(object("boxGauge"));
    // Holds the screen as an export does, so that painting is left to the yields.
    button.delayScreenUpdates(Yes);
    auto& gauge = form().get<tool::PercentGauge>("boxPercentGauge");
    gauge.ShowGauge();
    // This first yield paints the box itself. The steps below then start from a screen that is up
    // to date.
    button.sleep();
    waitAFrame();

    struct Step {
        const char* text;
        double percent;
    };
    // The first two steps have the same text, so between them just the gauge changes; the third
    // changes both.
    for (const Step& step :
         {Step{"Sending data to WinWord", 10}, Step{"Sending data to WinWord", 40},
          Step{"Creating table. This may take a minute...", 100}}) {
        object("txtPleaseWait").setValue(step.text);
        form().get<tool::PctGauge>("boxPctGauge").ChangePercentGauge(step.percent);
        waitAFrame();
        EXPECT_FALSE(testing_support::screenShowsNow(box)) << "held until a yield";

        // The counter is made right before the yield, so that it sees the paints of this yield and
        // none from earlier.
        testing_support::PaintCounter changed(view.window());
        button.sleep();
        EXPECT_TRUE(changed.painted.count(bar)) << step.percent;
        EXPECT_TRUE(testing_support::screenShowsNow(box)) << step.percent;

        // A whole frame passes first. Otherwise the missing paint could come from the pacing of
        // frames and not from the fact that nothing changed.
        waitAFrame();
        testing_support::PaintCounter unchanged(view.window());
        button.sleep();
        EXPECT_EQ(unchanged.paints, 0) << step.percent;
    }

    // The lamps blink through a pause; the next yield shows them in their latest phase.
    auto& blinker = form().get<tool::Blinker>("boxBlinker");
    blinker.Blink("start");
    // The pause runs on the manual clock, so the lamps go through 600 ms without a real wait; the
    // frame after it is waited for in real time.
    button.sleep(600);
    waitAFrame();
    button.sleep();
    EXPECT_TRUE(testing_support::screenShowsNow(view.widgetOf(object("boxBlinker"))));
    blinker.Blink("stop");

    gauge.HideGauge();
    // Undone in the reverse order: the lamps stop, the gauge goes, and then the screen is
    // released.
    button.delayScreenUpdates(No);
}

struct GaugeCase {
    double percent;
    // The full bar is 3720 wide and fractions are cut off, of the percent first and then of the
    // width: 33.3 counts as 33, and 3720 * 33 / 100 = 1227.6 gives 1227.
    int32_t width;
    // Four characters in each case, padded with blanks, so the figure keeps its length from " 0% "
    // to "100%".
    const char* text;
};

class GaugeSteps : public ExportFixture, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeSteps, BarWidthAndFigureFollowTheWholePercent) {
    openForm();
    auto& gauge = form().get<tool::PercentGauge>("boxPercentGauge");
    gauge.ShowGauge();
    // A freshly shown gauge is 1 wide, not 0, so the cases that expect 0 also show that the bar
    // was set.
    EXPECT_EQ(object("boxGauge").size(), (Point{1, 270}));

    form().get<tool::PctGauge>("boxPctGauge").ChangePercentGauge(GetParam().percent);

    EXPECT_EQ(object("boxGauge").size(), (Point{GetParam().width, 270}));
    EXPECT_EQ(object("txtPct").value(), GetParam().text);
    gauge.HideGauge();
}

INSTANTIATE_TEST_SUITE_P(Percents, GaugeSteps,
                         ::testing::Values(GaugeCase{0, 0, " 0% "}, GaugeCase{0.5, 0, " 0% "},
                                           GaugeCase{100.0 / 3, 1227, "33% "},
                                           GaugeCase{50, 1860, "50% "},
                                           GaugeCase{100, 3720, "100%"}),
                         [](const ::testing::TestParamInfo<GaugeCase>& p) {
                             // A stream shortens the number to six digits, so 100.0 / 3 gives
                             // "33.3333". The point is not allowed in a test name, which makes it
                             // "Percent33_3333".
                             std::ostringstream percent;
                             percent << p.param.percent;
                             std::string name = "Percent" + percent.str();
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(ExportFixture, BlinkerAlternatesTheLampsAndStopsAtRestFromEitherPhase) {
    openForm();
    auto& blinker = form().get<tool::Blinker>("boxBlinker");
    Object& left = object("bmpLeftRed");
    Object& right = object("bmpRightRed");
    // The pair is left lamp, right lamp; at rest it is false, true.
    auto lit = [&] {
        return std::pair{left.visible(), right.visible()};
    };
    const auto leftLit = std::pair{true, false};
    const auto rightLit = std::pair{false, true};
    EXPECT_EQ(lit(), rightLit);

    // The word is accepted in any of these spellings. Each round begins at rest, as the one before
    // ended with a stop.
    for (const char* start : {"start", "START", "Start"}) {
        blinker.Blink(start);
        EXPECT_TRUE(blinker.hasTimer()) << start;
        TimerEvent tick;
        // The timer event is called directly, so a phase changes without moving the clock. The
        // first tick lights the left lamp, the second the right one.
        blinker.timer(tick);
        EXPECT_EQ(lit(), leftLit);
        blinker.timer(tick);
        EXPECT_EQ(lit(), rightLit);
        blinker.timer(tick);
        EXPECT_EQ(lit(), leftLit);
        blinker.Blink("stop"); // from the left phase
        EXPECT_FALSE(blinker.hasTimer());
        EXPECT_EQ(lit(), rightLit);
    }
    blinker.Blink("start");
    TimerEvent tick;
    blinker.timer(tick);
    // Two ticks end in the right phase, which looks like rest, so stopping must not swap the lamps
    // once more.
    blinker.timer(tick);
    blinker.Blink("stop"); // from the right phase
    EXPECT_EQ(lit(), rightLit);
    // A word other than the start word stops the blinking, even an empty or unknown one.
    for (const char* stop : {"stop", "", "whatever"}) {
        blinker.Blink("start");
        blinker.Blink(stop);
        EXPECT_FALSE(blinker.hasTimer()) << stop;
        EXPECT_EQ(lit(), rightLit);
    }
}

// --- The look ----------------------------------------------------------------------------

// Saves build/screenshots/export-form.png and its progress box, for a person to look at.
TEST_F(ExportFixture, ScreenshotsOfTheMainPageAndTheProgressBox) {
    openForm();
    const char* build = std::getenv("DDEXPORT_BUILD_DIR");
    // Without the variable the folder is made below the current directory.
    const QString dir = QString::fromUtf8(build ? build : ".") + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(dir));
    // Lets pending events run, so the window has been laid out and painted before it is grabbed.
    QTest::qWait(50);
    ASSERT_TRUE(host->window().grab().save(dir + "/export-form.png", "PNG"));
    EXPECT_EQ(form().currentPageNumber(), tool::MainPage);

    auto& gauge = form().get<tool::PercentGauge>("boxPercentGauge");
    gauge.ShowGauge();
    object("txtPleaseWait").setValue("Sending data to WinWord");
    form().get<tool::PctGauge>("boxPctGauge").ChangePercentGauge(40);
    QTest::qWait(50);
    ASSERT_TRUE(host->window().grab().save(dir + "/progress-box.png", "PNG"));
    gauge.HideGauge();
}

} // namespace
} // namespace export_tests
