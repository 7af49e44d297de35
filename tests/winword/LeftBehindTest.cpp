// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// winword cleans up after itself: the temporary files of a save that a kill cut short go at the
// next start (only its own), a failed save is kept once, a winword that may end when idle ends
// once that copy is made, the title answer stays within its bound however many saves failed,
// and a log that cannot be written is reported once. A real winword over its real socket.

#include "host/dde/Channel.h"
#include "winword/RunningWinword.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using host::dde::Channel;
using testing_support::RunningWinword;

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("left behind");
}

// A process number that no process has now: a child's that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// One conversation that makes one document and ends.
void makeDocument(const std::string& text) {
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
    ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"" + text + "\"]"));
}

class LeftBehind : public ::testing::Test {
protected:
    RunningWinword winword;
};

TEST_F(LeftBehind, TheTemporariesOfAnEndedWinwordGoAtStartAndNothingElseDoes) {
    const QString dead = QString::number(endedProcess());
    const QString alive = QString::number(::getpid()); // a winword saving right now, perhaps
    const QString save = winword.saveFolder();
    ASSERT_TRUE(QDir().mkpath(winword.fallbackFolder()));
    const QStringList gone{".winword-save-" + dead + "-3", ".winword-save-" + dead + "-3.Ab12Cd",
                           ".winword-save-" + dead + "-3.xml.Ab12Cd"};
    const QStringList kept{
        ".winword-save-" + alive + "-1",           ".winword-save-x-1",
        ".winword-save-" + dead + "-3.toolong",    ".winword-save-" + dead + "-3.xml.toolong",
        ".winword-save-" + dead + "-3.txt.Ab12Cd", "Document1.docx"};
    for (const QString& name : gone + kept) {
        touch(save + "/" + name);
    }
    touch(winword.fallbackFolder() + "/.winword-save-" + dead + "-7");

    ASSERT_TRUE(winword.start()) << winword.standardError().toStdString();

    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(namesIn(save), expected);
    EXPECT_TRUE(namesIn(winword.fallbackFolder()).isEmpty());
}

// The save folder is gone: the FileSave fails and keeps its copy in the fallback folder; the
// end of the conversation tries the save folder again but makes no second copy, and a winword
// that may end when idle ends, the copy counting as saved.
TEST_F(LeftBehind, AFailedSaveIsKeptOnceAndIdleExitCountsTheCopyAsSaved) {
    const QString folder = winword.saveFolder() + "/docs";
    ASSERT_TRUE(QDir().mkpath(folder));
    winword.setEnvironment("WINWORD_IDLE_EXIT_MS", "50");
    ASSERT_TRUE(winword.start({"--save-dir", folder, "--idle-exit", "1"}))
        << winword.standardError().toStdString();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        Channel channel;
        ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
        ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"NAME\rprecious\r\"]"));
        EXPECT_FALSE(channel.execute("[FileSave]"));
        EXPECT_NE(channel.lastAnswer().find("the document was saved as"), std::string::npos)
            << channel.lastAnswer();
    }

    ASSERT_TRUE(winword.process().waitForFinished(30000)) << "idle exit";
    EXPECT_EQ(namesIn(winword.fallbackFolder()), QStringList{"Document1.docx"});
}

// Every failed save is listed among the titles; past what one answer may hold (64 titles),
// the oldest are counted in one line.
TEST_F(LeftBehind, TheTitleAnswerStaysWithinItsBoundHoweverManySavesFailed) {
    const QString folder = winword.saveFolder() + "/docs";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(winword.start({"--save-dir", folder})) << winword.standardError().toStdString();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    constexpr int kFailed = 450;
    for (int i = 0; i < kFailed; ++i) {
        makeDocument("doc " + std::to_string(i));
        // Each failure is reported on standard error: its pipe must not fill up.
        winword.process().waitForReadyRead(0);
        winword.standardError();
    }
    // The saves run after each conversation, on several threads: wait until every one of
    // them has failed.
    const std::string older =
        "Microsoft Word - " + std::to_string(kFailed - 62) + " older documents not saved";
    std::optional<std::vector<std::string>> titles;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        Channel channel;
        ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError() << "\n"
                                             << winword.standardError().right(2000).toStdString();
        titles = channel.windowTitles();
        winword.process().waitForReadyRead(10);
        winword.standardError();
        ASSERT_TRUE(titles) << "an answer over the bound is refused: " << channel.lastError();
        if (titles->size() == 64 && (*titles)[1] == older) {
            break;
        }
    }
    ASSERT_TRUE(titles);
    ASSERT_EQ(titles->size(), 64u);
    EXPECT_EQ((*titles)[0], "Microsoft Word - Document" + std::to_string(kFailed));
    EXPECT_EQ((*titles)[1], older);
    EXPECT_EQ((*titles)[2],
              "Microsoft Word - Document" + std::to_string(kFailed - 61) + " (not saved)");
}

TEST_F(LeftBehind, ALogThatCannotBeWrittenIsReportedOnce) {
    ASSERT_TRUE(winword.start({"--log", "/dev/full"})) << winword.standardError().toStdString();
    for (int i = 0; i < 3; ++i) {
        makeDocument("line " + std::to_string(i));
    }
    ASSERT_TRUE(winword.waitForSavedFile("Document3.docx"));
    ASSERT_TRUE(
        winword.standardErrorShows("cannot write the log /dev/full: No space left on device"))
        << winword.standardError().toStdString();
    ASSERT_TRUE(winword.stop());
    EXPECT_EQ(winword.standardError().count("cannot write the log"), 1)
        << winword.standardError().toStdString();
}

} // namespace
