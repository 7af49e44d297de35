// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The export into LibreOffice Writer beside the same export into winword's own engine.
//
//   bench_writer [SIZES]   for each size (default 1000,10000,100000): writes BIG.DB, then times
//                          `ddexport export BIG --out` against a fresh headless winword of each
//                          engine; prints the time and peak memory of each (ddexport, winword
//                          and, with Writer, LibreOffice's soffice.bin), the ratios, and the
//                          time of each kind of call into LibreOffice from winword's --log, the
//                          largest named.
//
// The Writer run starts once LibreOffice has started, so that its start (also in the log) is
// not the export's. One run of each: the Writer runs take minutes. Not a test: it asserts
// nothing.

#include "BenchData.h"
#include "ProcessStatus.h"
#include "TimedRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::bin;
using bench::figure;
using bench::Run;
using bench::runTimed;
using bench::Winword;

struct SizeFigures {
    long records = 0;
    Run own;
    long ownWinwordKb = 0;
    Run writer;
    long writerWinwordKb = 0;
    long officeKb = 0;
    double officeStartMs = 0;
    // Milliseconds spent in each kind of call into LibreOffice during the export.
    std::map<std::string, double> callMs;
};

// The soffice.bin that `winword` started, or -1.
pid_t officeOf(pid_t winword) {
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // pid (comm) state ppid ...
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype close = line.lastIndexOf(')');
        const QStringList rest = line.mid(close + 2).split(' ');
        if (line.contains("(soffice.bin)") && rest.size() > 1 && rest[1].toLongLong() == winword) {
            return static_cast<pid_t>(entry.toLongLong());
        }
    }
    return -1;
}

// The calls of the log as "what" -> milliseconds, added up.
std::map<std::string, double> callsInLog(const QString& path) {
    std::map<std::string, double> calls;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly)) {
        return calls;
    }
    static const QRegularExpression call("writer: (.+): (\\d+) ms$");
    for (const QByteArray& line : log.readAll().split('\n')) {
        const auto match = call.match(QString::fromUtf8(line).trimmed());
        if (match.hasMatch()) {
            calls[match.captured(1).toStdString()] += match.captured(2).toDouble();
        }
    }
    return calls;
}

SizeFigures measure(long records) {
    SizeFigures f;
    f.records = records;
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString();
    std::fprintf(stderr, "%ld records: writing the table\n", records);
    if (!bench::writeTables(path, records)) {
        std::fprintf(stderr, "could not write the table\n");
        std::exit(1);
    }
    const QString saveDir = dir.filePath("save");
    QDir().mkpath(saveDir);

    std::fprintf(stderr, "%ld records: winword's own engine\n", records);
    {
        const Winword winword(dir.filePath("own"), saveDir);
        f.own = runTimed(
            {bin("ddexport"), "export", "BIG", "--work", path, "--out", path + "/own.docx"},
            std::chrono::seconds(600));
        f.ownWinwordKb = winword.peakKb();
    }

    std::fprintf(stderr, "%ld records: LibreOffice Writer\n", records);
    const QString log = dir.filePath("writer.log");
    const Winword winword(dir.filePath("writer"), saveDir, {}, {},
                          {"--engine", "writer", "--log", log.toStdString()});
    for (int i = 0; i < 1200 && callsInLog(log).empty(); ++i) {
        QThread::msleep(100);
    }
    const auto started = callsInLog(log);
    f.officeStartMs =
        started.count("the start of LibreOffice") != 0 ? started.at("the start of LibreOffice") : 0;
    // LibreOffice's peak is read while the export runs: winword kills a LibreOffice that
    // runs past its bound.
    const pid_t office = officeOf(winword.pid());
    std::atomic<bool> exporting{true};
    std::thread sampler([&] {
        while (exporting) {
            f.officeKb = std::max(f.officeKb, bench::statusKilobytes(office, "VmHWM:"));
            QThread::msleep(250);
        }
    });
    f.writer = runTimed({bin("ddexport"), "export", "BIG", "--work", path, "--word-processor",
                         "writer", "--out", path + "/writer.docx"},
                        std::chrono::seconds(1800));
    exporting = false;
    sampler.join();
    f.writerWinwordKb = winword.peakKb();
    f.callMs = callsInLog(log);
    f.callMs.erase("the start of LibreOffice");
    return f;
}

void report(const std::vector<SizeFigures>& sizes) {
    std::printf("\n%10s %-8s %10s %12s %11s %14s\n", "records", "engine", "seconds", "ddexport MB",
                "winword MB", "LibreOffice MB");
    for (const SizeFigures& f : sizes) {
        std::printf("%10ld %-8s %10s %12.1f %11.1f %14s\n", f.records, "winword",
                    figure(f.own, "%.2f", f.own.seconds).c_str(), f.own.peakKb / 1024.0,
                    f.ownWinwordKb / 1024.0, "");
        std::printf("%10ld %-8s %10s %12.1f %11.1f %14.1f\n", f.records, "writer",
                    figure(f.writer, "%.2f", f.writer.seconds).c_str(), f.writer.peakKb / 1024.0,
                    f.writerWinwordKb / 1024.0, f.officeKb / 1024.0);
    }
    std::printf("\nratios and calls into LibreOffice\n");
    for (const SizeFigures& f : sizes) {
        const double both = static_cast<double>(f.writerWinwordKb + f.officeKb);
        std::printf("%10ld records: writer time / winword's own %s, writer's memory (winword + "
                    "LibreOffice) / winword's own %.1f; LibreOffice started in %.0f ms before\n",
                    f.records,
                    f.own.finished
                        ? figure(f.writer, "%.1f", f.writer.seconds / f.own.seconds).c_str()
                        : "(no own figure)",
                    both / static_cast<double>(std::max(1L, f.ownWinwordKb)), f.officeStartMs);
        std::string largest;
        for (const auto& [what, ms] : f.callMs) {
            if (largest.empty() || ms > f.callMs.at(largest)) {
                largest = what;
            }
        }
        for (const auto& [what, ms] : f.callMs) {
            std::printf("%10s %-26s %10.0f ms\n", "", what.c_str(), ms);
        }
        if (!largest.empty() && f.writer.seconds > 0) {
            std::printf("%10s largest cost: %s, %.0f%% of the export's %.1f s\n", "",
                        largest.c_str(), f.callMs.at(largest) / 10.0 / f.writer.seconds,
                        f.writer.seconds);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<long> sizes{1000, 10000, 100000};
    if (argc == 2) {
        sizes.clear();
        for (const QString& size : QString::fromUtf8(argv[1]).split(',')) {
            sizes.push_back(size.toLong());
        }
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<SizeFigures> figures;
    for (const long size : sizes) {
        figures.push_back(measure(size));
    }
    report(figures);
    return 0;
}
