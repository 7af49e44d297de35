// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFixture.h"

#include "host/dde/UnixSocket.h"
#include "host/qt/FormView.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/socket.h>

namespace export_tests {

using namespace host::ui;

// Records the value first, then stores it through the base class, then calls the hook. When
// onValue runs, history already ends with the value. Repeated and empty texts are recorded too.
void RecordingText::setValue(const std::string& value) {
    history.push_back(value);
    Text::setValue(value);
    if (onValue) {
        onValue(value);
    }
}

// Rebuilds the commands, in log order, from lines that start with '#' and hold " X "; other lines
// are skipped.
std::vector<std::string> executedCommands(const QString& logPath) {
    QFile log(logPath);
    std::vector<std::string> commands;
    // A log that cannot be opened gives the same empty list as a log without execute lines.
    if (!log.open(QIODevice::ReadOnly)) {
        return commands;
    }
    // "#3 X [Insert "Smith\tRome\r"] -> A"
    for (const QByteArray& line : log.readAll().split('\n')) {
        const int type = line.indexOf(" X ");
        if (!line.startsWith('#') || type < 0) {
            continue;
        }
        // The last arrow ends the command, so an arrow inside inserted text stays part of it. In
        // "#3 X [A] -> A", type is 2 and arrow is 8, so the 3 characters from index 5 are taken:
        // "[A]".
        const int arrow = line.lastIndexOf(" -> ");
        commands.push_back(line.mid(type + 3, arrow - type - 3).toStdString());
    }
    return commands;
}

void expectNamesAndCitiesUpTo(const QString& docxPath, int records) {
    std::string error;
    const auto paragraphs = testing_support::readParagraphsWithPandoc(docxPath, &error);
    ASSERT_TRUE(error.empty()) << error;
    // The heading is one paragraph and each record another, so 3 records need 4 paragraphs. Being
    // fatal, the check also guarantees that front and back exist.
    ASSERT_EQ(paragraphs.size(), static_cast<std::size_t>(1 + records));
    EXPECT_EQ(paragraphs.front(), "NAME CITY"); // pandoc shows a tab as a blank
    EXPECT_EQ(paragraphs.back(),
              "Name " + std::to_string(records) + " City " + std::to_string(records));
}

namespace {

// Whether `pid` has ended. A server that the host started is not our child: once it ends it
// stays a zombie until its new parent reaps it, which an init may do only seconds later.
bool ended(pid_t pid) {
    // Signal 0 delivers nothing; it only asks whether the process can be signalled.
    if (::kill(pid, 0) != 0) {
        return true;
    }
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    // "PID (COMMAND) STATE ...": the command may hold blanks and parentheses.
    const QByteArray fields = stat.readAll();
    // In "12 (a) b) Z 1" the last parenthesis is at index 8 and the state two places on, at 10. A
    // text too short to hold a state counts as still running.
    const qsizetype close = fields.lastIndexOf(')');
    return close >= 0 && close + 2 < fields.size() &&
           (fields[close + 2] == 'Z' || fields[close + 2] == 'X');
}

} // namespace

bool stopServerAt(const QString& socketPath) {
    const host::dde::UniqueFd connection =
        host::dde::connectUnixSocket(QFile::encodeName(socketPath).toStdString());
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool found = connection.valid() &&
                       ::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    // A pid of zero or below must not reach kill, where it addresses a group of processes instead
    // of one.
    if (!found || peer.pid <= 0) {
        return false;
    }
    ::kill(peer.pid, SIGTERM);
    // Polls every 20 ms for at most 10 seconds. The check after the loop decides the result, so an
    // end right at the deadline still counts.
    QDeadlineTimer deadline(10000);
    while (!ended(peer.pid) && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    return ended(peer.pid);
}

void ExportFixture::SetUp() {
    ASSERT_TRUE(logDir_.isValid());
    // Sets this process's socket folder, which the host's DDE client then uses.
    winword = std::make_unique<testing_support::RunningWinword>();
    session.emplace(tables.session());
}

void ExportFixture::TearDown() {
    form_.reset();
    host.reset();
    if (winword->process().state() != QProcess::NotRunning) {
        winword->stop();
    } else {
        // A winword that the host started itself.
        stopServerAt(winword->socketPath());
    }
}

bool ExportFixture::startWinword() {
    return winword->start({"--log", logPath()});
}

void ExportFixture::openForm() {
    // The row's maker is replaced before the form is built from the rows; progressText() depends
    // on the text having this type.
    std::vector<LayoutRow> rows = tool::formLayout();
    for (LayoutRow& row : rows) {
        if (row.name == "txtPleaseWait") {
            row.make = make<RecordingText>();
        }
    }
    form_ = std::make_unique<tool::ExportForm>(rows);
    // The services are pointers to members declared before host, so they outlive it.
    host = std::make_unique<host::qt::Host>(
        Services{.messageBoxes = &boxes,
                 .mousePointer = &pointer,
                 .systemMetrics = &metrics,
                 .announcer = &announcer,
                 .clock = realPrograms || realClock ? nullptr : &clock,
                 .session = &*session});
    host->window().show();
    host->show(*form_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
}

void ExportFixture::selectFields(const std::vector<std::string>& names) {
    auto& list = form_->get<List>("lstSelected");
    list.setCount(0);
    for (const std::string& name : names) {
        // One place past the end is selected, so the value is added there: "B" goes to place 1,
        // then "A" to place 2.
        list.setSelection(list.count() + 1);
        list.setValue(name);
    }
    list.setSelection(1);
}

void ExportFixture::setTable(const std::string& name) {
    form_->get<Field>("fldExportTable").setValue(name);
}

void ExportFixture::pushExport() {
    // The desktop is made at the push, so a test may set titles until then; without them the
    // pointer is null.
    desktop.emplace(host::system::Desktop::Seams{.programs = realPrograms ? nullptr : &starter,
                                                 .serverTitles = titles.get()});
    host->runtime().setServices(Services{.desktop = &*desktop});
    QWidget* button = host->viewOf(*form_)->widgetOf(object("btnExport"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace export_tests
