// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The export's progress line: drawn in place on a terminal, a line per change elsewhere, and
// ended with the result; the whole program recorded through a pseudo-terminal.

#include "app/ProgressLine.h"

#include "export/ExportFixture.h"
#include "support/Numbered.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace {

using app::ProgressLine;
using app::ProgressState;
using namespace std::chrono_literals;

// What a ProgressLine writes, kept in memory.
class Written {
public:
    // open_memstream keeps the addresses of buffer_ and size_ and writes through them, so file_ is
    // declared last: the other two get their initial values before the stream exists.
    Written() : file_(open_memstream(&buffer_, &size_)) {}
    // Closing can still flush and move the buffer, so free comes second; the stream leaves that
    // memory to whoever opened it.
    ~Written() {
        std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* file() { return file_; }
    // buffer_ and size_ are only up to date after a flush or a close, hence the fflush before they
    // are read.
    std::string text() {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// Parts are joined by two spaces and left out when they have nothing to tell: an empty gauge, no
// records, a rate of 0. An empty text reads as Exporting, and 1234.4 is rounded to 1234.
TEST(ProgressLine, TellsTheBoxTextTheGaugeTheRecordsAndTheirRate) {
    EXPECT_EQ(ProgressLine::describe({"DDE link established!", "", 0}, 0), "DDE link established!");
    EXPECT_EQ(ProgressLine::describe({"Sending data to WinWord", "42%", 420}, 1234.4),
              "Sending data to WinWord  42%  420 records  1234 records/s");
    EXPECT_EQ(ProgressLine::describe({"", "100%", 7}, 0), "Exporting  100%  7 records");
}

// Text and gauge take 28 of the 30 columns. The records would need 13 more, so they are dropped,
// with no trailing spaces left behind. Between them, interrupt and finish write a single clear
// before the result.
TEST(ProgressLine, OnATerminalIsRedrawnInPlaceAndCutToTheWidth) {
    Written out;
    ProgressLine line(out.file(), true, 30);
    // The times are handed in, so a second passes without any waiting.
    const auto start = ProgressLine::Clock::now();
    line.show({"Sending data to WinWord", "10%", 100}, start);
    line.show({"Sending data to WinWord", "20%", 300}, start + 1s);
    line.interrupt();
    line.finish("Exported 300 records in 1.0 s");
    EXPECT_EQ(out.text(), "\rSending data to WinWord  10%\x1b[K"
                          "\rSending data to WinWord  20%\x1b[K"
                          "\r\x1b[K"
                          "Exported 300 records in 1.0 s\n");
}

// The second state changes only the record count, from 100 to 110, and writes nothing. The rate is
// taken from the first state: 200 - 100 records over 2 s gives 50.
TEST(ProgressLine, ElsewhereWritesALineForEachChangeOfTextOrGauge) {
    Written out;
    ProgressLine line(out.file(), false, 0);
    const auto start = ProgressLine::Clock::now();
    line.show({"Sending data to WinWord", "10%", 100}, start);
    line.show({"Sending data to WinWord", "10%", 110}, start + 1s);
    line.show({"Sending data to WinWord", "11%", 200}, start + 2s);
    line.interrupt();
    line.finish("Exported 200 records in 2.0 s");
    EXPECT_EQ(out.text(), "Sending data to WinWord  10%  100 records\n"
                          "Sending data to WinWord  11%  200 records  50 records/s\n"
                          "Exported 200 records in 2.0 s\n");
}

// 4200 records in 3.4 s is 1235.3 a second, shown as 1235. An incomplete export gives both counts
// but no rate, and a duration of 0 ms gives no rate either.
TEST(ProgressLine, TheResultSaysWhatCameOfTheExport) {
    EXPECT_EQ(app::exportResult(4200, 4200, true, 3400ms),
              "Exported 4200 records in 3.4 s (1235 records/s)");
    EXPECT_EQ(app::exportResult(10, 50, false, 500ms),
              "Export incomplete: 10 of 50 records sent in 0.5 s");
    EXPECT_EQ(app::exportResult(1, 1, true, 0ms), "Exported 1 record in 0.0 s");
}

// ddexport export with its standard error on a pseudo-terminal, standard output on a pipe.
struct TerminalRun {
    // Stays -1 when there was no pseudo-terminal or the program had to be killed, so a check for
    // status 0 fails in both cases.
    int status = -1;
    std::string terminal;
    QString out;
};

TerminalRun runOnATerminal(const QStringList& arguments) {
    TerminalRun run;
    int master = -1;
    int slave = -1;
    // 100 columns leave room for the whole line, including the rate that the test looks for just
    // before the clear.
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 24;
    // ASSERT macros need a function returning void, so the failure is recorded here and an
    // unfilled run is returned.
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    QProcess process;
    // Runs in the child between fork and exec, putting the terminal over the standard error that
    // QProcess had set up. Standard output stays on its pipe.
    process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    process.start(QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/ddexport",
                  arguments);
    ::close(slave);
    // The master does not block, so read gives -1 when nothing is waiting, and also once the last
    // slave descriptor is closed; either ends the loop.
    auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) {
            run.terminal.append(buffer, static_cast<std::size_t>(n));
        }
    };
    QDeadlineTimer deadline(60000);
    // The terminal holds only a limited amount of unread output, and a full one would block the
    // program, so it is emptied between waits of 20 ms.
    while (!process.waitForFinished(20) && !deadline.hasExpired()) {
        drain();
    }
    // Picks up what was written after the last round, such as the result line, before the master
    // is closed.
    drain();
    ::close(master);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "ddexport did not finish";
        return run;
    }
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

class ProgramProgress : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running without a winword.
        ASSERT_TRUE(winword.start());
        std::vector<fixtures::Row> rows;
        for (int i = 1; i <= kRecords; ++i) {
            rows.push_back({test_support::numbered("Name", i)});
        }
        tables.paradox("PEOPLE.DB", {{"NAME", "ALPHA", 20}}, rows);
    }
    QString work() const { return QString::fromStdString(tables.path()); }

    static constexpr int kRecords = 400;
    testing_support::RunningWinword winword; // its socket folder is this test's
    fixtures::TableDir tables;
};

TEST_F(ProgramProgress, OnATerminalTheLineIsRedrawnInPlaceAndEndsWithTheResult) {
    const TerminalRun run = runOnATerminal({"export", "PEOPLE", "--work", work()});
    ASSERT_EQ(run.status, 0) << run.terminal;
    // Redrawn: each state starts at the left edge and clears what the last one left.
    EXPECT_NE(run.terminal.find("\rSending data to WinWord  "), std::string::npos) << run.terminal;
    EXPECT_NE(run.terminal.find("%  "), std::string::npos) << run.terminal;
    EXPECT_NE(run.terminal.find(" records/s\x1b[K"), std::string::npos) << run.terminal;
    // The terminal turns each line feed into a carriage return and a line feed.
    const std::string ending = "Exported " + std::to_string(kRecords) + " records in ";
    const auto result = run.terminal.rfind(ending);
    ASSERT_NE(result, std::string::npos) << run.terminal;
    // The first line feed is also the last character, so the redrawn states never started a new
    // line.
    EXPECT_EQ(run.terminal.find('\n'), run.terminal.size() - 1) << "one line only";
    EXPECT_EQ(run.terminal.substr(result - 4, 4), "\r\x1b[K") << run.terminal;
    // The path goes to standard output, untouched by the line.
    EXPECT_EQ(run.out.trimmed(), winword.savedFile("Document1.docx"));
}

TEST_F(ProgramProgress, ElsewhereOnlyWhenAskedForAndThenALinePerChange) {
    QProcess process;
    process.start(QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/ddexport",
                  {"export", "PEOPLE", "--work", work(), "--progress"});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_FALSE(err.contains('\r')) << err.toStdString();
    EXPECT_TRUE(err.contains("Sending data to WinWord  ")) << err.toStdString();
    EXPECT_TRUE(err.endsWith('\n'));
    // Trimming first matters: with the final line feed in place, the last section would be empty.
    EXPECT_TRUE(err.trimmed().section('\n', -1).startsWith(
        QString("Exported %1 records in ").arg(kRecords)))
        << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
              winword.savedFile("Document1.docx"));
}

} // namespace
