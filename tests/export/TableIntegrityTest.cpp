// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the table gives the export is what the document gets, or the user is told: values the
// table cannot give whole, and records that cannot be read.

#include "ExportFixture.h"
#include "host/data/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace export_tests {
namespace {

using testing_support::readTableWithPandoc;
using Rows = std::vector<std::vector<std::string>>;

// One table format to run a test with; `name` also picks the writer in the test body and becomes
// the suffix of the test's name.
struct Format {
    const char* name;
    const char* file;
    const char* text; // the type name of its text fields
};

class LostValue : public ExportFixture, public ::testing::WithParamInterface<Format> {};

// A value too large for the reader costs only its own cell: the export still finishes and saves
// the document, and one box tells the user how many records were hit.
TEST_P(LostValue, AMemoOverTheBoundIsReportedAndTheOtherRecordsStayWhole) {
    // Lowers the bound for this test's scope, so a memo of 5000 bytes is already too long while
    // the two short ones fit. The 1024 comes back in the expected message, so the two must change
    // together.
    const host::data::ScopedMemoSizeLimit limit(1024);
    const std::string longMemo(5000, 'm');
    const Format format = GetParam();
    const std::vector<fixtures::Column> columns{{"NAME", format.text, 10}, {"NOTE", "MEMO", 10}};
    const std::vector<fixtures::Row> rows{
        {"a", "short note"}, {"b", longMemo}, {"c", "line one\nline two"}};
    if (std::string(format.name) == "paradox") {
        tables.paradox(format.file, columns, rows);
    } else {
        tables.dbase(format.file, columns, rows);
    }
    ASSERT_TRUE(startWinword());
    openForm();
    // The name has no extension, and only the current format's file has been written, so the same
    // call serves both formats.
    setTable("MEMOS");
    selectFields({"NAME", "NOTE"});

    pushExport();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    EXPECT_EQ(boxes.shown[0].text,
              "1 of the 3 records lost a value that the table could not give whole (a memo or "
              "blob over 1024 bytes, or one its file does not hold); those cells are empty.");
    ASSERT_TRUE(winword->waitForSavedFile("Document1.docx"));
    const auto table = readTableWithPandoc(winword->savedFile("Document1.docx"));
    ASSERT_TRUE(table.error.empty()) << table.error;
    // Record b keeps its name and has an empty note, and the line break in c survives, so the loss
    // did not shift or drop any neighbouring cell.
    EXPECT_EQ(
        table.rows,
        (Rows{{"NAME", "NOTE"}, {"a", "short note"}, {"b", ""}, {"c", "line one\nline two"}}));
}

INSTANTIATE_TEST_SUITE_P(Formats, LostValue,
                         ::testing::Values(Format{"paradox", "MEMOS.DB", "ALPHA"},
                                           Format{"dbase", "MEMOS.DBF", "CHARACTER"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The test cuts the table file to a third of its size once the records start to go: the
// records read are kept as an incomplete document, never as a table that looks whole.
class ChangedTable : public ExportFixture, public ::testing::WithParamInterface<Format> {};

// Follows a table that shrinks while it is being read, and checks that the message, the kept
// document and the empty save folder agree on what was lost.
TEST_P(ChangedTable, ATableCutShortDuringTheExportIsKeptAsAnIncompleteDocumentAndReported) {
    const Format format = GetParam();
    // The number is also written out in the sscanf pattern and in the expected message below, so a
    // change here must be made there too.
    const int records = 3000;
    const std::vector<fixtures::Column> columns{{"NAME", format.text, 20}};
    std::vector<fixtures::Row> rows;
    for (int i = 1; i <= records; ++i) {
        rows.push_back({"name " + std::to_string(i)});
    }
    const std::string file = format.file;
    if (std::string(format.name) == "paradox") {
        tables.paradox(file, columns, rows);
    } else {
        tables.dbase(file, columns, rows);
    }
    ASSERT_TRUE(startWinword());
    openForm();
    setTable("CUT");
    selectFields({"NAME"});
    // Set before the push, so the cut falls inside the export, when this progress text appears.
    // Cutting the file earlier would test opening a damaged table instead.
    progressText().onValue = [&](const std::string& value) {
        if (value == "Sending data to WinWord") {
            QFile table(QString::fromStdString(tables.file(file)));
            ASSERT_TRUE(table.resize(table.size() / 3));
        }
    };

    pushExport();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    int unread = 0;
    // How many records survive the cut depends on the format's file layout, so the count is taken
    // from the message. The bounds below then require that some records were lost and some were
    // read.
    ASSERT_EQ(std::sscanf(boxes.shown[0].text.c_str(), "%d of the 3000 records", &unread), 1)
        << boxes.shown[0].text;
    EXPECT_GT(unread, 0);
    EXPECT_LT(unread, records);
    const QString kept = winword->fallbackFolder() + "/Document1 (incomplete).docx";
    EXPECT_EQ(boxes.shown[0].text,
              std::to_string(unread) +
                  " of the 3000 records could not be read; the table changed or is damaged.\n"
                  "WinWord keeps the records read as an incomplete document: " +
                  kept.toStdString() + ".");
    // WinWord is stopped before its folders are inspected. The save folder must hold no .docx,
    // since the partial document belongs in the fallback folder only.
    ASSERT_TRUE(winword->stop());
    EXPECT_TRUE(QDir(winword->saveFolder()).entryList({"*.docx"}, QDir::Files).isEmpty());
    std::string error;
    const auto paragraphs = testing_support::readParagraphsWithPandoc(kept, &error);
    ASSERT_TRUE(error.empty()) << error;
    // The kept document is read as paragraphs: the header, then one for each record read. If 2000
    // were unread, there would be 1001 paragraphs, ending in "name 1000", so the records kept are
    // the first ones, without a gap at the end.
    ASSERT_EQ(paragraphs.size(), static_cast<std::size_t>(1 + records - unread));
    EXPECT_EQ(paragraphs.front(), "NAME");
    EXPECT_EQ(paragraphs.back(), "name " + std::to_string(records - unread));
}

// Each format gets its own file name, whose base must stay CUT to match setTable above.
INSTANTIATE_TEST_SUITE_P(Formats, ChangedTable,
                         ::testing::Values(Format{"paradox", "CUT.DB", "ALPHA"},
                                           Format{"dbase", "CUT.DBF", "CHARACTER"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace export_tests
