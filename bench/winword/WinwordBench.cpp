// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Measures winword under an export of a large table: a million Insert commands (a few waiting
// for each answer, the rest posted ahead of their answers as the export sends them), the table
// command and the save, against a plain socket round trip measured in the same run.
// Run: build/bin/bench_winword [rows] (default 1000000). Not a test: it asserts nothing.

#include "IdleConversation.h"
#include "ProcessStatus.h"
#include "RoundTrip.h"
#include "host/dde/Channel.h"
#include "host/dde/Frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start, long count = 1) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
           static_cast<double>(count);
}

std::string recordLine(long i) {
    const std::string n = std::to_string(i);
    return "Smith" + n + "\tRome\t" + n + " Via del Corso\r";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    QTemporaryDir runtime;
    QTemporaryDir save;
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);

    QProcess winword;
    winword.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto launched = Clock::now();
    winword.start(QCoreApplication::applicationDirPath() + "/winword",
                  {"--headless", "--save-dir", save.path()});
    host::dde::Channel channel;
    while (!channel.open("WINWORD")) {
        if (!winword.waitForStarted(0) && winword.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "winword did not start\n");
            return 1;
        }
        QThread::usleep(200);
    }
    const double startupMs = microsecondsSince(launched) / 1000.0;
    const qint64 pid = winword.processId();
    const long baselineKb = bench::statusKilobytes(pid, "VmRSS:");

    const double plainUs = bench::plainRoundTripMicroseconds(
        std::min(rows, 200000L), [](long i) { return "[Insert \"" + recordLine(i) + "\"]"; });

    channel.execute("[FileNewDefault]");
    channel.execute("[Insert \"Name\tCity\tStreet\r\"]");
    std::size_t textBytes = 0;
    // A few one at a time, each waiting for its answer; then the rest posted ahead of their
    // answers, as the export sends its records.
    const long waited = std::min(rows, 20000L);
    auto start = Clock::now();
    for (long i = 0; i < waited; ++i) {
        const std::string line = recordLine(i);
        textBytes += line.size();
        if (!channel.execute("[Insert \"" + line + "\"]")) {
            std::fprintf(stderr, "Insert %ld refused: %s\n", i, channel.lastError().c_str());
            return 1;
        }
    }
    const double waitedUs = microsecondsSince(start, waited);
    const double cpuBeforeInserts = bench::cpuMilliseconds(pid);
    const double ownCpuBefore = bench::cpuMilliseconds(::getpid());
    start = Clock::now();
    for (long i = waited; i < rows; ++i) {
        const std::string line = recordLine(i);
        textBytes += line.size();
        if (!channel.post("[Insert \"" + line + "\"]")) {
            std::fprintf(stderr, "Insert %ld not sent: %s\n", i, channel.lastError().c_str());
            return 1;
        }
    }
    if (!channel.drain() || channel.posted().refused > 0) {
        std::fprintf(stderr, "posted Inserts failed: %s\n", channel.lastError().c_str());
        return 1;
    }
    const long posted = rows - waited;
    const double insertUs = microsecondsSince(start, std::max(posted, 1L));
    const double insertsCpuUs =
        (bench::cpuMilliseconds(pid) - cpuBeforeInserts) * 1000.0 / std::max(posted, 1L);
    const double clientCpuUs =
        (bench::cpuMilliseconds(::getpid()) - ownCpuBefore) * 1000.0 / std::max(posted, 1L);
    // A conversation that stays open with nothing to say must cost neither end anything.
    const bench::IdleCost idle =
        bench::measureIdleConversation(pid, std::chrono::milliseconds(2000));
    start = Clock::now();
    channel.execute("[StartOfDocument 1]");
    const bool table = channel.execute("[TableInsertTable .ConvertFrom = 1, .NumColumns = 3, "
                                       ".NumRows = " +
                                       std::to_string(rows) + ", .InitialColWidth = \"Auto\"]");
    const double tableMs = microsecondsSince(start) / 1000.0;

    start = Clock::now();
    channel.close();
    const QString saved = save.filePath("Document1.docx");
    QDeadlineTimer deadline(600000);
    while (!QFile::exists(saved) && !deadline.hasExpired()) {
        QThread::msleep(5);
    }
    const double saveMs = microsecondsSince(start) / 1000.0;
    const long peakKb = bench::statusKilobytes(pid, "VmHWM:");
    winword.terminate();
    winword.waitForFinished(60000);

    std::printf("rows                         %ld (%.1f MB of text)\n", rows, textBytes / 1e6);
    std::printf("start to listening           %.1f ms\n", startupMs);
    std::printf("plain socket round trip      %.2f us\n", plainUs);
    std::printf("Insert, waiting for each     %.2f us (%.2fx the plain round trip)\n", waitedUs,
                waitedUs / plainUs);
    std::printf("Insert, posted ahead         %.2f us (%.2fx the plain round trip)\n", insertUs,
                insertUs / plainUs);
    std::printf("processor time a posted Insert: winword %.2f us, this client %.2f us (%.2f "
                "cores busy)\n",
                insertsCpuUs, clientCpuUs, (insertsCpuUs + clientCpuUs) / insertUs);
    std::printf("processor time in %lld ms of an open, idle conversation: winword %.3f ms, "
                "this client %.3f ms\n",
                static_cast<long long>(idle.span.count()), idle.serverMs, idle.clientMs);
    std::printf("StartOfDocument + table      %.1f ms (%s)\n", tableMs,
                table ? "accepted" : "REFUSED");
    std::printf("save after the conversation  %.1f ms, %.1f MB .docx\n", saveMs,
                static_cast<double>(QFileInfo(saved).size()) / 1e6);
    std::printf("winword memory               %.1f MB at start, %.1f MB peak (%.2f bytes per byte "
                "of text)\n",
                baselineKb / 1024.0, peakKb / 1024.0,
                textBytes > 0 ? (peakKb - baselineKb) * 1024.0 / static_cast<double>(textBytes)
                              : 0.0);
    return table && QFile::exists(saved) ? 0 : 1;
}
