// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The read-back check of a saved document, on files written by winword's own writer.

#include "app/SavedTable.h"

#include "winword/DocxWriter.h"
#include "winword/WordProcessor.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// A document holding `text` (paragraphs ended by carriage returns) and, when `columns` is
// given, one table made of all of it.
std::string writeDocument(const QTemporaryDir& folder, const std::string& text, int columns) {
    winword::WordProcessor processor(folder.path().toStdString());
    EXPECT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
    // The text goes between the quotes as it is, so it must not hold a quote itself; rowsOf makes
    // only letters, digits, spaces, tabs and carriage returns.
    EXPECT_TRUE(processor.execute(1, "[Insert \"" + text + "\"]").accepted);
    if (columns > 0) {
        // Extends the selection from the end of the inserted text back to the start, so that the
        // table command takes in every paragraph.
        EXPECT_TRUE(processor.execute(1, "[StartOfDocument 1]").accepted);
        EXPECT_TRUE(
            processor.execute(1, "[TableInsertTable .NumColumns = " + std::to_string(columns) + "]")
                .accepted);
    }
    const std::string path = folder.filePath("saved.docx").toStdString();
    std::string error;
    EXPECT_TRUE(winword::writeDocx(processor.activeDocument()->content(), path, &error)) << error;
    return path;
}

// A heading row and then one row per record, each with two cells split by a tab: rowsOf(3) gives 4
// rows.
std::string rowsOf(int records) {
    std::string text = "NAME\tCITY\r";
    for (int i = 1; i <= records; ++i) {
        text += "name " + std::to_string(i) + "\tcity\r";
    }
    return text;
}

// recordsSaved leaves out the heading row while rowsExpected counts it, so a whole table of 3
// records expects 4 rows.
struct CheckCase {
    const char* name;
    int recordsSaved;
    int columnsSaved; // 0: no table at all
    std::int64_t rowsExpected;
    int cellsExpected;
    // Otherwise a part of the message, which must also name the file's path.
    const char* problem; // "" when the check passes
};

// In rowMissing, 2 records make 3 rows where 4 are expected, so row 4 is reported. In
// rowNeverSent, 3 records make 4 rows where 3 are expected, so row 4 is one too many.
const CheckCase checkCases[] = {
    {"whole", 3, 2, 4, 2, ""},
    {"manyChunks", 20000, 2, 20001, 2, ""}, // the document part streams in many pieces
    {"emptyTable", 0, 2, 1, 2, ""},
    {"rowMissing", 2, 2, 4, 2, "it ends after row 3 of 4, so row 4 is missing"},
    {"rowNeverSent", 3, 2, 3, 2, "it has more than 3 rows: row 4 was never sent"},
    {"cellsDiffer", 3, 2, 4, 3, "row 1 has 2 cells, not 3"},
    {"noTable", 3, 0, 4, 2, "holds no table"},
};

class SavedTableCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SavedTableCheck, NamesTheFirstRowThatDiffers) {
    const CheckCase& check = GetParam();
    QTemporaryDir folder;
    const std::string path = writeDocument(folder, rowsOf(check.recordsSaved), check.columnsSaved);
    const std::string problem = app::checkSavedTable(path, check.rowsExpected, check.cellsExpected);
    if (std::string(check.problem).empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(check.problem), std::string::npos) << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
    }
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SavedTableCheck, ::testing::ValuesIn(checkCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A package whose document part is the markup given, as another program might have saved it.
std::string writePackage(const QTemporaryDir& folder, const std::string& markup) {
    const std::string path = folder.filePath("other.docx").toStdString();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    // The last argument, 0, leaves the memory with the caller. libzip does not copy it, so markup
    // has to live until zip_close has read it.
    zip_source_t* part = zip_source_buffer(archive, markup.data(), markup.size(), 0);
    EXPECT_GE(zip_file_add(archive, "word/document.xml", part, 0), 0);
    // The archive is written to disk only here; adding the part merely queues it.
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

const std::string kOpening =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<x:body>";

TEST(SavedTableCheck, TheTableIsFoundByItsNamespaceWhateverItsPrefix) {
    QTemporaryDir folder;
    const std::string path = writePackage(
        folder, kOpening + "<x:tbl><x:tr><x:tc><x:p/></x:tc></x:tr>"
                           "<x:tr><x:tc><x:p/></x:tc></x:tr></x:tbl></x:body></x:document>");
    // The same file is checked twice: its two rows of one cell pass, and then expecting 2 cells
    // fails at row 1.
    EXPECT_EQ(app::checkSavedTable(path, 2, 1), "");
    EXPECT_NE(app::checkSavedTable(path, 2, 2).find("row 1 has 1 cells, not 2"), std::string::npos);
}

// The row is closed while its cell is still open, which makes the XML ill-formed, though the zip
// package around it is sound.
TEST(SavedTableCheck, BrokenMarkupCannotBeReadBackAndSaysWhere) {
    QTemporaryDir folder;
    const std::string path =
        writePackage(folder, kOpening + "<x:tbl><x:tr><x:tc></x:tr></x:tbl></x:body></x:document>");
    const std::string problem = app::checkSavedTable(path, 1, 1);
    EXPECT_NE(problem.find("cannot be read back"), std::string::npos) << problem;
    EXPECT_NE(problem.find("at line 1"), std::string::npos) << problem;
}

TEST(SavedTableCheck, AFileCutShortCannotBeReadBack) {
    QTemporaryDir folder;
    const std::string path = writeDocument(folder, rowsOf(2000), 2);
    QFile file(QString::fromStdString(path));
    // A zip file keeps its central directory at the end, so cutting off the second half takes away
    // the list of parts.
    ASSERT_TRUE(file.resize(file.size() / 2));
    const std::string problem = app::checkSavedTable(path, 2001, 2);
    EXPECT_NE(problem.find("cannot be read back"), std::string::npos) << problem;
}

} // namespace
