// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/RunningWinword.h"

#include "host/dde/Frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Whether a server at `path` answers a window-title query: only once its event loop runs, after
// everything it does at start (a connect alone succeeds as soon as it listens).
bool answers(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // One byte fewer than the field holds is copied at most, so the zero that the initialiser put
    // at the end stays and the path is terminated.
    std::memcpy(
        address.sun_path, bytes.constData(),
        std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), sizeof address.sun_path - 1));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (ok) {
        const std::string query = host::dde::encodeFrame(host::dde::FrameType::WindowTitles);
        pollfd readable{fd, POLLIN, 0};
        char answer = 0;
        // The query must go out whole, and one byte of any answer within a second is enough; what
        // it says is not looked at. The poll keeps a server that listens but does not answer yet
        // from holding up the caller's next try.
        ok = ::write(fd, query.data(), query.size()) == static_cast<ssize_t>(query.size()) &&
             ::poll(&readable, 1, 1000) == 1 && ::read(fd, &answer, 1) == 1;
    }
    ::close(fd);
    return ok;
}

// Declared ahead because blocksText, which comes first, calls it.
std::string inlinesText(const QJsonArray& inlines);

// Paragraphs are joined by a line break, put in only when there is text already: "a" and "b" give
// "a\nb", but an empty first paragraph leaves no trace. Blocks of other kinds, such as lists or
// nested tables, add nothing.
std::string blocksText(const QJsonArray& blocks) {
    std::string text;
    for (const auto& block : blocks) {
        const QJsonObject object = block.toObject();
        const QString type = object["t"].toString();
        if (type == "Plain" || type == "Para") {
            if (!text.empty()) {
                text += "\n";
            }
            text += inlinesText(object["c"].toArray());
        }
    }
    return text;
}

std::string inlinesText(const QJsonArray& inlines) {
    std::string text;
    for (const auto& item : inlines) {
        const QJsonObject object = item.toObject();
        const QString type = object["t"].toString();
        if (type == "Str") {
            text += object["c"].toString().toStdString();
        } else if (type == "Space" || type == "SoftBreak") {
            text += " ";
        } else if (type == "LineBreak") {
            text += "\n";
        } else if (object["c"].isArray()) {
            // Emphasis and the like: their inlines are the last element or the whole content.
            const QJsonArray content = object["c"].toArray();
            // A Span holds [attributes, inlines], so its last element is an array and only that is
            // read. Strong holds the inlines themselves, whose last element is an object, so the
            // whole content is read.
            text += inlinesText(content.last().isArray() ? content.last().toArray() : content);
        }
    }
    return text;
}

// In pandoc's JSON a row is [attributes, cells] and a cell is [attributes, alignment, row span,
// column span, blocks], hence the indexes 1 and 4. The spans are not read: a cell that covers two
// columns gives one entry.
std::vector<std::string> rowCells(const QJsonArray& row) {
    std::vector<std::string> cells;
    for (const auto& cell : row[1].toArray()) {
        cells.push_back(blocksText(cell.toArray()[4].toArray()));
    }
    return cells;
}

// Gives the top-level blocks of the document. `error` is written only on failure, together with an
// empty array, so the caller passes a valid, empty string and can tell a failure from a document
// without blocks.
QJsonArray pandocBlocks(const QString& docxPath, std::string* error) {
    QProcess pandoc;
    pandoc.start("pandoc", {"-f", "docx", "-t", "json", docxPath});
    if (!pandoc.waitForFinished(60000) || pandoc.exitCode() != 0) {
        *error = "pandoc failed: " + pandoc.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(pandoc.readAllStandardOutput(), &parseError);
    if (json.isNull()) {
        *error = "pandoc gave no JSON: " + parseError.errorString().toStdString();
        return {};
    }
    return json.object()["blocks"].toArray();
}

// The rows of the first table of a flat ODF text document.
void readOdfTable(QXmlStreamReader& xml, PandocTable& table) {
    int depth = 0; // of nested tables, so that only the first one counts
    // Points at the text of the open cell, and is null outside of one. It points into the last
    // row, so it is set again whenever a cell is added, as that may move the cells before it.
    std::string* cell = nullptr;
    bool inParagraph = false; // only a paragraph's characters are text; the rest is layout
    while (!xml.atEnd()) {
        xml.readNext();
        // Names are compared with their prefix as it is written, not by namespace, so the document
        // must use the usual prefixes "table" and "text".
        const QStringView name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == u"table:table") {
                if (++depth == 1 && !table.rows.empty()) {
                    return;
                }
            } else if (depth == 1 && name == u"table:table-row") {
                table.rows.emplace_back();
            } else if (depth == 1 && name == u"table:table-cell") {
                table.rows.back().emplace_back();
                cell = &table.rows.back().back();
            } else if (cell != nullptr && name == u"text:line-break") {
                *cell += '\n';
            } else if (cell != nullptr && name == u"text:tab") {
                *cell += '\t';
            } else if (cell != nullptr && name == u"text:s") {
                // ODF writes a run of spaces as one element with a count. Without a count it
                // stands for one space; a count of 3 adds three.
                const QStringView count = xml.attributes().value("text:c");
                cell->append(count.isEmpty() ? 1 : count.toInt(), ' ');
            } else if (cell != nullptr && name == u"text:p") {
                // A further paragraph in the same cell starts on a new line, as blocksText does
                // it, so the texts of the different readers can be compared.
                if (!cell->empty()) {
                    *cell += '\n';
                }
                inParagraph = true;
            }
        } else if (xml.isEndElement()) {
            // The depth goes down at the end of each table: from 2 to 1 reading goes on in the
            // outer table, from 1 to 0 the first table is done. The rest of the document is then
            // left unread.
            if (name == u"table:table" && --depth == 0) {
                return;
            }
            if (name == u"table:table-cell") {
                cell = nullptr;
            }
            if (name == u"text:p") {
                inParagraph = false;
            }
        } else if (xml.isCharacters() && cell != nullptr && inParagraph) {
            *cell += xml.text().toString().toStdString();
        }
    }
}

} // namespace

// The variables are set in the test's own process as well as in winword's, so that both look in
// the same runtime folder. They are not put back: a second object made in the same test points the
// test process at its own folders from then on.
RunningWinword::RunningWinword() {
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()).constData(), 1);
    // A ddexport that the test runs reads back only documents in the save folder it knows.
    ::setenv("WINWORD_SAVE_DIR", QFile::encodeName(save_.path()).constData(), 1);
    process_.setProgram(program());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("XDG_DATA_HOME", data_.path());
    // The copy of the environment was taken after the setenv above, so it holds the variable.
    // winword gets its folder from --save-dir in start() instead.
    environment.remove("WINWORD_SAVE_DIR");
    process_.setProcessEnvironment(environment);
}

// winword is ended first, so that it cannot start another LibreOffice after the search. The
// temporary folders are members and go only after this body, so their paths still serve for the
// search.
RunningWinword::~RunningWinword() {
    if (process_.state() != QProcess::NotRunning) {
        kill();
    }
    // A test that failed half-way leaves no LibreOffice of its own behind, whatever winword did.
    for (const int pid : officeProcesses()) {
        ::kill(pid, SIGKILL);
    }
}

// Looks through /proc for LibreOffice processes whose command line names this object's runtime
// folder. A LibreOffice that the user or another test runs does not name it, and so is not in the
// list that the destructor kills.
std::vector<int> RunningWinword::officeProcesses() const {
    std::vector<int> found;
    const QByteArray folder = QFile::encodeName(runtime_.path());
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        QFile commandLine("/proc/" + entry + "/cmdline");
        // Entries such as "self" are no process numbers, and a process may have ended since the
        // folder was listed; both are passed over.
        if (!number || !commandLine.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray words = commandLine.readAll();
        // The words of a command line are separated by zero bytes, and the program is the first,
        // so a test on the start of the whole is a test on the program.
        if (words.startsWith(QByteArray(DDEXPORT_LIBREOFFICE_PROGRAM) + "/soffice.bin") &&
            words.contains(folder)) {
            found.push_back(pid);
        }
    }
    return found;
}

QString RunningWinword::program() {
    // Tests and programs share one bin/ folder, so winword sits beside the test as well.
    const char* build = std::getenv("DDEXPORT_BUILD_DIR");
    // Without the variable the folder comes from QCoreApplication, so a test must have an
    // application object by then.
    return build != nullptr ? QString::fromLocal8Bit(build) + "/bin/winword"
                            : QCoreApplication::applicationDirPath() + "/winword";
}

void RunningWinword::setEnvironment(const QString& name, const QString& value) {
    // processEnvironment() gives a copy, which must be set again to count. A process takes its
    // environment when it starts, so a call after start() does not reach the running winword.
    QProcessEnvironment environment = process_.processEnvironment();
    environment.insert(name, value);
    process_.setProcessEnvironment(environment);
}

// Returns true only once winword has answered a query, so a test can open a conversation right
// away. The extra arguments come after the default --save-dir, which lets a test name a folder of
// its own, as LeftBehindTest does. When the time runs out the process may still be running; the
// destructor ends it.
bool RunningWinword::start(const QStringList& extraArguments) {
    process_.setArguments(QStringList{"--headless", "--save-dir", save_.path()} + extraArguments);
    process_.start();
    if (!process_.waitForStarted(10000)) {
        stderr_ += "winword did not start: " + process_.program().toUtf8() + ": " +
                   process_.errorString().toUtf8();
        return false;
    }
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (answers(socketPath())) {
            return true;
        }
        // Waiting for its end doubles as the pause between tries.
        if (process_.waitForFinished(5) || process_.state() == QProcess::NotRunning) {
            // What winword wrote before it ended is kept here, so that standardError() still shows
            // it after a failed start. The tests of refused options rely on that.
            stderr_ += "winword ended at once: " + process_.readAllStandardError();
            return false;
        }
    }
    return false;
}

// A winword that has already ended gives false, so a crash before this call does not pass for a
// clean stop. The exit code is not looked at, only that no signal ended the process.
bool RunningWinword::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return false;
    }
    process_.terminate();
    return process_.waitForFinished(30000) && process_.exitStatus() == QProcess::NormalExit;
}

void RunningWinword::kill() {
    process_.kill();
    // Waiting lets QProcess see the end, so that the state is right afterwards and no running
    // process is left to its destructor.
    process_.waitForFinished(10000);
}

// Looks only for the file's name, not at its content. With a timeout of zero the time has run out
// before the first look, and the answer is false even when the file is there.
bool RunningWinword::waitForSavedFile(const QString& name,
                                      std::chrono::milliseconds timeout) const {
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        if (QFile::exists(savedFile(name))) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

QString RunningWinword::standardError() {
    // Reading empties the buffer of QProcess, so the pieces are gathered here and each call
    // returns everything since the start. Only what QProcess has already taken from the pipe is
    // seen: a test without an event loop has to call one of its wait functions first.
    stderr_ += process_.readAllStandardError();
    return QString::fromUtf8(stderr_);
}

bool RunningWinword::standardErrorShows(const QString& text) {
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (standardError().contains(text)) {
            return true;
        }
        // This is the pause between looks, and also what moves new output from the pipe into
        // QProcess.
        process_.waitForReadyRead(100);
    }
    return false;
}

// Reads the first top-level table only. Heading rows come first in `rows` and are counted as well:
// one heading row and two others give three rows and headingRows raised by one.
PandocTable readTableWithPandoc(const QString& docxPath) {
    PandocTable table;
    const QJsonArray blocks = pandocBlocks(docxPath, &table.error);
    for (const auto& block : blocks) {
        const QJsonObject object = block.toObject();
        if (object["t"].toString() != "Table") {
            continue;
        }
        const QJsonArray content = object["c"].toArray();
        // A table's content is [attributes, caption, column specifications, head, bodies, foot],
        // and the head is [attributes, rows].
        for (const auto& row : content[3].toArray()[1].toArray()) {
            table.rows.push_back(rowCells(row.toArray()));
            ++table.headingRows;
        }
        for (const auto& body : content[4].toArray()) {
            // A body is [attributes, number of row heading columns, its own heading rows, rows],
            // so index 3 holds the ordinary rows.
            for (const auto& row : body.toArray()[3].toArray()) {
                table.rows.push_back(rowCells(row.toArray()));
            }
        }
        return table;
    }
    // An error from pandoc itself is kept; this one is for a document that was read but holds no
    // table.
    if (table.error.empty()) {
        table.error = "no table in " + docxPath.toStdString();
    }
    return table;
}

// Converts the document to flat ODF, a single XML file, and reads that. Unlike the pandoc reader
// it does not count heading rows.
PandocTable readTableWithLibreOffice(const QString& docxPath) {
    PandocTable table;
    QTemporaryDir out;
    QProcess soffice;
    // A profile of its own, inside the temporary folder, keeps this run apart from any other
    // LibreOffice, which would otherwise take over the conversion or hold the profile's lock.
    soffice.start(
        "soffice",
        {"-env:UserInstallation=" + QUrl::fromLocalFile(out.filePath("profile")).toString(),
         "--headless", "--convert-to", "fodt", "--outdir", out.path(), docxPath});
    if (!soffice.waitForFinished(120000)) {
        soffice.kill();
        soffice.waitForFinished();
        table.error = "LibreOffice did not finish";
        return table;
    }
    // LibreOffice replaces only the last suffix, and completeBaseName() does the same: "a.b.docx"
    // becomes "a.b.fodt". The exit code is not asked for, since a failed conversion shows in the
    // missing file.
    QFile file(out.filePath(QFileInfo(docxPath).completeBaseName() + ".fodt"));
    if (!file.open(QIODevice::ReadOnly)) {
        table.error = "LibreOffice wrote nothing: " + soffice.readAllStandardError().toStdString();
        return table;
    }
    QXmlStreamReader xml(&file);
    readOdfTable(xml, table);
    if (xml.hasError()) {
        table.error = "LibreOffice wrote no readable document: " + xml.errorString().toStdString();
    } else if (table.rows.empty()) {
        table.error = "no table in " + docxPath.toStdString();
    }
    return table;
}

namespace {

// Debian's python3, which has python3-docx.
constexpr const char* kPython = "/usr/bin/python3";

// Runs a script with the path as sys.argv[1] and returns what it prints. An exception in the
// script makes the exit code nonzero, so its traceback ends up in `error` and the result is empty.
QByteArray runPython(const char* script, const QString& path, std::string* error) {
    QProcess python;
    python.start(kPython, {"-c", script, path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        // This matters after a timeout; for a process that has already ended, or never started, it
        // does nothing.
        python.kill();
        python.waitForFinished();
        *error = "python3 failed: " + python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

} // namespace

PandocTable readTableWithPythonDocx(const QString& docxPath) {
    static const char* script = R"(
import docx, json, sys
table = docx.Document(sys.argv[1]).tables[0]
print(json.dumps([[cell.text for cell in row.cells] for row in table.rows]))
)";
    PandocTable table;
    const QByteArray out = runPython(script, docxPath, &table.error);
    // After a failure `out` is empty and parses to an empty array, so no row is added and the
    // error from runPython stays.
    for (const auto row : QJsonDocument::fromJson(out).array()) {
        table.rows.emplace_back();
        for (const auto cell : row.toArray()) {
            table.rows.back().push_back(cell.toString().toStdString());
        }
    }
    if (table.error.empty() && table.rows.empty()) {
        table.error = "no table in " + docxPath.toStdString();
    }
    return table;
}

// An .odt is a zip archive whose content.xml uses the same table elements as flat ODF, so
// readOdfTable serves for both.
PandocTable readOdtTable(const QString& odtPath) {
    static const char* script = R"(
import sys, zipfile
sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("content.xml"))
)";
    PandocTable table;
    const QByteArray content = runPython(script, odtPath, &table.error);
    QXmlStreamReader xml(content);
    readOdfTable(xml, table);
    if (table.error.empty() && table.rows.empty()) {
        table.error = "no table in " + odtPath.toStdString();
    }
    return table;
}

// The suffix decides: .odt in any case is read as ODF, everything else as .docx. Both branches
// print the same two keys, so the code below need not know which one ran.
TitleAndHeading readTitleAndHeading(const QString& path) {
    static const char* script = R"(
import json, sys, zipfile
import xml.etree.ElementTree as tree
path = sys.argv[1]
if path.lower().endswith(".odt"):
    odt = zipfile.ZipFile(path)
    dc = "{http://purl.org/dc/elements/1.1/}"
    table = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
    title = tree.fromstring(odt.read("meta.xml")).find(".//" + dc + "title")
    first = tree.fromstring(odt.read("content.xml")).find(".//" + table + "table")
    print(json.dumps({"title": title.text if title is not None else "",
                      "repeats": first.find(table + "table-header-rows") is not None}))
else:
    import docx
    document = docx.Document(path)
    W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    row = document.tables[0].rows[0]._tr
    print(json.dumps({"title": document.core_properties.title,
                      "repeats": row.trPr is not None and row.trPr.find(W + "tblHeader") is not None}))
)";
    TitleAndHeading read;
    // After a failure the object is empty, which gives an empty title and false. Such values mean
    // something only when `error` is empty.
    const QJsonObject facts =
        QJsonDocument::fromJson(runPython(script, path, &read.error)).object();
    read.title = facts["title"].toString().toStdString();
    read.headingRepeats = facts["repeats"].toBool();
    return read;
}

// Takes only paragraphs at the top level: text inside tables or lists is left out. `error` is not
// cleared on success, so it must come in empty.
std::vector<std::string> readParagraphsWithPandoc(const QString& docxPath, std::string* error) {
    std::vector<std::string> paragraphs;
    for (const auto& block : pandocBlocks(docxPath, error)) {
        const QJsonObject object = block.toObject();
        if (object["t"].toString() == "Para" || object["t"].toString() == "Plain") {
            paragraphs.push_back(inlinesText(object["c"].toArray()));
        }
    }
    return paragraphs;
}

} // namespace testing_support
