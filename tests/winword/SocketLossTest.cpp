// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A cleaner of /tmp takes winword's socket file away: winword notices and listens anew; while
// it cannot, a client names the cause. A real winword over its real socket.

#include "host/dde/Channel.h"
#include "winword/RunningWinword.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using host::dde::Channel;
using testing_support::RunningWinword;

class SocketLoss : public ::testing::Test {
protected:
    void SetUp() override {
        // winword looks at its socket file often, so that a test waits a fraction of a second.
        winword.setEnvironment("WINWORD_SOCKET_CHECK_MS", "50");
        ASSERT_TRUE(winword.start()) << winword.standardError().toStdString();
    }
    bool waitForStandardError(const QString& text) {
        QDeadlineTimer deadline(10000);
        while (!winword.standardError().contains(text) && !deadline.hasExpired()) {
            winword.process().waitForReadyRead(100);
        }
        return winword.standardError().contains(text);
    }
    // Opens a conversation as soon as one opens, within `seconds`.
    bool opensWithin(Channel& channel, int seconds) {
        QDeadlineTimer deadline(seconds * 1000);
        while (!deadline.hasExpired()) {
            if (channel.open("WINWORD")) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    RunningWinword winword;
};

TEST_F(SocketLoss, AWinwordWhoseSocketFileWasRemovedListensAnew) {
    ASSERT_TRUE(QFile::remove(winword.socketPath()));
    Channel channel;
    ASSERT_TRUE(opensWithin(channel, 10)) << channel.lastError();
    EXPECT_TRUE(channel.execute("[FileNewDefault]"));
    EXPECT_TRUE(waitForStandardError("was gone or replaced; listening anew"))
        << winword.standardError().toStdString();
}

TEST_F(SocketLoss, AWinwordWhoseSocketFolderWasRemovedMakesItAndListensAnew) {
    ASSERT_TRUE(QDir(winword.runtimeFolder() + "/dde").removeRecursively());
    Channel channel;
    ASSERT_TRUE(opensWithin(channel, 10)) << channel.lastError();
    // A second server finds the service served, on the new lock file too.
    RunningWinword second;
    second.setEnvironment("XDG_RUNTIME_DIR", winword.runtimeFolder());
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(winword.runtimeFolder()).constData(), 1);
    EXPECT_FALSE(second.start()) << "a second winword must not serve beside the first";
    EXPECT_TRUE(second.standardError().contains("another winword already serves"))
        << second.standardError().toStdString();
}

// Something that is no socket now stands at the path: winword does not remove it and cannot
// listen; a client is told that the server may have lost its socket, not just that nobody
// answers.
TEST_F(SocketLoss, WhileTheSocketCannotBeMadeAgainAClientNamesTheCause) {
    ASSERT_TRUE(QFile::remove(winword.socketPath()));
    QFile squatter(winword.socketPath());
    ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
    squatter.close();

    Channel channel;
    EXPECT_FALSE(channel.open("WINWORD"));
    EXPECT_EQ(channel.lastErrorKind(), host::dde::ChannelError::NoServer);
    EXPECT_EQ(channel.lastError(), "no server answers at " + winword.socketPath().toStdString() +
                                       "; winword may have lost its socket (a running server "
                                       "holds " +
                                       winword.socketPath().toStdString() + ".lock)");
    EXPECT_TRUE(waitForStandardError("cannot be listened on again yet"))
        << winword.standardError().toStdString();
    EXPECT_TRUE(QFile::exists(winword.socketPath())) << "a file that is no socket stays";

    // Once the path is free again, winword listens there.
    ASSERT_TRUE(QFile::remove(winword.socketPath()));
    ASSERT_TRUE(opensWithin(channel, 10)) << channel.lastError();
}

// Each bound that tests give winword in the environment.
TEST(SocketCheck, ABoundThatIsNoWholeNumberIsRefused) {
    const struct {
        const char* variable;
        const char* unit;
    } bounds[] = {{"WINWORD_SOCKET_CHECK_MS", "milliseconds"},
                  {"DDEXPORT_FRAME_LIMIT_BYTES", "bytes"}};
    for (const auto& b : bounds) {
        for (const char* bound : {"0", "-5", "0.5", "50ms", ""}) {
            RunningWinword refused;
            refused.setEnvironment(b.variable, bound);
            EXPECT_FALSE(refused.start()) << b.variable << "=" << bound;
            EXPECT_TRUE(refused.standardError().contains(
                QString("%1 needs a whole number of %2, at least 1, not \"%3\"")
                    .arg(b.variable, b.unit, bound)))
                << b.variable << "=" << bound << ": " << refused.standardError().toStdString();
        }
    }
}

} // namespace
