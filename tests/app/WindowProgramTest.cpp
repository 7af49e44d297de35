// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ddexport with its window under a real X server (Xvfb): the form is the program, alone on
// the screen or under a window manager (openbox) with the word processor's window beside it.

#include "ExportFixture.h"
#include "TableFixtures.h"
#include "support/Within.h"

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using test_support::within;

// The X windows whose name is `name` exactly (Qt's hidden leader window among them, unless
// `onlyVisible`).
QStringList windowsNamed(const QString& name, bool onlyVisible = false) {
    QProcess search;
    search.start("xdotool", onlyVisible
                                ? QStringList{"search", "--onlyvisible", "--name", "^" + name + "$"}
                                : QStringList{"search", "--name", "^" + name + "$"});
    search.waitForFinished(10000);
    return QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString output(const QString& program, const QStringList& arguments) {
    QProcess run;
    run.start(program, arguments);
    run.waitForFinished(10000);
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& arguments) {
    return output("xdotool", arguments);
}

// Where the window and its frame lie on the screen: the client's place and size, widened by
// the frame the window manager gives it. (xdotool's getwindowgeometry counts a reparented
// window's offset in its frame twice; xwininfo's absolute corner is the client's.)
QRect frameOf(const QString& window) {
    QRect client;
    for (const QString& line : output("xwininfo", {"-id", window}).split('\n')) {
        const QString field = line.section(':', 0, 0).trimmed();
        const int value = line.section(':', 1).trimmed().toInt();
        if (field == "Absolute upper-left X") {
            client.moveLeft(value);
        } else if (field == "Absolute upper-left Y") {
            client.moveTop(value);
        } else if (field == "Width") {
            client.setWidth(value);
        } else if (field == "Height") {
            client.setHeight(value);
        }
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 22, 4": left, right, top, bottom.
    const QString extents =
        output("xprop", {"-id", window, "_NET_FRAME_EXTENTS"}).section('=', 1).trimmed();
    const QStringList sides = extents.split(QRegularExpression(",\\s*"));
    if (client.isEmpty() || sides.size() != 4) {
        return {};
    }
    return client.adjusted(-sides[0].toInt(), -sides[2].toInt(), sides[1].toInt(),
                           sides[3].toInt());
}

bool underX() {
    return qgetenv("QT_QPA_PLATFORM") == "xcb";
}

TEST(WindowProgram, ClosingTheFormEndsTheProgramWithStatusZeroAndNoWindowLeft) {
    // Run whole on another platform (as every test program is once), there is nothing to test.
    if (!underX()) {
        GTEST_SKIP() << "needs an X server: ctest runs it under xvfb-run";
    }
    QTemporaryDir work;
    QProcess ddexport;
    ddexport.start(QString::fromUtf8(DDEXPORT_BUILD_DIR) + "/bin/ddexport",
                   {"--work", work.path()});
    ASSERT_TRUE(ddexport.waitForStarted(10000));
    QStringList windows;
    // Only a mapped window takes the focus: Qt's hidden leader window has the same name.
    ASSERT_TRUE(within(20s, [&] { return !(windows = windowsNamed("ddexport", true)).isEmpty(); }));
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", windows.front()}), 0);

    // Alt+D pushes Done.
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "alt+d"}), 0);
    ASSERT_TRUE(ddexport.waitForFinished(20000)) << "the host window stays without its form";
    EXPECT_EQ(ddexport.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ddexport.exitCode(), 0) << ddexport.readAllStandardError().toStdString();
    EXPECT_TRUE(windowsNamed("ddexport").isEmpty());
}

// The first export of a session starts winword, whose window opens while the user goes on
// typing into the form: under a window manager that gives the keyboard to every new window
// unless asked not to, the keys must still reach the form.
class UnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (!underX() || qgetenv("DDEXPORT_WINDOW_MANAGER").isEmpty()) {
            GTEST_SKIP() << "needs an X server of its own with a window manager: ctest runs it "
                            "under xvfb-run with DDEXPORT_WINDOW_MANAGER=openbox";
        }
        manager_.start(qEnvironmentVariable("DDEXPORT_WINDOW_MANAGER"), {"--sm-disable"});
        ASSERT_TRUE(manager_.waitForStarted(10000));
        ASSERT_TRUE(within(20s, [] {
            return output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        })) << "the window manager did not start";
        tables_.paradox("CUSTOMER.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}},
                        {{"Smith", "Rome"}, {"Jones", "Oslo"}});
    }
    void TearDown() override {
        if (manager_.state() != QProcess::NotRunning) {
            // A winword that ddexport started ends with the session it served.
            export_tests::stopServerAt(runtime_.path() + "/dde/WINWORD");
            manager_.terminate();
            manager_.waitForFinished(10000);
        }
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        environment.insert("XDG_DATA_HOME", home_.path() + "/data");
        environment.insert("WINWORD_SAVE_DIR", saved_.path());
        return environment;
    }

    QProcess manager_;
    QTemporaryDir runtime_;
    QTemporaryDir home_;
    QTemporaryDir saved_;
    fixtures::TableDir tables_;
};

TEST_F(UnderAWindowManager, WinwordsWindowOpensInsideTheScreenAndTheKeysStayWithTheForm) {
    QProcess ddexport;
    ddexport.setProcessEnvironment(environment());
    ddexport.start(QString::fromUtf8(DDEXPORT_BUILD_DIR) + "/bin/ddexport",
                   {"--work", QString::fromStdString(tables_.path())});
    ASSERT_TRUE(ddexport.waitForStarted(10000));
    QStringList windows;
    ASSERT_TRUE(within(20s, [&] { return !(windows = windowsNamed("ddexport", true)).isEmpty(); }));
    const QString form = windows.front();
    // The window manager gives a new window the keyboard.
    ASSERT_TRUE(within(10s, [&] { return xdotool({"getactivewindow"}) == form; }))
        << "the form's window is not the active one";

    // Typed as one goes on typing: the name, the export, and the first letters of the next name.
    xdotool({"type", "--delay", "30", "customer"});
    xdotool({"key", "alt+x"});
    QStringList word;
    ASSERT_TRUE(within(30s, [&] {
        word = xdotool({"search", "--onlyvisible", "--name", "^Microsoft Word"})
                   .split('\n', Qt::SkipEmptyParts);
        return !word.isEmpty();
    })) << "winword's window did not show";
    ASSERT_TRUE(within(30s, [&] { return QFile::exists(saved_.filePath("Document1.docx")); }))
        << "the export made no document";

    EXPECT_EQ(xdotool({"getactivewindow"}).toStdString(), form.toStdString())
        << "winword's window took the keyboard";
    EXPECT_EQ(xdotool({"getwindowfocus"}).toStdString(), form.toStdString());
    const QRect screen(0, 0, 1280, 1024);
    const QRect frame = frameOf(word.front());
    EXPECT_FALSE(frame.isEmpty()) << "no frame from the window manager";
    EXPECT_TRUE(screen.contains(frame))
        << "winword's window with its frame lies at " << frame.x() << "," << frame.y() << " "
        << frame.width() << "x" << frame.height();

    // The next key is the form's: Alt+D pushes Done, which ends ddexport.
    xdotool({"key", "alt+d"});
    ASSERT_TRUE(ddexport.waitForFinished(20000)) << "Alt+D did not reach the form";
    EXPECT_EQ(ddexport.exitCode(), 0) << ddexport.readAllStandardError().toStdString();
}

} // namespace
