// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ddexport with its window under a real X server (Xvfb): the form is the program, alone on
// the screen or under a window manager (openbox) with the word processor's window beside it;
// and the signals that end it, idle, with a box open or during an export into a real winword.

#include "ExportFixture.h"
#include "TableFixtures.h"
#include "host/dde/Channel.h"
#include "support/CaseNames.h"
#include "support/EndSignals.h"
#include "support/Within.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using test_support::EndSignal;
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

// The window program on two tables of its own: FEW of three records, MANY of so many that an
// export of it is still running when a signal lands.
class FormProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!underX()) {
            GTEST_SKIP() << "needs an X server: ctest runs it under xvfb-run";
        }
        tables_.paradox("MANY.DB", kColumns, fixtures::namesAndCities(kRecords));
        tables_.paradox("FEW.DB", kColumns,
                        {{"Smith", "Rome"}, {"Jones", "Oslo"}, {"Brown", "Lima"}});
    }

    // Starts the window program on the tables and waits until its form has the keyboard.
    void startForm(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
        environment.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        ddexport_.setProcessEnvironment(environment);
        ddexport_.start(QString::fromUtf8(DDEXPORT_BUILD_DIR) + "/bin/ddexport",
                        {"--work", QString::fromStdString(tables_.path())});
        ASSERT_TRUE(ddexport_.waitForStarted(10000));
        QStringList windows;
        ASSERT_TRUE(
            within(20s, [&] { return !(windows = windowsNamed("ddexport", true)).isEmpty(); }));
        ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", windows.front()}), 0);
    }
    // Types the table's name and pushes Export (Alt+X).
    static void pushExport(const QString& table) {
        xdotool({"type", "--delay", "20", table});
        xdotool({"key", "alt+x"});
    }
    void signal(int number) {
        ASSERT_EQ(::kill(static_cast<pid_t>(ddexport_.processId()), number), 0);
    }
    static QStringList documentsIn(const QString& folder) {
        return QDir(folder).entryList({"*.docx"}, QDir::Files);
    }

    static constexpr int kRecords = 20000;
    inline static const std::vector<fixtures::Column> kColumns{{"NAME", "ALPHA", 20},
                                                               {"CITY", "ALPHA", 20}};
    fixtures::TableDir tables_;
    QTemporaryDir home_;
    QProcess ddexport_;
};

// ... with a real winword that logs what it executes.
class WindowSignals : public FormProgram {
protected:
    void SetUp() override {
        FormProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(winword_.start({"--log", log()}));
    }

    QString log() const { return logDir_.filePath("winword.log"); }
    std::vector<std::string> commands() const { return export_tests::executedCommands(log()); }
    QString incomplete() const {
        return winword_.fallbackFolder() + "/Document1 (incomplete).docx";
    }
    // Exports MANY and waits until `records` of its record lines went through: the header and
    // the new document come first.
    void startExportOfMany(std::size_t records) {
        pushExport("many");
        ASSERT_TRUE(within(
            60s, [&] { return commands().size() >= records + 2; }, 1ms))
            << "the export did not get going";
    }
    // The rows of Document1.docx's table, read by pandoc, once winword has saved it.
    std::size_t savedRows() const {
        if (!winword_.waitForSavedFile("Document1.docx", 60s)) {
            return 0;
        }
        const auto table =
            testing_support::readTableWithPandoc(winword_.savedFile("Document1.docx"));
        EXPECT_TRUE(table.error.empty()) << table.error;
        return table.rows.size();
    }

    QTemporaryDir logDir_;
    testing_support::RunningWinword winword_;
};

// SIGPIPE (a reader of standard error that went away) ends neither the export under way nor
// the program.
TEST_F(WindowSignals, APipeSignalEndsNeitherTheExportNorTheProgram) {
    startForm();
    startExportOfMany(100);
    signal(SIGPIPE);

    EXPECT_EQ(savedRows(), 1u + kRecords);
    ASSERT_EQ(ddexport_.state(), QProcess::Running);
    xdotool({"key", "alt+d"});
    ASSERT_TRUE(ddexport_.waitForFinished(20000)) << "Alt+D did not reach the form";
    EXPECT_EQ(ddexport_.exitCode(), 0) << ddexport_.readAllStandardError().toStdString();
}

// All that the program says of a signal that stopped no export.
std::string saysOnlyThatItWasInterrupted(const EndSignal& signal) {
    return std::string("ddexport: interrupted by ") + signal.name + "\n";
}

// A signal that asks the program to end, with the form idle, with a message box open or in the
// middle of an export: the program ends with 128 plus the signal, and what went out is kept as
// an incomplete document, never as a whole one.
class SignalledWindow : public WindowSignals, public ::testing::WithParamInterface<EndSignal> {};
TEST_P(SignalledWindow, IdleAfterAWholeExportEndsTheProgramAndLeavesThatDocumentWhole) {
    startForm();
    pushExport("few");
    ASSERT_EQ(savedRows(), 4u);
    const std::size_t executed = commands().size();
    signal(GetParam().signal);

    ASSERT_TRUE(ddexport_.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(ddexport_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ddexport_.exitCode(), 128 + GetParam().signal);
    EXPECT_EQ(ddexport_.readAllStandardError().toStdString(),
              saysOnlyThatItWasInterrupted(GetParam()));
    EXPECT_TRUE(windowsNamed("ddexport").isEmpty());
    EXPECT_EQ(commands().size(), executed);
    ASSERT_TRUE(winword_.stop());
    EXPECT_EQ(documentsIn(winword_.saveFolder()), QStringList{"Document1.docx"});
    EXPECT_TRUE(documentsIn(winword_.fallbackFolder()).isEmpty());
}

TEST_P(SignalledWindow, WithAMessageBoxOpenEndsTheProgram) {
    startForm();
    xdotool({"type", "--delay", "20", "nosuch"});
    xdotool({"key", "Tab"});
    ASSERT_TRUE(within(20s, [&] { return !windowsNamed("Invalid Table", true).isEmpty(); }))
        << "the box did not show";
    signal(GetParam().signal);

    ASSERT_TRUE(ddexport_.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(ddexport_.exitCode(), 128 + GetParam().signal);
    EXPECT_EQ(ddexport_.readAllStandardError().toStdString(),
              saysOnlyThatItWasInterrupted(GetParam()));
    EXPECT_TRUE(windowsNamed("ddexport").isEmpty());
}

TEST_P(SignalledWindow, DuringAnExportKeepsWhatWentOutAsIncompleteAndEndsTheProgram) {
    startForm();
    startExportOfMany(100);
    signal(GetParam().signal);

    ASSERT_TRUE(ddexport_.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(ddexport_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ddexport_.exitCode(), 128 + GetParam().signal);
    const QString err = QString::fromUtf8(ddexport_.readAllStandardError());
    const QRegularExpressionMatch said =
        QRegularExpression(QString("^ddexport: interrupted by ") + GetParam().name +
                           " after record (\\d+) of 20000: winword keeps the incomplete "
                           "document as (.*)\n$")
            .match(err);
    ASSERT_TRUE(said.hasMatch()) << err.toStdString();
    EXPECT_EQ(said.captured(2), incomplete());
    const int sent = said.captured(1).toInt();
    EXPECT_GE(sent, 100);
    EXPECT_LT(sent, kRecords);
    // The last command says so; no table is made of a part.
    EXPECT_EQ(commands().back(), "[FileCloseIncomplete]");
    ASSERT_NO_FATAL_FAILURE(export_tests::expectNamesAndCitiesUpTo(incomplete(), sent));
    EXPECT_TRUE(windowsNamed("ddexport").isEmpty());
    ASSERT_TRUE(winword_.stop());
    EXPECT_TRUE(documentsIn(winword_.saveFolder()).isEmpty())
        << documentsIn(winword_.saveFolder()).join(", ").toStdString();
}

TEST_P(SignalledWindow, DuringAnExportWithAnotherPushWaitingStartsNoOtherExport) {
    startForm();
    pushExport("many");
    // Sent before the run is well under way, so that it surely waits when the signal comes: input
    // waits for the run to end while a handler runs.
    xdotool({"key", "alt+x"});
    ASSERT_TRUE(within(
        60s, [&] { return commands().size() >= 102; }, 1ms))
        << "the export did not get going";
    signal(GetParam().signal);

    ASSERT_TRUE(ddexport_.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(ddexport_.exitCode(), 128 + GetParam().signal);
    const QString err = QString::fromUtf8(ddexport_.readAllStandardError());
    EXPECT_TRUE(err.contains("winword keeps the incomplete document as")) << err.toStdString();
    const auto executed = commands();
    EXPECT_EQ(std::count(executed.begin(), executed.end(), "[FileNewDefault]"), 1);
    EXPECT_EQ(executed.back(), "[FileCloseIncomplete]");
    ASSERT_TRUE(winword_.stop());
    EXPECT_TRUE(documentsIn(winword_.saveFolder()).isEmpty())
        << documentsIn(winword_.saveFolder()).join(", ").toStdString();
}

// winword stopped (SIGSTOP) when the signal comes: the run takes it up once its link breaks at
// the answer limit, and the program ends saying that winword could not be told; winword,
// continued, keeps what it got as incomplete.
TEST_P(SignalledWindow, WhileWinwordDoesNotAnswerEndsOnceTheLinkBreaks) {
    // An answer limit of a second: the link breaks as it does at 5 s, sooner.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DDEXPORT_ANSWER_MS", "1000");
    startForm(environment);
    startExportOfMany(100);
    const auto winwordPid = static_cast<pid_t>(winword_.process().processId());
    ASSERT_EQ(::kill(winwordPid, SIGSTOP), 0);
    signal(GetParam().signal);

    const bool ended = ddexport_.waitForFinished(60000);
    ::kill(winwordPid, SIGCONT);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(ddexport_.exitCode(), 128 + GetParam().signal);
    const QString err = QString::fromUtf8(ddexport_.readAllStandardError());
    EXPECT_TRUE(err.contains(QRegularExpression(
        QString("^ddexport: interrupted by ") + GetParam().name +
        " after record \\d+ of 20000: winword could not be told that the document is incomplete")))
        << err.toStdString();
    ASSERT_TRUE(winword_.stop());
    EXPECT_TRUE(documentsIn(winword_.saveFolder()).isEmpty())
        << documentsIn(winword_.saveFolder()).join(", ").toStdString();
    EXPECT_EQ(documentsIn(winword_.fallbackFolder()), QStringList{"Document1 (incomplete).docx"});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledWindow, test_support::endSignals(),
                         test_support::ByName());

// Whether the process `pid` catches every one of `caught` (its SigCgt mask in /proc).
bool catches(qint64 pid, const std::vector<int>& caught) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return std::all_of(caught.begin(), caught.end(),
                               [mask](int signal) { return (mask >> (signal - 1) & 1U) != 0; });
        }
    }
    return false;
}

// On any platform (ctest runs it on offscreen): a signal that lands while the program starts,
// before its form is up, is taken once it is, and ends the program with 128 plus the signal.
class SignalledWhileStarting : public ::testing::TestWithParam<EndSignal> {};

TEST_P(SignalledWhileStarting, EndsTheProgramOnceTheFormIsUp) {
    QTemporaryDir work;
    QTemporaryDir home;
    QProcess ddexport;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    ddexport.setProcessEnvironment(environment);
    ddexport.start(QString::fromUtf8(DDEXPORT_BUILD_DIR) + "/bin/ddexport",
                   {"--work", work.path()});
    ASSERT_TRUE(ddexport.waitForStarted(10000));
    ASSERT_TRUE(within(20s, [&] {
        return catches(ddexport.processId(), {SIGINT, SIGTERM, SIGHUP});
    })) << "the program does not catch the signals";
    ASSERT_EQ(::kill(static_cast<pid_t>(ddexport.processId()), GetParam().signal), 0);

    ASSERT_TRUE(ddexport.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(ddexport.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ddexport.exitCode(), 128 + GetParam().signal);
    // The offscreen platform has warnings of its own before it.
    const QString err = QString::fromUtf8(ddexport.readAllStandardError());
    EXPECT_EQ(err.mid(err.lastIndexOf('\n', -2) + 1).toStdString(),
              saysOnlyThatItWasInterrupted(GetParam()))
        << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledWhileStarting, test_support::endSignals(),
                         test_support::ByName());

// Ctrl+C at the terminal signals the whole foreground process group: the winword that the form
// started is not in it (a session of its own), lives on, and keeps what went out as incomplete
// while ddexport ends with 130.
class TerminalInterrupt : public FormProgram {
protected:
    void SetUp() override {
        FormProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // MANY goes out in some tens of milliseconds once its document is made, less than a
        // busy machine may take between two looks at winword's titles.
        tables_.paradox("HUGE.DB", kColumns, fixtures::namesAndCities(kHugeRecords));
    }
    static constexpr int kHugeRecords = 100000;
};

TEST_F(TerminalInterrupt, ReachesTheProgramAndNotTheWinwordItStarted) {
    QTemporaryDir runtime;
    QTemporaryDir saved;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("XDG_DATA_HOME", home_.path() + "/data");
    environment.insert("WINWORD_SAVE_DIR", saved.path());
    // A process group of its own, as a shell gives a job.
    ddexport_.setChildProcessModifier([] { ::setpgid(0, 0); });
    startForm(environment);
    pushExport("huge");
    // winword names the document among its titles once the run made it: the records follow.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    host::dde::Channel titles;
    const bool documentMade = within(
        30s,
        [&] {
            if (!titles.isOpen() && !titles.open("WINWORD")) {
                return false;
            }
            const auto listed = titles.windowTitles();
            return listed && std::find(listed->begin(), listed->end(),
                                       "Microsoft Word - Document1") != listed->end();
        },
        1ms);
    ::kill(-static_cast<pid_t>(ddexport_.processId()), SIGINT);
    const bool ended = ddexport_.waitForFinished(60000);
    titles.close();
    const bool winwordLived = export_tests::stopServerAt(runtime.path() + "/dde/WINWORD");
    ASSERT_TRUE(documentMade) << "winword did not name the document";
    ASSERT_TRUE(ended) << "the program did not end";

    EXPECT_EQ(ddexport_.exitCode(), 130);
    EXPECT_TRUE(winwordLived) << "the signal ended winword too";
    // The header may still have been the whole document.
    const QString err = QString::fromUtf8(ddexport_.readAllStandardError());
    const QString incomplete = home_.path() + "/data/winword/unsaved/Document1 (incomplete).docx";
    EXPECT_TRUE(err.endsWith(": winword keeps the incomplete document as " + incomplete + "\n") ||
                err.endsWith(": the document held only the header line and was dropped\n"))
        << err.toStdString();
    EXPECT_TRUE(documentsIn(saved.path()).isEmpty());
}

} // namespace
