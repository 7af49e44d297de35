// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ddexport with its window under a real X server (Xvfb): the form is the program.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The X windows whose name is `name` exactly.
QStringList windowsNamed(const QString& name) {
    QProcess search;
    search.start("xdotool", {"search", "--name", "^" + name + "$"});
    search.waitForFinished(10000);
    return QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(WindowProgram, ClosingTheFormEndsTheProgramWithStatusZeroAndNoWindowLeft) {
    // Run whole on another platform (as every test program is once), there is nothing to test.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") {
        GTEST_SKIP() << "needs an X server: ctest runs it under xvfb-run";
    }
    QTemporaryDir work;
    QProcess ddexport;
    ddexport.start(QString::fromUtf8(DDEXPORT_BUILD_DIR) + "/bin/ddexport",
                   {"--work", work.path()});
    ASSERT_TRUE(ddexport.waitForStarted(10000));
    QStringList windows;
    QTRY_VERIFY_WITH_TIMEOUT(!(windows = windowsNamed("ddexport")).isEmpty(), 20000);
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", windows.front()}), 0);

    // Alt+D pushes Done.
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "alt+d"}), 0);
    ASSERT_TRUE(ddexport.waitForFinished(20000)) << "the host window stays without its form";
    EXPECT_EQ(ddexport.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ddexport.exitCode(), 0) << ddexport.readAllStandardError().toStdString();
    EXPECT_TRUE(windowsNamed("ddexport").isEmpty());
}

} // namespace
