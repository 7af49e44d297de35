// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that fail under a real winword: a save folder that is full or read-only, and a word
// processor that never answers the save. The user is told the cause, the exit status says
// failure, and the document is where the message says.

#include "ProgramRun.h"
#include "export/ExportFixture.h"
#include "export/FakeWordServer.h"
#include "host/dde/Channel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using app_tests::ProgramRun;
using app_tests::runDdexport;
using testing_support::readTableWithPandoc;
using Rows = std::vector<std::vector<std::string>>;

// A small tmpfs of its own, mounted for one test (root only).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& options) {
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", options, "tmpfs", folder_.path()});
        mounted_ = mount.waitForFinished(10000) && mount.exitCode() == 0;
        error_ = mount.readAllStandardError().toStdString();
    }
    ~SmallFileSystem() {
        if (mounted_) {
            QProcess::execute("umount", {folder_.path()});
        }
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    QString path() const { return folder_.path(); }
    // Writes until the file system has no room left.
    void fill() const {
        QFile file(folder_.filePath("filler"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    std::string error_;
};

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "mounting a small file system needs root";
        }
        ASSERT_TRUE(logDir.isValid());
        tables.paradox("PEOPLE.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}},
                       {{"Smith", "Rome"}, {"Jones", "Oslo"}});
    }
    QString work() const { return QString::fromStdString(tables.path()); }
    QString log() const { return logDir.filePath("winword.log"); }

    // The run failed, named `cause`, and the document went to winword's fallback folder,
    // whole, as the message says.
    void expectKeptInFallback(const ProgramRun& run, const QString& cause, bool stillUnsaved) {
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(cause)) << run.err.toStdString();
        const QString kept = winword.fallbackFolder() + "/Document1.docx";
        EXPECT_TRUE(run.err.contains("the document was saved as " + kept + " instead"))
            << run.err.toStdString();
        const auto table = readTableWithPandoc(kept);
        EXPECT_EQ(table.rows, (Rows{{"NAME", "CITY"}, {"Smith", "Rome"}, {"Jones", "Oslo"}}))
            << table.error;
        EXPECT_EQ(QFileInfo(winword.fallbackFolder()).permissions() & 0x0077, 0);
        // winword's log says it too, and its titles still list the document.
        QFile logFile(log());
        ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(logFile.readAll()).contains("could not save Document1"));
        const auto titles = host::dde::serverWindowTitles();
        EXPECT_EQ(std::find(titles.begin(), titles.end(),
                            "Microsoft Word - Document1 (not saved)") != titles.end(),
                  stillUnsaved);
    }

    fixtures::TableDir tables;
    QTemporaryDir logDir;
    testing_support::RunningWinword winword;
};

TEST_F(SaveFaults, AFullSaveFolderKeepsTheDocumentInTheFallbackFolder) {
    const SmallFileSystem full("size=64k,mode=0755");
    ASSERT_TRUE(full.mounted()) << full.error();
    full.fill();
    ASSERT_TRUE(winword.start({"--log", log(), "--save-dir", full.path()}));

    const ProgramRun run = runDdexport({"export", "PEOPLE", "--work", work()});

    expectKeptInFallback(run, "No space left on device", true);
    EXPECT_TRUE(run.err.contains(full.path())) << run.err.toStdString();
}

TEST_F(SaveFaults, AReadOnlySaveFolderKeepsTheDocumentInTheFallbackFolder) {
    const SmallFileSystem readOnly("size=64k,ro");
    ASSERT_TRUE(readOnly.mounted()) << readOnly.error();
    ASSERT_TRUE(winword.start({"--log", log(), "--save-dir", readOnly.path()}));

    const ProgramRun run = runDdexport({"export", "PEOPLE", "--work", work()});

    expectKeptInFallback(run, "cannot write in " + readOnly.path() + ": Read-only file system",
                         true);
}

TEST_F(SaveFaults, AnOutFileOnAFullFileSystemKeepsTheDocumentInTheFallbackFolder) {
    const SmallFileSystem full("size=64k,mode=0755");
    ASSERT_TRUE(full.mounted()) << full.error();
    full.fill();
    ASSERT_TRUE(winword.start({"--log", log()}));
    const QString out = full.path() + "/people.docx";

    const ProgramRun run = runDdexport({"export", "PEOPLE", "--work", work(), "--out", out});

    // winword's own save folder has room: once the conversation ends the document is saved
    // there as well, as every new document is.
    expectKeptInFallback(run, "No space left on device", false);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(winword.waitForSavedFile("Document1.docx"));
}

// A word processor that takes every command but never answers the save: the run ends once
// the save's bound has passed, and says so. The bound is set short for the test; the stand-in
// stays silent until the run has ended.
TEST(SilentSave, AnUnansweredSaveEndsTheRunAfterItsBound) {
    fixtures::TableDir tables;
    tables.paradox("T.DB", {{"A", "ALPHA", 5}}, {{"1"}});
    testing_support::RunningWinword folders; // its socket folder only
    std::promise<void> runEnded;
    std::shared_future<void> ended = runEnded.get_future().share();
    export_tests::FakeWordServer server([ended](const std::string& command) {
        if (command == "[FileSave]") {
            ended.wait_for(std::chrono::seconds(60));
        }
        return false;
    });
    ASSERT_TRUE(server.listening());

    const ProgramRun run = app_tests::runProgram(
        "ddexport", {"export", "T", "--work", QString::fromStdString(tables.path())},
        {{"DDEXPORT_SAVE_ANSWER_MS", "300"}});
    runEnded.set_value();

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("winword gave no answer to the save of the document within 0.3 s"))
        << run.err.toStdString();
}

// Each bound that tests give in the environment.
TEST(SilentSave, ABoundThatIsNoWholeNumberIsRefused) {
    const struct {
        const char* variable;
        const char* unit;
    } bounds[] = {{"DDEXPORT_SAVE_ANSWER_MS", "milliseconds"},
                  {"DDEXPORT_LOST_SOCKET_GRACE_MS", "milliseconds"},
                  {"DDEXPORT_ANSWER_MS", "milliseconds"},
                  {"DDEXPORT_READ_BACK_BASE_BYTES", "bytes"},
                  {"DDEXPORT_FRAME_LIMIT_BYTES", "bytes"}};
    for (const auto& b : bounds) {
        for (const char* bound : {"0", "-1", "0.5", "5s", ""}) {
            const ProgramRun run =
                app_tests::runProgram("ddexport", {"export", "T"}, {{b.variable, bound}});
            EXPECT_EQ(run.status, 2) << b.variable << "=" << bound;
            EXPECT_TRUE(run.err.startsWith(QString("ddexport: %1 needs a whole number of %2, at "
                                                   "least 1, not \"%3\"")
                                               .arg(b.variable, b.unit, bound)))
                << b.variable << "=" << bound << ": " << run.err.toStdString();
        }
    }
}

} // namespace
