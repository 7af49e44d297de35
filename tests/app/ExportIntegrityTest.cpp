// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Exports as scripts run them, several at once and with --out files that cannot be written:
// a real ddexport process, real tables, a real winword.

#include "ProgramRun.h"
#include "app/ExportCommand.h"
#include "app/Startup.h"
#include "export/ExportFixture.h"
#include "export/FakeWordServer.h"
#include "host/data/BoundedFile.h"
#include "winword/DocxWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

using app_tests::program;
using app_tests::ProgramRun;
using app_tests::runDdexport;
using export_tests::executedCommands;
using testing_support::readTableWithPandoc;
using Rows = std::vector<std::vector<std::string>>;

class ExportIntegrity : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logDir.isValid());
        Rows orders{{"NUMBER", "ITEM"}};
        std::vector<fixtures::Row> orderRows;
        for (int i = 1; i <= 120; ++i) {
            orders.push_back({std::to_string(1000 + i), "item " + std::to_string(i)});
            orderRows.push_back({orders.back()[0], orders.back()[1]});
        }
        tables.dbase("ORDERS.DBF", {{"NUMBER", "CHARACTER", 6}, {"ITEM", "CHARACTER", 20}},
                     orderRows);
        Rows customers{{"Name"}};
        std::vector<fixtures::Row> customerRows;
        for (int i = 1; i <= 90; ++i) {
            customers.push_back({"Customer " + std::to_string(i)});
            customerRows.push_back({customers.back()[0], "City " + std::to_string(i)});
        }
        tables.paradox("CUSTOMER.DB", {{"Name", "ALPHA", 20}, {"City", "ALPHA", 20}}, customerRows);
        expected = {{"ORDERS", orders}, {"CUSTOMER", customers}};
    }
    QString work() const { return QString::fromStdString(tables.path()); }
    QString log() const { return logDir.filePath("winword.log"); }
    QStringList exportArguments(const QString& table, const QString& out) const {
        QStringList arguments{"export", table, "--work", work(), "--out", out};
        if (table == "CUSTOMER") {
            arguments += {"--fields", "Name"};
        }
        return arguments;
    }

    fixtures::TableDir tables;
    QTemporaryDir logDir;
    std::map<QString, Rows> expected;
    testing_support::RunningWinword winword;
};

TEST_F(ExportIntegrity, ConcurrentExportsEachSaveExactlyTheirOwnTable) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    struct Run {
        QString table;
        QString out;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Run> runs;
    for (int i = 0; i < 6; ++i) {
        const QString table = i % 2 == 0 ? "ORDERS" : "CUSTOMER";
        const QString out = logDir.filePath(QString("run%1.docx").arg(i));
        runs.push_back({table, out, std::make_unique<QProcess>()});
    }
    for (Run& run : runs) {
        run.process->start(program(), exportArguments(run.table, run.out));
    }
    for (Run& run : runs) {
        ASSERT_TRUE(run.process->waitForFinished(120000)) << run.out.toStdString();
        EXPECT_EQ(run.process->exitCode(), 0) << run.process->readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(run.process->readAllStandardOutput()).trimmed(), run.out);
    }
    for (const Run& run : runs) {
        const auto table = readTableWithPandoc(run.out);
        ASSERT_TRUE(table.error.empty()) << table.error;
        EXPECT_EQ(table.rows, expected[run.table]) << run.out.toStdString();
    }
}

TEST_F(ExportIntegrity, AValueTheTableCannotGiveWholeEndsTheCommandWithStatusOne) {
    tables.paradox("MEMOS.DB", {{"NAME", "ALPHA", 10}, {"NOTE", "MEMO", 10}},
                   {{"a", std::string(5000, 'm')}, {"b", "short"}});
    ASSERT_TRUE(winword.start({"--log", log()}));
    const host::data::ScopedMemoSizeLimit limit(1024);
    const std::optional<host::data::Session> session =
        app::loadSession(work().toStdString(), [](const std::string&) {});
    ASSERT_TRUE(session);
    app::CommandLine line;
    line.exportCommand = true;
    line.table = "MEMOS";
    line.out = logDir.filePath("memos.docx").toStdString();

    ::testing::internal::CaptureStderr();
    const int status = app::runExportCommand(line, *session);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("Error: 1 of the 2 records lost a value"), std::string::npos) << err;
    const auto table = readTableWithPandoc(QString::fromStdString(line.out));
    EXPECT_EQ(table.rows, (Rows{{"NAME", "NOTE"}, {"a", ""}, {"b", "short"}})) << table.error;
}

// A memo of one-character lines: each line break costs many bytes of markup for its one byte
// of text, and the read-back still takes the saved table in. With a small base allowance the
// markup of the memo's lines decides the bound, as that of a memo of megabytes does with 16 MiB.
TEST_F(ExportIntegrity, AMemoOfShortLinesIsReadBackWhole) {
    std::string lines;
    for (int i = 0; i < 1 << 14; ++i) {
        lines += " \n";
    }
    tables.paradox("LINES.DB", {{"NOTE", "MEMO", 10}, {"NAME", "ALPHA", 10}},
                   {{lines, "a"}, {"x", "b"}});
    ASSERT_TRUE(winword.start({"--log", log()}));
    const QString out = logDir.filePath("lines.docx");

    const ProgramRun run =
        app_tests::runProgram("ddexport", {"export", "LINES", "--work", work(), "--out", out},
                              {{"DDEXPORT_READ_BACK_BASE_BYTES", "65536"}});

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), out);
    // python-docx reads a document of this size several times faster than pandoc.
    const auto table = testing_support::readTableWithPythonDocx(out);
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_EQ(table.rows.size(), 3U);
    EXPECT_EQ(table.rows[2], (std::vector<std::string>{"x", "b"}));
}

// A stand-in word processor that accepts every command but saves a table that lacks the
// last record: the command's own read-back finds it.
TEST_F(ExportIntegrity, ASavedTableShorterThanTheTableSentIsCaughtAndNamed) {
    tables.paradox("TWO.DB", {{"NAME", "ALPHA", 10}}, {{"a"}, {"b"}});
    const std::string saveCommand = "[FileSaveAs .Name = \"";
    export_tests::FakeWordServer server([&](const std::string& command) {
        if (command.starts_with(saveCommand)) {
            const std::string path =
                command.substr(saveCommand.size(), command.size() - saveCommand.size() - 2);
            winword::DocumentContent content;
            content.text = "NAME\ra\r";
            content.tables.push_back({0, 7, 1, {winword::ColumnNeed{}}});
            std::string error;
            EXPECT_TRUE(winword::writeDocx(content, path, &error)) << error;
        }
        return false; // refuse nothing
    });
    ASSERT_TRUE(server.listening());
    const QString out = logDir.filePath("two.docx");

    const ProgramRun run = runDdexport({"export", "TWO", "--work", work(), "--out", out});

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("the table saved in " + out +
                                 " is not the table sent: it ends "
                                 "after row 2 of 3, so row 3 is missing"))
        << run.err.toStdString();
}

// A peer that hangs up half-way: the progress line ends with the records it answered, as the
// box and the screen reader say, not with those still on their way when it went.
TEST_F(ExportIntegrity, ALinkLostHalfWayEndsTheProgressLineWithTheRecordsAnswered) {
    std::vector<fixtures::Row> rows;
    for (int i = 1; i <= 3000; ++i) {
        rows.push_back({std::to_string(i)});
    }
    tables.paradox("MANY.DB", {{"A", "ALPHA", 5}}, rows);
    // The new document, the header and 1234 records.
    export_tests::FakeWordServer server([](const std::string&) { return false; }, 2 + 1234);
    ASSERT_TRUE(server.listening());

    const ProgramRun run = runDdexport({"export", "MANY", "--work", work(), "--progress"});

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("The link to WinWord was lost after record 1234;"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("\nExport incomplete: 1234 of 3000 records sent in "))
        << run.err.toStdString();
}

// --- A hostile peer: what it says and the file it names are untrusted ------------------

// A peer that refuses the save with a reason as long as a frame holds, full of terminal
// sequences: standard error gets a bounded line with every control character shown, none of
// it raw. ddexport holds frames to 1 MiB here, in place of 64 MiB.
TEST_F(ExportIntegrity, APeersReasonReachesTheTerminalBoundedAndWithoutControlCharacters) {
    tables.paradox("TWO.DB", {{"NAME", "ALPHA", 10}}, {{"a"}, {"b"}});
    constexpr std::size_t frameLimit = 1u << 20;
    std::string reason = "disk \x1b[2J\x1b]0;owned\x07 full \xc2\x9b"
                         "31m ";
    reason += std::string(frameLimit - reason.size(), 'x');
    export_tests::FakeWordServer server(
        [](const std::string& command) { return command == "[FileSave]"; }, -1,
        [&](const std::string& command) { return command == "[FileSave]" ? reason : ""; });
    ASSERT_TRUE(server.listening());

    const ProgramRun run =
        app_tests::runProgram("ddexport", {"export", "TWO", "--work", work()},
                              {{"DDEXPORT_FRAME_LIMIT_BYTES", QString::number(frameLimit)}});

    EXPECT_EQ(run.status, 1);
    EXPECT_LT(run.err.size(), 4096) << run.err.left(200).toStdString();
    EXPECT_TRUE(
        run.err.contains("winword did not save the document: disk \\x1B[2J\\x1B]0;owned\\x07 "
                         "full \\u009B31m xxx"))
        << run.err.left(300).toStdString();
    EXPECT_TRUE(run.err.contains("more bytes)")) << run.err.left(300).toStdString();
    for (const QChar c : run.err) {
        EXPECT_TRUE(c == '\n' ||
                    (c >= ' ' && c != QChar(0x7F) && (c < QChar(0x80) || c > QChar(0x9F))))
            << "control character " << static_cast<int>(c.unicode());
    }
}

// The read-back opens only the file asked for or a file in winword's save folder, a regular
// one, and unpacks no more of it than the table can need.
struct NamedFileCase {
    const char* name;
    // The file the peer names as saved, made by the case in the save folder or elsewhere.
    std::string (*make)(const QString& saveFolder, const QString& elsewhere);
    const char* cause;
};

std::string writeZip(const std::string& path, const std::string& documentPart) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    zip_source_t* source = zip_source_buffer(archive, documentPart.data(), documentPart.size(), 0);
    EXPECT_GE(zip_file_add(archive, "word/document.xml", source, ZIP_FL_OVERWRITE), 0);
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

const NamedFileCase namedFileCases[] = {
    {"outsideTheSaveFolder",
     [](const QString&, const QString& elsewhere) {
         return writeZip(elsewhere.toStdString() + "/Document1.docx", "<w:document/>");
     },
     "outside winword's save folder as ddexport knows it"},
    {"notAPlainPath",
     [](const QString& save, const QString&) { return save.toStdString() + "/../Document1.docx"; },
     "which is no plain absolute path of a .docx file"},
    // A line break would make the one line of standard output, the document's path, two.
    {"aNameWithALineBreak",
     [](const QString& save, const QString&) {
         return writeZip(save.toStdString() + "/Document1.docx\nDocument2.docx", "<w:document/>");
     },
     "which is no plain absolute path of a .docx file"},
    // What the read-back says of the document's markup quotes it, shown as a peer's text.
    {"aTagWithATerminalSequence",
     [](const QString& save, const QString&) {
         return writeZip(save.toStdString() + "/Document1.docx", "<w:document><a\xc2\x9b"
                                                                 "31m\x1b!");
     },
     "a broken start tag <a\\u009B31m at line 1"},
    {"aDevice", [](const QString&, const QString&) { return std::string("/dev/zero"); },
     "which is no plain absolute path of a .docx file"},
    {"aFifo",
     [](const QString& save, const QString&) {
         const std::string path = save.toStdString() + "/Document1.docx";
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "which is no regular file"},
    {"aLink",
     [](const QString& save, const QString& elsewhere) {
         const std::string target =
             writeZip(elsewhere.toStdString() + "/real.docx", "<w:document/>");
         const std::string path = save.toStdString() + "/Document1.docx";
         EXPECT_EQ(::symlink(target.c_str(), path.c_str()), 0);
         return path;
     },
     "which is no regular file"},
    // 256 MiB of markup packed into a few hundred KiB, for a table of three cells.
    {"aZipBomb",
     [](const QString& save, const QString&) {
         return writeZip(save.toStdString() + "/Document1.docx",
                         "<w:document>" + std::string(256 << 20, ' '));
     },
     "its document part unpacks to more than"},
};

class PeerNamesAFile : public ExportIntegrity,
                       public ::testing::WithParamInterface<NamedFileCase> {};

TEST_P(PeerNamesAFile, ThatIsNoneOfItsOwnAndTheReadBackDoesNotReadItWhole) {
    tables.paradox("TWO.DB", {{"NAME", "ALPHA", 10}}, {{"a"}, {"b"}});
    QTemporaryDir elsewhere;
    const std::string named = GetParam().make(winword.saveFolder(), elsewhere.path());
    export_tests::FakeWordServer server(
        [](const std::string&) { return false; }, -1,
        [&](const std::string& command) { return command == "[FileSave]" ? named : ""; });
    ASSERT_TRUE(server.listening());
    QElapsedTimer timer;
    timer.start();

    const ProgramRun run = runDdexport({"export", "TWO", "--work", work()});

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(GetParam().cause)) << run.err.toStdString();
    EXPECT_LE(run.out.count('\n'), 1) << run.out.toStdString();
    for (const QChar c : run.err) {
        EXPECT_TRUE(c == '\n' ||
                    (c >= ' ' && c != QChar(0x7F) && (c < QChar(0x80) || c > QChar(0x9F))))
            << "control character " << static_cast<int>(c.unicode());
    }
    EXPECT_LT(timer.elapsed(), 30000);
}

INSTANTIATE_TEST_SUITE_P(Cases, PeerNamesAFile, ::testing::ValuesIn(namedFileCases),
                         [](const auto& param) { return std::string(param.param.name); });

// With --out, only that file is read back, whatever the peer names.
TEST_F(ExportIntegrity, WithOutOnlyTheFileAskedForIsReadBack) {
    tables.paradox("TWO.DB", {{"NAME", "ALPHA", 10}}, {{"a"}, {"b"}});
    const std::string other =
        writeZip(winword.saveFolder().toStdString() + "/Document1.docx", "<w:document/>");
    export_tests::FakeWordServer server([](const std::string&) { return false; }, -1,
                                        [&](const std::string& command) {
                                            return command.starts_with("[FileSaveAs") ? other : "";
                                        });
    ASSERT_TRUE(server.listening());
    const QString out = logDir.filePath("two.docx");

    const ProgramRun run = runDdexport({"export", "TWO", "--work", work(), "--out", out});

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("winword says it saved the document as " +
                                 QString::fromStdString(other) + ", not the file asked for (" +
                                 out + "); it is not read back"))
        << run.err.toStdString();
}

// Each refused --out: exit 2 with the cause named, nothing sent, no new file anywhere.
struct OutCase {
    const char* name;
    QString (*out)(const QString& folder); // makes what the case needs under `folder`
    const char* cause;
};

QString makeFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    return path;
}

const OutCase outCases[] = {
    {"exists", [](const QString& f) { return makeFile(f + "/taken.docx"); },
     "the file exists already"},
    {"folderMissing", [](const QString& f) { return f + "/missing/new.docx"; },
     "/missing does not exist"},
    {"fileAsFolder", [](const QString& f) { return makeFile(f + "/plain") + "/new.docx"; },
     "/plain is not a folder"},
    {"aFolder", [](const QString& f) { return f; }, "it is a folder"},
    {"doubleQuote", [](const QString& f) { return f + "/say \"hi\".docx"; }, "double quote"},
    {"lineFeed", [](const QString& f) { return f + "/two\nlines.docx"; }, "control character"},
    {"nameTooLong", [](const QString& f) { return f + "/" + QString(300, 'n') + ".docx"; },
     "longer than 255 bytes"},
    // Root may write there as far as access() can tell; no document belongs there.
    {"proc", [](const QString&) { return QString("/proc/x.docx"); },
     "the folder /proc is on proc, a pseudo file system"},
    {"sys", [](const QString&) { return QString("/sys/x.docx"); },
     "the folder /sys is on sysfs, a pseudo file system"},
    {"sysKernel", [](const QString&) { return QString("/sys/kernel/x.docx"); },
     "the folder /sys/kernel is on sysfs, a pseudo file system"},
    {"odt", [](const QString& f) { return f + "/table.odt"; },
     "cannot write .odt files; it writes .docx"},
    {"noExtension", [](const QString& f) { return f + "/table"; },
     "the name has no extension; it writes .docx"},
};

class RefusedOut : public ExportIntegrity, public ::testing::WithParamInterface<OutCase> {};

TEST_P(RefusedOut, IsRefusedBeforeAnythingIsSent) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    QTemporaryDir folder;
    const QString out = GetParam().out(folder.path());
    const QStringList before =
        QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    const ProgramRun run = runDdexport(exportArguments("ORDERS", out));

    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(GetParam().cause)) << run.err.toStdString();
    EXPECT_TRUE(executedCommands(log()).empty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    EXPECT_TRUE(QDir(winword.saveFolder()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedOut, ::testing::ValuesIn(outCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The name goes to winword as the bytes given: one that is not UTF-8 cannot travel in a
// statement and is refused, rather than saved under a name with U+FFFD in place of the byte.
// QProcess passes arguments as UTF-8, so a shell hands the byte over.
TEST_F(ExportIntegrity, AnOutNameThatIsNotUtf8IsRefusedAndNoOtherFileIsWritten) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    QTemporaryDir folder;
    const QStringList withLatin1Name{
        "bash", "-c", "exec \"$@\" --out \"$(printf '" + folder.path() + "/caf\\351.docx')\"",
        "bash"};

    const ProgramRun run = runDdexport({"export", "ORDERS", "--work", work()}, withLatin1Name);

    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("is not valid UTF-8, which a WordBasic statement cannot carry"))
        << run.err.toStdString();
    EXPECT_TRUE(executedCommands(log()).empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(QDir(winword.saveFolder()).isEmpty());
}

TEST_F(ExportIntegrity, AnOutNameOfAnyUtf8CharactersIsSavedUnderExactlyThatName) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    QTemporaryDir folder;
    const QString out = folder.filePath("Caf\u00e9 \u2713 [list] \U0001F600.docx");

    const ProgramRun run = runDdexport(exportArguments("ORDERS", out));

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), out);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QFileInfo(out).fileName()});
    EXPECT_EQ(readTableWithPandoc(out).rows, expected["ORDERS"]);
}

// A folder the user may not write in. Root writes anywhere, so as root the program runs as
// the unprivileged user "nobody" against a folder of root's own.
TEST_F(ExportIntegrity, AnOutFolderThatIsNotWritableIsRefusedBeforeAnythingIsSent) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    QTemporaryDir folder;
    QStringList wrapper;
    if (::geteuid() == 0) {
        wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadOther |
                                                             QFile::ExeOther));
    } else {
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString out = folder.filePath("new.docx");

    const ProgramRun run = runDdexport(exportArguments("ORDERS", out), wrapper);

    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("is not writable")) << run.err.toStdString();
    EXPECT_TRUE(executedCommands(log()).empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
