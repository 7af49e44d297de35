// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An export cut short leaves nothing that looks whole: a signal to ddexport, a winword stopped
// until the link breaks, or killed during its save. SIGPIPE on standard error ends nothing. A
// real ddexport, real tables, a real winword and real signals.

#include "ProgramRun.h"
#include "export/ExportFixture.h"
#include "support/CaseNames.h"
#include "support/EndSignals.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using app_tests::program;
using app_tests::ProgramRun;
using app_tests::runDdexport;
using export_tests::executedCommands;
using testing_support::readParagraphsWithPandoc;

class InterruptedExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logDir.isValid());
        tables.paradox("MANY.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}},
                       fixtures::namesAndCities(kRecords));
    }
    QString work() const { return QString::fromStdString(tables.path()); }
    QString log() const { return logDir.filePath("winword.log"); }
    QString incomplete() const { return winword.fallbackFolder() + "/Document1 (incomplete).docx"; }
    // Starts an export of MANY and waits until `records` of its lines went through. It looks
    // every millisecond: the rest of MANY goes out in some tens of milliseconds.
    void startExport(QProcess& process, std::size_t records) {
        process.start(program(), {"export", "MANY", "--work", work()});
        ASSERT_TRUE(process.waitForStarted(10000));
        QDeadlineTimer deadline(60000);
        while (executedCommands(log()).size() < records + 2 && !deadline.hasExpired()) {
            QThread::msleep(1);
        }
        ASSERT_GE(executedCommands(log()).size(), records + 2);
    }
    QStringList wholeDocuments() const {
        return QDir(winword.saveFolder()).entryList({"*.docx"}, QDir::Files);
    }

    static constexpr int kRecords = 20000;
    fixtures::TableDir tables;
    QTemporaryDir logDir;
    testing_support::RunningWinword winword;
};

class SignalledExport : public InterruptedExport,
                        public ::testing::WithParamInterface<test_support::EndSignal> {};

TEST_P(SignalledExport, KeepsWhatWentOutAsIncompleteSaysWhereAndExitsWithTheSignal) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    QProcess process;
    startExport(process, 100);

    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), GetParam().signal), 0);
    ASSERT_TRUE(process.waitForFinished(60000));

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + GetParam().signal);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const QRegularExpressionMatch said =
        QRegularExpression(QString("^ddexport: interrupted by ") + GetParam().name +
                               " after record (\\d+) of 20000: winword keeps the incomplete "
                               "document as (.*)$",
                           QRegularExpression::MultilineOption)
            .match(err);
    ASSERT_TRUE(said.hasMatch()) << err.toStdString();
    EXPECT_EQ(said.captured(2), incomplete());
    const int sent = said.captured(1).toInt();
    EXPECT_GE(sent, 100);
    EXPECT_LT(sent, kRecords);
    // The last command is the one that says so; no table is made of a part.
    const auto commands = executedCommands(log());
    EXPECT_EQ(commands.back(), "[FileCloseIncomplete]");
    ASSERT_NO_FATAL_FAILURE(export_tests::expectNamesAndCitiesUpTo(incomplete(), sent));
    ASSERT_TRUE(winword.stop());
    EXPECT_TRUE(wholeDocuments().isEmpty()) << wholeDocuments().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledExport, test_support::endSignals(),
                         test_support::ByName());

// winword stopped (SIGSTOP) in the middle: ddexport's link breaks at its answer limit and it
// ends with status 1; winword, continued, finds the conversation broken off and keeps what it
// got as incomplete, never as a whole document.
TEST_F(InterruptedExport, AWinwordStoppedUntilTheLinkBreaksKeepsThePartAsIncomplete) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    QProcess process;
    // An answer limit of a second: the link breaks as it does at 5 s, sooner.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DDEXPORT_ANSWER_MS", "1000");
    process.setProcessEnvironment(environment);
    startExport(process, 100);
    const auto winwordPid = static_cast<pid_t>(winword.process().processId());

    ASSERT_EQ(::kill(winwordPid, SIGSTOP), 0);
    const bool ended = process.waitForFinished(60000);
    ::kill(winwordPid, SIGCONT);
    ASSERT_TRUE(ended);

    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Before the first record when winword stopped before it sent a single answer.
    EXPECT_TRUE(err.contains(QRegularExpression(
        "The link to WinWord was lost (after record \\d+|before the first record)")))
        << err.toStdString();
    ASSERT_TRUE(winword.stop());
    EXPECT_TRUE(wholeDocuments().isEmpty()) << wholeDocuments().join(", ").toStdString();
    std::string error;
    const auto paragraphs = readParagraphsWithPandoc(incomplete(), &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_GE(paragraphs.size(), 101u);
    EXPECT_EQ(paragraphs.front(), "NAME CITY"); // pandoc shows a tab as a blank
}

// Standard error goes to a reader that leaves after the first bytes: the progress lines that
// follow fail to be written (EPIPE, no SIGPIPE), and the export goes on to its end.
TEST_F(InterruptedExport, AStandardErrorThatNobodyReadsAnyMoreEndsNothing) {
    ASSERT_TRUE(winword.start({"--log", log()}));
    const QString out = logDir.filePath("many.docx");
    const QStringList stderrToHead{
        "bash", "-c", "\"$0\" \"$@\" 2>&1 >\"$OUT\" | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}"};
    qputenv("OUT", logDir.filePath("stdout").toUtf8());

    const ProgramRun run =
        runDdexport({"export", "MANY", "--work", work(), "--progress", "--out", out}, stderrToHead);
    qunsetenv("OUT");

    EXPECT_EQ(run.status, 0);
    std::string error;
    EXPECT_EQ(testing_support::readTableWithPandoc(out).rows.size(), 1u + kRecords);
}

// winword killed (SIGKILL) while it writes the document: ddexport says that the link broke
// before the answer, not that an answer is overdue; the temporary files of that save stay
// until a winword starts again, which removes them.
TEST_F(InterruptedExport, AWinwordKilledDuringTheSaveIsNamedAndItsTemporariesGoAtTheNextStart) {
    tables.paradox("LARGE.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}},
                   fixtures::namesAndCities(200000));
    ASSERT_TRUE(winword.start());
    QProcess process;
    process.start(program(), {"export", "LARGE", "--work", work()});
    ASSERT_TRUE(process.waitForStarted(10000));
    const auto temporaries = [&] {
        return QDir(winword.saveFolder())
            .entryList({".winword-save-*"}, QDir::Files | QDir::Hidden);
    };
    QDeadlineTimer deadline(120000);
    while (temporaries().isEmpty() && !deadline.hasExpired() &&
           process.state() == QProcess::Running) {
        QThread::usleep(200);
    }
    ASSERT_FALSE(temporaries().isEmpty())
        << "the save began; ddexport: " << process.readAllStandardError().toStdString();
    QElapsedTimer sinceKill;
    winword.kill();
    sinceKill.start();
    ASSERT_TRUE(process.waitForFinished(60000));

    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains("the link to winword broke before it answered the save"))
        << err.toStdString();
    EXPECT_FALSE(err.contains("gave no answer")) << err.toStdString();
    EXPECT_FALSE(temporaries().isEmpty()) << "a killed winword removes nothing";

    ASSERT_TRUE(winword.start());
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(", ").toStdString();
    EXPECT_TRUE(QDir(winword.saveFolder()).entryList({"*.docx"}, QDir::Files).isEmpty());
}

} // namespace
