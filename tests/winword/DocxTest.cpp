#include "winword/DocumentSaver.h"
#include "winword/RunningWinword.h"
#include "winword/WordProcessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

namespace winword {
namespace {

using testing_support::readParagraphsWithPandoc;
using testing_support::readTableWithPandoc;
using Rows = std::vector<std::vector<std::string>>;

class DocxTest : public ::testing::Test {
protected:
    // Builds a document the way the export does: lines, select all, table.
    void buildTable(const std::vector<std::string>& lines, int columns) {
        ASSERT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
        for (const auto& line : lines) {
            ASSERT_TRUE(processor.execute(1, "[Insert \"" + line + "\"]").accepted);
        }
        ASSERT_TRUE(processor.execute(1, "[StartOfDocument 1]").accepted);
        ASSERT_TRUE(processor
                        .execute(1, "[TableInsertTable .ConvertFrom = 1, .NumColumns = " +
                                        std::to_string(columns) + ", .InitialColWidth = \"Auto\"]")
                        .accepted);
    }
    QString save() {
        const SaveResult result = saveUnderFreeName(processor.activeDocument()->content(),
                                                    folder.path().toStdString(), "Document1");
        EXPECT_TRUE(result.ok) << result.error;
        return QString::fromStdString(result.path);
    }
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
            data.resize(static_cast<qsizetype>(stat.size));
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
        zip_close(archive);
        return data;
    }

    QTemporaryDir folder;
    WordProcessor processor{folder.path().toStdString()};
};

TEST_F(DocxTest, PandocReadsTheHeadingRowAndEveryRecord) {
    std::vector<std::string> lines = {"Name\tCity\tNote\r"};
    Rows expected = {{"Name", "City", "Note"}};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back("Smith" + n + "\tZ\xC3\xBCrich & <" + n + ">\tx" + n + "\r");
        expected.push_back({"Smith" + n, "Z\xC3\xBCrich & <" + n + ">", "x" + n});
    }
    buildTable(lines, 3);
    const auto table = readTableWithPandoc(save());
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(table.headingRows, 1);
    EXPECT_EQ(table.rows, expected);
}

TEST_F(DocxTest, ShortRowsGetEmptyCellsAndLineFeedsStayLineBreaks) {
    buildTable({"Name\tCity\r", "Smith\r", "\tRome\r", "two\nlines\tend\r", "\r"}, 2);
    const auto table = readTableWithPandoc(save());
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(
        table.rows,
        (Rows{{"Name", "City"}, {"Smith", ""}, {"", "Rome"}, {"two\nlines", "end"}, {"", ""}}));
}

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
    while (!reader.atEnd()) {
        reader.readNext();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(xml.contains("<w:tblHeader/>"));
}

TEST_F(DocxTest, TextOutsideTheTableKeepsTabsAndLineBreaks) {
    ASSERT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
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
    EXPECT_FALSE(entry(docx, "[Content_Types].xml").isEmpty());
    EXPECT_FALSE(entry(docx, "_rels/.rels").isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Document1.docx"});
}

TEST_F(DocxTest, SavingNeverReplacesAFile) {
    QFile existing(folder.filePath("Document1.docx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    buildTable({"a\r"}, 1);
    EXPECT_EQ(save(), folder.filePath("Document1 (2).docx"));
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
    EXPECT_NE(result.error.find("missing"), std::string::npos) << result.error;
}

// A second outside reader: LibreOffice opens the file and finds the table with its rows.
TEST_F(DocxTest, LibreOfficeOpensTheTable) {
    buildTable({"NAME\tCITY\r", "Zoë\tZürich\r", "Two\nlines\tBern\r"}, 2);
    const QString docx = save();
    QTemporaryDir out;
    QProcess soffice;
    soffice.start("soffice", {"-env:UserInstallation=" +
                                  QUrl::fromLocalFile(out.filePath("profile")).toString(),
                              "--headless", "--convert-to", "html", "--outdir", out.path(), docx});
    ASSERT_TRUE(soffice.waitForFinished(120000)) << "LibreOffice did not finish";
    QFile html(out.filePath(QFileInfo(docx).completeBaseName() + ".html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << soffice.readAllStandardError().toStdString();
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_EQ(page.count("<table"), 1);
    EXPECT_EQ(page.count("<tr"), 3);
    EXPECT_TRUE(page.contains("Zürich"));
    EXPECT_TRUE(page.contains("Bern"));
}

} // namespace
} // namespace winword
