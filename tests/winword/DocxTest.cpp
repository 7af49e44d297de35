// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DocumentSaver.h"
#include "winword/RunningWinword.h"
#include "winword/SchemaOrder.h"
#include "winword/WordProcessor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <zip.h>

namespace winword {
namespace {

using testing_support::readParagraphsWithPandoc;
using testing_support::readTableWithPandoc;
using Rows = std::vector<std::vector<std::string>>;

// One entry of a zip archive as its headers describe it: the ids of the extra fields in its
// central directory header and in its local header.
struct ZipEntryHeaders {
    std::string name;
    // A repeated id appears once for each record, in file order, so a test can count occurrences.
    std::vector<std::uint16_t> centralExtraIds;
    std::vector<std::uint16_t> localExtraIds;
};

// The zip format's id for the extra field that carries 64-bit sizes and offsets. It may stand in
// either header, which is why both lists are kept.
constexpr std::uint16_t kZip64ExtraFieldId = 0x0001;

// Reads just enough of the zip structure: the end record, then each central directory header
// and the local header it points at. Fails with a reason on anything out of bounds.
class ZipHeaderReader {
public:
    explicit ZipHeaderReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // Walks the central directory from the offset in the end record and follows each header to its
    // local one. On a failure `error` is set and the list is empty, even if earlier entries were
    // read well, so a caller that checks the number of entries notices it.
    std::vector<ZipEntryHeaders> entries(std::string* error) {
        constexpr std::size_t kEndRecordSize = 22;
        // Searched from the back because the end record follows all entries, and the same four
        // bytes could also turn up inside packed data before it. The length 4 is given explicitly
        // for a signature of raw bytes.
        const qsizetype end = bytes_.lastIndexOf(QByteArray("PK\x05\x06", 4));
        if (end < 0 || !has(static_cast<std::size_t>(end), kEndRecordSize)) {
            *error = "no end of central directory record";
            return {};
        }
        const auto endRecord = static_cast<std::size_t>(end);
        // The end record holds the number of entries at byte 10 and the offset of the first
        // central directory header at byte 16.
        const std::uint16_t count = u16(endRecord + 10);
        std::size_t central = u32(endRecord + 16);
        std::vector<ZipEntryHeaders> result;
        for (std::uint16_t index = 0; index < count; ++index) {
            constexpr std::size_t kCentralSize = 46, kLocalSize = 30;
            // The bounds check comes first: u32() does not check, and `||` skips it when the
            // header would not fit.
            if (!has(central, kCentralSize) || u32(central) != 0x02014b50) {
                *error = "broken central directory header " + std::to_string(index);
                return {};
            }
            // A central header is 46 fixed bytes followed by name, extra fields and comment, whose
            // lengths stand at bytes 28, 30 and 32. Byte 42 holds the offset of the local header.
            const std::size_t nameSize = u16(central + 28), extraSize = u16(central + 30),
                              commentSize = u16(central + 32);
            const std::size_t local = u32(central + 42);
            // Each test makes the next one possible: the fixed part of the local header must be
            // inside the file before its signature and its two lengths are read, and only then can
            // those lengths be checked.
            if (!has(central + kCentralSize, nameSize + extraSize + commentSize) ||
                !has(local, kLocalSize) || u32(local) != 0x04034b50 ||
                !has(local + kLocalSize, std::size_t{u16(local + 26)} + u16(local + 28))) {
                *error = "broken headers of entry " + std::to_string(index);
                return {};
            }
            ZipEntryHeaders entry;
            entry.name = bytes_
                             .mid(static_cast<qsizetype>(central + kCentralSize),
                                  static_cast<qsizetype>(nameSize))
                             .toStdString();
            entry.centralExtraIds = extraIds(central + kCentralSize + nameSize, extraSize);
            // The local header has its own name and extra lengths, at bytes 26 and 28. They are
            // used instead of the central ones because the two headers may carry different extra
            // fields.
            entry.localExtraIds = extraIds(local + kLocalSize + u16(local + 26), u16(local + 28));
            result.push_back(std::move(entry));
            // On to the next header, which follows directly. An entry named "[Content_Types].xml"
            // with no extra field and no comment moves the offset by 46 + 19 = 65 bytes.
            central += kCentralSize + nameSize + extraSize + commentSize;
        }
        return result;
    }

private:
    // Compares with what is left after `offset` instead of adding, so that a huge value from the
    // file cannot wrap around. With 100 bytes, offset 90 and size 22, 22 is more than the 10 left
    // and the answer is false.
    bool has(std::size_t offset, std::size_t size) const {
        return offset <= static_cast<std::size_t>(bytes_.size()) &&
               size <= static_cast<std::size_t>(bytes_.size()) - offset;
    }
    // The cast to an unsigned type keeps a byte such as 0xFF at 255; as a signed char it would
    // spread its sign bit over the value that u16() puts together.
    std::uint8_t byte(std::size_t offset) const {
        return static_cast<std::uint8_t>(bytes_[static_cast<qsizetype>(offset)]);
    }
    // Low byte first, as zip stores its numbers. There is no bounds check here or in u32(): the
    // caller must have asked has() about the range.
    std::uint16_t u16(std::size_t offset) const {
        return static_cast<std::uint16_t>(byte(offset) | byte(offset + 1) << 8);
    }
    // Low half first: the bytes 50 4B 01 02 give 0x4B50 and 0x0201, together the 0x02014b50 that
    // entries() looks for. The upper half is widened before the shift so that it stays unsigned.
    std::uint32_t u32(std::size_t offset) const {
        return u16(offset) | static_cast<std::uint32_t>(u16(offset + 2)) << 16;
    }
    // Extra fields are (id, size, data) records, little-endian.
    std::vector<std::uint16_t> extraIds(std::size_t offset, std::size_t size) const {
        std::vector<std::uint16_t> ids;
        const std::size_t end = offset + size;
        // Goes on only while a whole four-byte record head fits, so trailing scraps are ignored. A
        // record with 5 bytes of data moves the offset by 9. One that claims more data than there
        // is pushes the offset past `end`, which ends the loop before anything is read there.
        while (offset + 4 <= end) {
            ids.push_back(u16(offset));
            offset += 4 + u16(offset + 2);
        }
        return ids;
    }

    QByteArray bytes_;
};

// Each test gets a new temporary folder and a new processor. The usual path is buildTable(),
// save(), then a look at the file through an outside reader or through entry().
class DocxTest : public ::testing::Test {
protected:
    // Builds a document the way the export does: lines, select all, table.
    void buildTable(const std::vector<std::string>& lines, int columns) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and usually reports a second failure.
        ASSERT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
        for (const auto& line : lines) {
            // The line goes between the quotes unescaped, so the texts used here hold no double
            // quote.
            ASSERT_TRUE(processor.execute(1, "[Insert \"" + line + "\"]").accepted);
        }
        // The insertion point is behind the last line now; the argument 1 extends the selection
        // from there back to the start, so the table command converts all the lines.
        ASSERT_TRUE(processor.execute(1, "[StartOfDocument 1]").accepted);
        ASSERT_TRUE(processor
                        .execute(1, "[TableInsertTable .ConvertFrom = 1, .NumColumns = " +
                                        std::to_string(columns) + ", .InitialColWidth = \"Auto\"]")
                        .accepted);
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a
    // failed save the test goes on with whatever path the result holds.
    QString save() {
        const SaveResult result = saveUnderFreeName(processor.activeDocument()->content(),
                                                    folder.path().toStdString(), "Document1");
        EXPECT_TRUE(result.ok) << result.error;
        return QString::fromStdString(result.path);
    }
    // Unpacks one part by its name. An archive that does not open and a name that is not in it
    // both give empty bytes, so callers test for emptiness before they look at the content.
    static QByteArray entry(const QString& docx, const char* name) {
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(docx).constData(), ZIP_RDONLY, &error);
        if (archive == nullptr) {
            return {};
        }
        QByteArray data;
        zip_stat_t stat;
        if (zip_stat(archive, name, 0, &stat) == 0) {
            zip_file_t* file = zip_fopen(archive, name, 0);
            // The size from zip_stat() is the unpacked one, so the buffer takes the whole part in
            // one read.
            data.resize(static_cast<qsizetype>(stat.size));
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
        zip_close(archive);
        return data;
    }

    // Declared before the processor because members are initialized in this order and the
    // processor's initializer takes the folder's path.
    QTemporaryDir folder;
    WordProcessor processor{folder.path().toStdString()};
};

TEST_F(DocxTest, PandocReadsTheHeadingRowAndEveryRecord) {
    // A tab ends a cell and a carriage return ends a row. The first line is the one that must come
    // back as the heading row.
    std::vector<std::string> lines = {"Name\tCity\tNote\r"};
    Rows expected = {{"Name", "City", "Note"}};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        // The umlaut is two bytes of UTF-8, and & and < mean something in XML, so each record
        // shows that both encoding and escaping survive the way to pandoc.
        lines.push_back("Smith" + n + "\tZ\xC3\xBCrich & <" + n + ">\tx" + n + "\r");
        expected.push_back({"Smith" + n, "Z\xC3\xBCrich & <" + n + ">", "x" + n});
    }
    buildTable(lines, 3);
    const auto table = readTableWithPandoc(save());
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(table.headingRows, 1);
    EXPECT_EQ(table.rows, expected);
}

TEST_F(DocxTest, ShortRowsGetEmptyCellsAndLineBreaksStayLineBreaks) {
    // "Smith" has one cell for two columns and the lone carriage return has none, yet both must
    // give full rows. The line feed and the vertical tab both become a break inside the cell,
    // which reads back as a line feed.
    buildTable({"Name\tCity\r", "Smith\r", "\tRome\r", "two\nlines\tend\vof it\r", "\r"}, 2);
    const auto table = readTableWithPandoc(save());
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(table.rows, (Rows{{"Name", "City"},
                                {"Smith", ""},
                                {"", "Rome"},
                                {"two\nlines", "end\nof it"},
                                {"", ""}}));
}

// The string literals are cut after an escape where the next letter could be read as another hex
// digit, as the b after \x01 would be.
TEST_F(DocxTest, CharactersXmlCannotHoldAreReplacedVisibly) {
    // A control character, a stray byte that is not UTF-8, and a non-character.
    buildTable({"H\r", std::string("a\x01") + "b\x1F" + "c\r",
                "bad\xFF"
                "byte\r",
                "nc\xEF\xBF\xBF"
                "x\r"},
               1);
    const QString docx = save();
    const auto table = readTableWithPandoc(docx);
    ASSERT_TRUE(table.error.empty()) << table.error;
    // A control character becomes its picture in the block at U+2400: 0x01 gives U+2401 and 0x1F
    // gives U+241F. The stray byte 0xFF and the non-character U+FFFF each become U+FFFD, the
    // replacement character.
    EXPECT_EQ(table.rows, (Rows{{"H"},
                                {"a\xE2\x90\x81"
                                 "b\xE2\x90\x9F"
                                 "c"},
                                {"bad\xEF\xBF\xBD"
                                 "byte"},
                                {"nc\xEF\xBF\xBD"
                                 "x"}}));
    // The part itself is well-formed XML 1.0 and valid UTF-8.
    const QByteArray xml = entry(docx, "word/document.xml");
    ASSERT_FALSE(xml.isEmpty());
    QXmlStreamReader reader(xml);
    // atEnd() also turns true at the first error, so the loop ends for broken XML too and
    // hasError() tells the two apart.
    while (!reader.atEnd()) {
        reader.readNext();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(xml.contains("<w:tblHeader/>"));
}

TEST_F(DocxTest, ACellIsOneTextUnlessItsBlanksCharactersOrBreaksNeedMore) {
    // Each cell's markup after its properties, row by row; the second column's last cell keeps
    // its tab.
    struct Case {
        std::string cell;
        std::string markup;
    };
    // One blank between words needs nothing, but a leading, trailing or doubled blank needs
    // xml:space="preserve" to be kept by readers. A tab or a break splits the text into several
    // <w:t> elements of the same run.
    const std::vector<Case> cases = {
        {"plain text", "<w:p><w:r><w:t>plain text</w:t></w:r></w:p>"},
        {" lead", R"(<w:p><w:r><w:t xml:space="preserve"> lead</w:t></w:r></w:p>)"},
        {"trail ", R"(<w:p><w:r><w:t xml:space="preserve">trail </w:t></w:r></w:p>)"},
        {"two  blanks", R"(<w:p><w:r><w:t xml:space="preserve">two  blanks</w:t></w:r></w:p>)"},
        {"a&b<c>", "<w:p><w:r><w:t>a&amp;b&lt;c&gt;</w:t></w:r></w:p>"},
        {"caf\xC3\xA9", "<w:p><w:r><w:t>caf\xC3\xA9</w:t></w:r></w:p>"},
        {"line\nbreak", "<w:p><w:r><w:t>line</w:t><w:br/><w:t>break</w:t></w:r></w:p>"},
        {"", "<w:p/>"},
        {"x\ty", "<w:p><w:r><w:t>x</w:t><w:tab/><w:t>y</w:t></w:r></w:p>"},
    };
    std::vector<std::string> lines;
    std::vector<std::string> expected;
    // Each row pairs a case with the next one, so nine cases make eight rows and the middle ones
    // are tried in both columns. The last case stands only in the second column: in the first, its
    // tab would split it into two cells.
    for (std::size_t i = 0; i + 1 < cases.size(); ++i) {
        lines.push_back(cases[i].cell + "\t" + cases[i + 1].cell + "\r");
        expected.push_back(cases[i].markup);
        expected.push_back(cases[i + 1].markup);
    }
    buildTable(lines, 2);
    const std::string xml = entry(save(), "word/document.xml").toStdString();
    std::vector<std::string> cells;
    const std::string start = "</w:tcPr>";
    // A cell's content runs from the end of its properties to the next "</w:tc>". The closing
    // bracket in that text keeps it from matching "</w:tcPr>", and moving `at` past the marker
    // lets the next search find the next cell.
    for (std::size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at)) {
        at += start.size();
        cells.push_back(xml.substr(at, xml.find("</w:tc>", at) - at));
    }
    EXPECT_EQ(cells, expected);
}

TEST_F(DocxTest, TextOutsideTheTableKeepsTabsAndLineBreaks) {
    ASSERT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
    // The carriage return starts a new paragraph while the line feed stays inside one. The second
    // paragraph has no end mark of its own and must still come out.
    ASSERT_TRUE(processor.execute(1, "[Insert \"one\ttwo\rthree\nfour\"]").accepted);
    std::string error;
    const auto paragraphs = readParagraphsWithPandoc(save(), &error);
    ASSERT_TRUE(error.empty()) << error;
    // pandoc reads a tab as a space.
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"one two", "three\nfour"}));
}

TEST_F(DocxTest, PackageHasNoZip64RecordsAndNoTemporaryFilesAreLeft) {
    buildTable({"a\tb\r", "1\t2\r"}, 2);
    const QString docx = save();
    QFile file(docx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(QByteArray("PK\x06\x06", 4))); // zip64 end record
    EXPECT_FALSE(bytes.contains(QByteArray("PK\x06\x07", 4))); // zip64 locator
    std::string error;
    const auto entries = ZipHeaderReader(bytes).entries(&error);
    // Nine is the number of parts in the package, the same ones that the schema order test lists,
    // so a new part changes both places. A failed header walk gives zero entries and prints its
    // reason here.
    ASSERT_EQ(entries.size(), 9u) << error;
    for (const ZipEntryHeaders& headers : entries) {
        EXPECT_EQ(std::count(headers.centralExtraIds.begin(), headers.centralExtraIds.end(),
                             kZip64ExtraFieldId),
                  0)
            << headers.name << ": zip64 field in its central directory header";
        EXPECT_EQ(std::count(headers.localExtraIds.begin(), headers.localExtraIds.end(),
                             kZip64ExtraFieldId),
                  0)
            << headers.name << ": zip64 field in its local header";
    }
    EXPECT_FALSE(entry(docx, "[Content_Types].xml").isEmpty());
    EXPECT_FALSE(entry(docx, "_rels/.rels").isEmpty());
    // Hidden files are listed too, so that a leftover temporary file whose name starts with a dot
    // would also fail the comparison.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Document1.docx"});
}

TEST_F(DocxTest, SavingNeverReplacesAFile) {
    QFile existing(folder.filePath("Document1.docx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    buildTable({"a\r"}, 1);
    // With Document1.docx taken, the free name is the same one with a number, starting at 2.
    EXPECT_EQ(save(), folder.filePath("Document1 (2).docx"));
    // saveAs() is given an exact path and has no other name to fall back on, so it has to refuse
    // when the file exists.
    const SaveResult refused = saveAs(processor.activeDocument()->content(),
                                      folder.filePath("Document1.docx").toStdString());
    EXPECT_FALSE(refused.ok);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "mine");
}

TEST_F(DocxTest, AFailedSaveSaysWhy) {
    buildTable({"a\r"}, 1);
    const SaveResult result =
        saveUnderFreeName(processor.activeDocument()->content(),
                          folder.filePath("missing").toStdString(), "Document1");
    EXPECT_FALSE(result.ok);
    // The message has to contain "missing", the name of the folder that does not exist, so that a
    // user can see which path failed.
    EXPECT_NE(result.error.find("missing"), std::string::npos) << result.error;
}

// Word refuses a part whose elements stand out of the order that the schemas give; LibreOffice
// and pandoc forgive it, so the order is checked here, part by part.
TEST_F(DocxTest, EveryPartIsWellFormedAndInTheSchemasOrder) {
    ASSERT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
    ASSERT_TRUE(processor.execute(1, "[Insert \"before\r\"]").accepted);
    buildTable({"NAME\tNOTE\r", "Smith\ttwo\nlines\r", "Jones\t  spaced\tand tabbed\r"}, 2);
    ASSERT_TRUE(
        processor.execute(1, "[Insert \"after\"][FileSummaryInfo .Title = \"A & <B>\"]").accepted);
    const QString docx = save();
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                             "word/document.xml", "word/styles.xml", "word/settings.xml",
                             "word/fontTable.xml", "docProps/core.xml", "docProps/app.xml"}) {
        const QByteArray xml = entry(docx, part);
        ASSERT_FALSE(xml.isEmpty()) << part;
        // An empty answer means that no fault was found; otherwise the answer describes the fault
        // and is printed with the part's name.
        EXPECT_EQ(testing_support::checkSchemaOrder(xml), "") << part;
    }
}

TEST(SchemaOrder, FindsWhatWordWouldRefuse) {
    // Each snippet needs this declaration, since an undeclared w: prefix would itself make the XML
    // ill-formed and hide the fault under test.
    const char* w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    struct Case {
        std::string xml;
        const char* fault;
    };
    for (const Case& c : {
             Case{"<w:styles " + std::string(w) +
                      "><w:style><w:rPr/><w:name/></w:style></w:styles>",
                  "<name> comes too late in <style>"},
             Case{"<w:document " + std::string(w) +
                      "><w:body><w:sectPr/><w:p/></w:body></w:document>",
                  "<p> comes too late in <body>"},
             Case{"<w:settings " + std::string(w) + "><w:zoom/><w:zoom/></w:settings>",
                  "<zoom> comes twice"},
             Case{"<w:fonts " + std::string(w) + "><w:font><w:bogus/></w:font></w:fonts>",
                  "<font> may not hold <bogus>"},
             Case{"<w:fonts " + std::string(w) + "><w:font>", "not well-formed"},
         }) {
        // The fault is looked for as a part of the answer, so the checker may add more words
        // around it.
        EXPECT_NE(testing_support::checkSchemaOrder(QByteArray::fromStdString(c.xml)).find(c.fault),
                  std::string::npos)
            << c.xml;
    }
    // Body content mixes paragraphs and tables in any order before the section properties.
    EXPECT_EQ(testing_support::checkSchemaOrder(QByteArray::fromStdString(
                  "<w:document " + std::string(w) +
                  "><w:body><w:p/><w:tbl><w:tblPr/><w:tblGrid/></w:tbl><w:p/><w:sectPr/></w:body>"
                  "</w:document>")),
              "");
}

// A second outside reader: LibreOffice opens the file and finds the table with its rows.
TEST_F(DocxTest, LibreOfficeOpensTheTable) {
    buildTable({"NAME\tCITY\r", "Zoë\tZürich\r", "Two\nlines\tBern\r"}, 2);
    const auto table = testing_support::readTableWithLibreOffice(save());
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(table.rows, (Rows{{"NAME", "CITY"}, {"Zoë", "Zürich"}, {"Two\nlines", "Bern"}}));
}

} // namespace
} // namespace winword
