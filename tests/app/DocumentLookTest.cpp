// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The saved document as other programs see it: LibreOffice lays it out and reads it as a mail
// merge's data source, python-docx reads its properties, styles, widths and page.

#include "ProgramRun.h"
#include "export/ExportFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using app_tests::ProgramRun;
using app_tests::runDdexport;

// Debian's own interpreter, which has python3-docx and python3-uno.
constexpr const char* kPython = "/usr/bin/python3";

// The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
QString script(const char* name) {
    return QStringLiteral(DDEXPORT_TEST_SCRIPTS) + "/" + name;
}

// A status of -1 stands for a program that did not end normally, so a comparison with 0 covers
// that too.
struct Finished {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Also returns when the program could not be started, with the same message as for one that ran
// too long. The second wait lets the killed process end before its QProcess is destroyed.
Finished run(const QString& program, const QStringList& arguments, int timeoutMs = 180000) {
    QProcess process;
    process.start(program, arguments);
    Finished finished;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        finished.err = program.toUtf8() + " did not finish";
        return finished;
    }
    // After a crash exitCode() means nothing, so the result is set to -1.
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = process.readAllStandardOutput();
    finished.err = process.readAllStandardError();
    return finished;
}

// Output that is not a JSON object gives an empty one. Look-ups then yield 0, false or an empty
// string, and the checks fail without a crash.
QJsonObject json(const Finished& finished) {
    return QJsonDocument::fromJson(finished.out).object();
}

// LibreOffice converts `docx` to PDF in `folder`, with a profile of its own there, since other
// tests run LibreOffice at the same time.
QString convertToPdf(const QString& docx, const QString& folder) {
    const Finished converted = run(
        "soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(folder + "/profile").toString(),
                    "--headless", "--convert-to", "pdf", "--outdir", folder, docx});
    // LibreOffice keeps the base name and changes the extension: `long.docx` becomes `long.pdf` in
    // the same folder.
    const QString pdf = folder + "/" + QFileInfo(docx).completeBaseName() + ".pdf";
    EXPECT_TRUE(QFile::exists(pdf)) << converted.err.toStdString();
    return pdf;
}

// Gives -1 if pdfinfo printed no page count, so a test that only sets an upper limit must also
// check for a positive number.
int pageCount(const QString& pdf) {
    const Finished info = run("pdfinfo", {pdf});
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(info.out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// winword is not started here, unlike in a fixture that does it in SetUp: a test may first set its
// environment. The order is tables, environment, start(), then exportTable().
class DocumentLook : public ::testing::Test {
protected:
    QString work() const { return QString::fromStdString(tables.path()); }
    QString out(const QString& name) const { return folder.filePath(name); }
    // Exports `table` into `file` with a winword started for the run.
    void exportTable(const QString& table, const QString& file) {
        const ProgramRun exported = runDdexport({"export", table, "--work", work(), "--out", file});
        ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    }

    fixtures::TableDir tables;
    QTemporaryDir folder;
    testing_support::RunningWinword winword;
};

// Fifty records of seven fields, long text and a memo among them: with the columns of equal
// width that the document had before, LibreOffice set them on 208 pages.
TEST_F(DocumentLook, LongTextAndAMemoTakeAFractionOfThePagesOfEqualColumns) {
    // The days run from 1 to 28, so each date is valid: record 27 gives 28 and record 28 gives 1.
    // The memo grows by whole sentences until it has at least 2500 characters, far more than any
    // other field of the record.
    std::vector<fixtures::Row> rows;
    for (int i = 1; i <= 50; ++i) {
        const std::string n = std::to_string(i);
        std::string memo;
        while (memo.size() < 2500) {
            memo += "Record " + n + " keeps its notes here, sentence after sentence of them. ";
        }
        rows.push_back({n, "Customer number " + n, "Castelnuovo di Porto",
                        "1990-01-" + std::to_string(1 + i % 28),
                        "Head of purchasing for the northern region and its offices " + n,
                        std::string("Prefers delivery in the morning; invoices by post, never by "
                                    "mail; ask for the warehouse entrance at the back. ") +
                            n,
                        memo});
    }
    tables.paradox("LONG.DB",
                   {{"ID", "ALPHA", 6},
                    {"NAME", "ALPHA", 40},
                    {"CITY", "ALPHA", 30},
                    {"SINCE", "DATE", 0},
                    {"ROLE", "ALPHA", 120},
                    {"REMARK", "ALPHA", 200},
                    {"NOTES", "MEMO", 10}},
                   rows);
    ASSERT_TRUE(winword.start());
    exportTable("LONG", out("long.docx"));

    const int pages = pageCount(convertToPdf(out("long.docx"), folder.path()));
    // pageCount() returns -1 on failure, which the upper limit alone would accept.
    EXPECT_GT(pages, 0);
    EXPECT_LE(pages, 90);
}

TEST_F(DocumentLook, AShortTableFitsThePageWithNoValueWrapped) {
    // The balances differ from record to record, from 1037.50 for the first to 2110.50 for the
    // thirtieth, so a match below ties a name to its own values.
    std::vector<fixtures::Row> rows;
    for (int i = 1; i <= 30; ++i) {
        rows.push_back({"Customer " + std::to_string(i) + " Smith",
                        "1999-12-" + std::to_string(1 + i % 28),
                        std::to_string(1000 + i * 37) + ".50"});
    }
    tables.paradox("SHORT.DB",
                   {{"NAME", "ALPHA", 30}, {"SINCE", "DATE", 0}, {"BALANCE", "ALPHA", 12}}, rows);
    ASSERT_TRUE(winword.start());
    exportTable("SHORT", out("short.docx"));

    const QString pdf = convertToPdf(out("short.docx"), folder.path());
    EXPECT_EQ(pageCount(pdf), 1);
    // Set out as it stands on the page, each record is one line that holds all its values.
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}).out);
    for (int i = 1; i <= 30; ++i) {
        const QString name = "Customer " + QString::number(i) + " Smith";
        // The date is matched as a single word, whatever its format. The blank and `Smith` after
        // the number keep customer 1 from matching customer 11.
        const QRegularExpression line(QRegularExpression::escape(name) + R"(\s+\S+\s+)" +
                                      QString::number(1000 + i * 37) + R"(\.50)");
        EXPECT_TRUE(line.match(text).hasMatch()) << name.toStdString() << "\n"
                                                 << text.toStdString();
    }
    EXPECT_TRUE(text.contains(QRegularExpression(R"(NAME\s+SINCE\s+BALANCE)")))
        << text.toStdString();
}

// The page size is in twentieths of a point, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches,
// and 11906 by 16838 is A4.
struct PaperCase {
    const char* locale;
    int width;
    int height;
};

class DocumentPaper : public DocumentLook, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(DocumentPaper, PythonDocxReadsTitleStyleWidthsAndThePageOfTheLocale) {
    tables.paradox(
        "PEOPLE.DB", {{"ID", "ALPHA", 4}, {"NAME", "ALPHA", 30}, {"ADDRESS", "ALPHA", 200}},
        {{"1", "Anna Müller", "Via del Corso 12, 00186 Roma, a long way from the station"},
         {"2", "Zoë Brontë", "Haworth Parsonage, Church Street, Keighley, West Yorkshire"}});
    // Must come before start(), since a running process no longer takes changes to its
    // environment.
    winword.setEnvironment("LC_PAPER", GetParam().locale);
    ASSERT_TRUE(winword.start());
    exportTable("PEOPLE", out("people.docx"));

    const Finished read = run(kPython, {script("read_docx.py"), out("people.docx")});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    const QJsonObject docx = json(read);
    EXPECT_EQ(docx["title"].toString(), "PEOPLE");
    // No particular author is expected, only that there is one and that the same name stands as
    // the last to change the document.
    EXPECT_FALSE(docx["author"].toString().isEmpty());
    EXPECT_EQ(docx["lastModifiedBy"], docx["author"]);
    EXPECT_FALSE(docx["created"].toString().isEmpty());
    EXPECT_EQ(docx["tableCount"].toInt(), 1);
    EXPECT_EQ(docx["style"].toString(), "Merge List");
    EXPECT_TRUE(docx["headingBold"].toBool());
    EXPECT_TRUE(docx["firstRowLook"].toBool());
    EXPECT_TRUE(docx["headingRepeats"].toBool());
    EXPECT_EQ(docx["pageWidth"].toInt(), GetParam().width);
    EXPECT_EQ(docx["pageHeight"].toInt(), GetParam().height);
    EXPECT_FALSE(docx["landscape"].toBool());

    const QJsonArray columns = docx["columnWidths"].toArray();
    ASSERT_EQ(columns.size(), 3);
    int sum = 0;
    for (const auto width : columns) {
        sum += width.toInt();
    }
    // The columns together must not be wider than the space between the margins.
    EXPECT_LE(sum, docx["textWidth"].toInt());
    EXPECT_LT(columns[0].toInt(), columns[1].toInt()); // the short ID beside a name
    EXPECT_LT(columns[1].toInt(), columns[2].toInt()); // and the name beside an address
    // Every cell of a column carries the column's width.
    for (const auto row : docx["cellWidths"].toArray()) {
        // Compares a whole row of widths at once, so a missing or extra cell fails as well.
        EXPECT_EQ(row.toArray(), columns);
    }
    // The heading and two records. Row 1, cell 1 is therefore the NAME of the first record.
    EXPECT_EQ(docx["rows"].toArray().size(), 3);
    EXPECT_EQ(docx["rows"].toArray()[1].toArray()[1].toString(), "Anna Müller");
}

INSTANTIATE_TEST_SUITE_P(Locales, DocumentPaper,
                         ::testing::Values(PaperCase{"de_DE.UTF-8", 11906, 16838},
                                           PaperCase{"en_US.UTF-8", 12240, 15840}),
                         [](const auto& param) {
                             // Keeps `de_DE` of `de_DE.UTF-8`: a test name may not contain the dot
                             // or the hyphen.
                             return std::string(param.param.locale).substr(0, 5);
                         });

TEST_F(DocumentLook, LibreOfficeReadsTheTableAsAMailMergeDataSource) {
    tables.paradox("PEOPLE.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}},
                   {{"Smith", "Rome"}, {"Jones", "Oslo"}, {"Brontë", "Haworth"}});
    ASSERT_TRUE(winword.start());
    exportTable("PEOPLE", out("people.docx"));

    // The script gets a profile folder inside the test's own temporary folder.
    const Finished read = run(
        kPython, {script("writer_data_source.py"), out("people.docx"), folder.filePath("profile")});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    const QJsonObject sources = json(read);
    // Exactly one table must be offered. The line after takes it without looking at its name,
    // which would not work on an empty object.
    ASSERT_EQ(sources.size(), 1) << read.out.toStdString();
    const QJsonObject table = sources.begin()->toObject();
    EXPECT_EQ(table["columns"].toArray(), (QJsonArray{"NAME", "CITY"}));
    // Three records: the heading gives the names of the columns and is not counted as a row.
    EXPECT_EQ(table["rows"].toInt(), 3);
}

TEST_F(DocumentLook, OutDashWritesTheDocumentToAPipeThatPythonDocxReadsWhole) {
    tables.paradox("PEOPLE.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}},
                   {{"Smith", "Rome"}, {"Jones", "Oslo"}});
    ASSERT_TRUE(winword.start());
    QProcess exporter;
    QProcess reader;
    // Joins the two like a pipe in a shell, and has to be done before they start. The exporter's
    // standard output then no longer reaches this test, only its standard error does.
    exporter.setStandardOutputProcess(&reader);
    reader.start(kPython, {script("read_docx.py"), "-"});
    exporter.start(app_tests::program(), {"export", "PEOPLE", "--work", work(), "--out", "-"});
    // The exporter is waited for first: its end closes the pipe, and the reader can finish only
    // after it has seen the end of its input.
    ASSERT_TRUE(exporter.waitForFinished(60000));
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString err = QString::fromUtf8(exporter.readAllStandardError());
    EXPECT_EQ(exporter.exitCode(), 0) << err.toStdString();
    // The path of the saved document goes to standard error, the document to the pipe.
    EXPECT_TRUE(err.contains(winword.savedFile("Document1.docx"))) << err.toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject docx = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    // The whole table is compared, heading included, so a document cut short in the pipe would not
    // pass.
    EXPECT_EQ(docx["rows"].toArray(),
              (QJsonArray{QJsonArray{"NAME", "CITY"}, QJsonArray{"Smith", "Rome"},
                          QJsonArray{"Jones", "Oslo"}}));
}

} // namespace
