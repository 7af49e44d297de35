// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A winword that runs without a window for a script ends itself once nothing is left to do;
// one started without --idle-exit serves until it is told to end. The quiet time is given in
// milliseconds (WINWORD_IDLE_EXIT_MS), so that a wait of half a second is many quiet times.

#include "host/dde/Channel.h"
#include "winword/RunningWinword.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using host::dde::Channel;
using testing_support::RunningWinword;

constexpr const char* kQuietVariable = "WINWORD_IDLE_EXIT_MS";
// The quiet time of the tests, and a wait that lasts many of them.
constexpr int kQuietMs = 25;
constexpr int kManyQuietTimesMs = 20 * kQuietMs;

class IdleExit : public ::testing::Test {
protected:
    void SetUp() override { winword.setEnvironment(kQuietVariable, QString::number(kQuietMs)); }

    RunningWinword winword;
};

TEST_F(IdleExit, EndsOnceItsDocumentIsSavedAndNoConversationCame) {
    ASSERT_TRUE(winword.start({"--idle-exit", "1"})) << winword.standardError().toStdString();
    {
        Channel channel;
        ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
        ASSERT_TRUE(channel.execute("[FileNewDefault]"));
        ASSERT_TRUE(channel.execute("[Insert \"Smith\r\"]"));
    }
    ASSERT_TRUE(winword.process().waitForFinished(20000));
    EXPECT_EQ(winword.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(winword.process().exitCode(), 0) << winword.standardError().toStdString();
    EXPECT_TRUE(QFileInfo(winword.savedFile("Document1.docx")).isFile());
}

TEST_F(IdleExit, StaysWhileAConversationIsOpen) {
    ASSERT_TRUE(winword.start({"--idle-exit=1"})) << winword.standardError().toStdString();
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    EXPECT_FALSE(winword.process().waitForFinished(kManyQuietTimesMs));
    EXPECT_TRUE(channel.execute("[Insert \"still here\r\"]"));
    channel.close();
    EXPECT_TRUE(winword.process().waitForFinished(20000));
}

TEST_F(IdleExit, WithoutTheOptionWinwordServesOn) {
    ASSERT_TRUE(winword.start()) << winword.standardError().toStdString();
    EXPECT_FALSE(winword.process().waitForFinished(kManyQuietTimesMs));
    Channel channel;
    EXPECT_TRUE(channel.open("WINWORD")) << channel.lastError();
}

TEST_F(IdleExit, AQuietTimeThatIsNoWholeNumberOfMillisecondsIsRefused) {
    for (const char* quiet : {"0", "-5", "0.5", "50ms", ""}) {
        RunningWinword refused;
        refused.setEnvironment(kQuietVariable, quiet);
        EXPECT_FALSE(refused.start({"--idle-exit", "1"})) << quiet;
        EXPECT_TRUE(refused.standardError().contains(
            "WINWORD_IDLE_EXIT_MS needs a whole number of milliseconds, at least 1"))
            << quiet << ": " << refused.standardError().toStdString();
    }
}

TEST_F(IdleExit, AQuietTimeLongerThanATimerHoldsIsRefused) {
    // In milliseconds this is past what a timer holds: it came out as 0.7 s, or as none.
    for (const char* seconds : {"4294968", "3000000", "99999999999"}) {
        RunningWinword refused;
        EXPECT_FALSE(refused.start({"--idle-exit", seconds})) << seconds;
        EXPECT_TRUE(refused.standardError().contains(
            "--idle-exit needs a whole number of seconds, from 1 to 2147483"))
            << seconds << ": " << refused.standardError().toStdString();
    }
}

} // namespace
