// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The form's Export into a LibreOffice Writer window, under a real X server (Xvfb): ddexport
// with its window, Writer chosen by the user's setting, the name typed and Export pushed by
// real X input (xdotool). The winword that the form starts shows the document in Writer; a
// screenshot of that window is kept in DDEXPORT_SCREENSHOT_DIR (else screenshots/ in the build
// directory).

#include "ProgramRun.h"
#include "export/ExportFixture.h"
#include "support/Within.h"
#include "winword/RunningWinword.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QString screenshotDir() {
    const char* dir = std::getenv("DDEXPORT_SCREENSHOT_DIR");
    const char* build = std::getenv("DDEXPORT_BUILD_DIR");
    return dir ? QString::fromUtf8(dir) : QString::fromUtf8(build ? build : ".") + "/screenshots";
}

// The X windows whose name matches the regular expression `pattern`.
QStringList windowsNamed(const QString& pattern) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", pattern});
    search.waitForFinished(10000);
    return QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

bool white(const QImage& shot, int x, int y) {
    return qGray(shot.pixel(x, y)) >= 250;
}

// The thin lines (one or two pixels) on white that cross at least `length` pixels of `shot`: a
// table's rules, row after row, which neither an empty page nor the toolbars have.
int thinLinesOnWhite(const QImage& shot, int length) {
    int lines = 0;
    for (int y = 1; y + 2 < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = white(shot, x, y) ? 0 : run + 1;
            if (run < length) {
                continue;
            }
            // White above and below most of the run.
            int onWhite = 0;
            constexpr int samples = 9;
            for (int i = 0; i < samples; ++i) {
                const int at = x - run + 1 + i * (run - 1) / (samples - 1);
                onWhite += white(shot, at, y - 1) && white(shot, at, y + 2) ? 1 : 0;
            }
            lines += onWhite >= samples * 2 / 3 ? 1 : 0;
            break;
        }
    }
    return lines;
}

TEST(WriterWindow, TheFormsExportLandsInAWriterWindowThatHoldsTheTable) {
    if (QGuiApplication::platformName() != "xcb") {
        GTEST_SKIP() << "needs an X server: ctest runs it under xvfb-run";
    }
    // Its folders are the test's: the runtime folder (the socket, LibreOffice's profile and
    // pipe) and the save folder, which the programs started below inherit.
    testing_support::RunningWinword folders;
    QTemporaryDir work;
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("ddexport"));
    QFile setting(config.filePath("ddexport/word-processor"));
    ASSERT_TRUE(setting.open(QIODevice::WriteOnly) && setting.write("writer\n") > 0);
    setting.close();
    QProcess samples;
    samples.start(QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/dd_make_samples",
                  {work.path()});
    ASSERT_TRUE(samples.waitForFinished(60000) && samples.exitCode() == 0);

    QProcess ddexport;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    ddexport.setProcessEnvironment(environment);
    ddexport.start(app_tests::program(), {"--work", work.path()});
    ASSERT_TRUE(ddexport.waitForStarted(10000));
    struct Ending {
        QProcess& ddexport;
        QString socket;
        ~Ending() {
            // The winword that the form started is no child of this test.
            export_tests::stopServerAt(socket);
            ddexport.kill();
            ddexport.waitForFinished(10000);
        }
    } ending{ddexport, folders.socketPath()};

    QStringList form;
    ASSERT_TRUE(
        test_support::within(20s, [&] { return !(form = windowsNamed("^ddexport$")).isEmpty(); }));
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", form.front()}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "20", "customer"}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "alt+x"}), 0);

    // The export's conversation ends with the table made; winword then saves the document.
    const QString saved = folders.savedFile("Document1.docx");
    ASSERT_TRUE(test_support::within(180s, [&] { return QFile::exists(saved); }))
        << "nothing saved";
    const testing_support::PandocTable table = testing_support::readTableWithPythonDocx(saved);
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.rows.size(), 51u);
    EXPECT_EQ(table.rows[0].front(), "Customer No");

    QStringList writer;
    ASSERT_TRUE(test_support::within(
        30s, [&] { return !(writer = windowsNamed("LibreOffice Writer$")).isEmpty(); }));
    const WId window = writer.front().toULongLong();
    QProcess::execute("xdotool", {"windowraise", writer.front()});
    // Writer lays the table out and paints it at its own pace: the shot is taken once two in a
    // row are the same.
    QImage shot;
    QImage previous;
    for (int i = 0; i < 40 && (shot.isNull() || shot != previous); ++i) {
        QTest::qWait(500);
        previous = shot;
        shot = QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(screenshotDir()));
    EXPECT_TRUE(shot.save(screenshotDir() + "/writer-export.png", "PNG"));
    EXPECT_GE(shot.width(), 600);
    // The table's rules cross the page, row after row.
    EXPECT_GE(thinLinesOnWhite(shot, shot.width() / 3), 5)
        << "no table to be seen in " << (screenshotDir() + "/writer-export.png").toStdString();

    // winword ends; the document in Writer's window is the user's and stays.
    ASSERT_TRUE(export_tests::stopServerAt(folders.socketPath()));
    QTest::qWait(1000);
    EXPECT_FALSE(windowsNamed("LibreOffice Writer$").isEmpty());
    EXPECT_FALSE(folders.officeProcesses().empty());
    // (This test's LibreOffice ends with `folders`.)
}

} // namespace
