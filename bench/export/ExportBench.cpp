// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end export against pandoc and against the floor of one socket round trip a record.
//
//   bench_export [SIZES]        for each size (default 10000,100000,1000000): writes BIG.DB and
//                               big.csv, times `ddexport export BIG --out` against a fresh
//                               winword, pandoc on the CSV, and a plain socket round trip per
//                               record; prints the figures and the ratios. With a display
//                               (xvfb-run), also one export pushed in the shown form.
//   bench_export write DIR N    writes DIR/BIG.DB and DIR/big.csv with N records
//   bench_export form DIR shown|hidden
//                               pushes Export in the form on DIR/BIG, its window shown on the
//                               display or hidden, and writes the seconds from the push to the
//                               end of the export into DIR/window-seconds
//
// Each figure of ddexport and the plain round trip is the median of three runs taken in turn
// (peak memory: the highest of them); pandoc runs once. Not a test: it asserts nothing. Run it
// on a quiet machine; the ratios within one run hold up better than the seconds.

#include "BenchData.h"
#include "RoundTrip.h"
#include "TimedRun.h"
#include "WindowedExport.h"
#include "export/ExportLine.h"
#include "export/WordCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using bench::bin;
using bench::figure;
using bench::median;
using bench::medianRun;
using bench::Run;
using bench::runTimed;
using bench::Winword;

constexpr int kRepeats = 3;

struct SizeFigures {
    long records = 0;
    Run ddexport;
    long winwordPeakKb = 0;
    Run pandoc;
    double roundTripUs = 0;
    std::optional<double> hiddenSeconds;
    std::optional<double> shownSeconds;
};

SizeFigures measure(long records, bool windowed) {
    SizeFigures f;
    f.records = records;
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString();
    std::fprintf(stderr, "%ld records: writing the tables\n", records);
    if (!bench::writeTables(path, records)) {
        std::fprintf(stderr, "could not write the tables\n");
        std::exit(1);
    }
    const QString saveDir = dir.filePath("save");
    QDir().mkpath(saveDir);

    // The machine's noise moves single figures by a third: each of ddexport's figures and the
    // floor is the median of a few runs, taken in turn.
    std::vector<Run> exports;
    std::vector<long> winwordPeaks;
    std::vector<double> roundTrips;
    std::vector<double> hidden;
    std::vector<double> shown;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        std::fprintf(stderr, "%ld records: ddexport export (%d of %d)\n", records, repeat + 1,
                     kRepeats);
        {
            Winword winword(dir.filePath("run1-" + QString::number(repeat)), saveDir);
            exports.push_back(runTimed({bin("ddexport"), "export", "BIG", "--work", path, "--out",
                                        path + "/ddexport-" + std::to_string(repeat) + ".docx"},
                                       std::chrono::seconds(1800)));
            winwordPeaks.push_back(winword.peakKb());
        }
        std::fprintf(stderr, "%ld records: plain socket round trips (%d of %d)\n", records,
                     repeat + 1, kRepeats);
        roundTrips.push_back(bench::plainRoundTripMicroseconds(records, [](long i) {
            return tool::word::insert(tool::exportLine(bench::record(i)));
        }));
        if (windowed) {
            // The same push in the same form, with the window hidden and then shown: only the
            // painting differs.
            for (const bool show : {false, true}) {
                std::fprintf(stderr, "%ld records: Export pushed in the %s form (%d of %d)\n",
                             records, show ? "shown" : "hidden", repeat + 1, kRepeats);
                Winword winword(dir.filePath((show ? "run3-" : "run2-") + QString::number(repeat)),
                                saveDir);
                const Run run =
                    runTimed({bin("bench_export"), "form", path, show ? "shown" : "hidden"},
                             std::chrono::seconds(1800));
                QFile result(dir.filePath("window-seconds"));
                if (run.finished && result.open(QIODevice::ReadOnly)) {
                    (show ? shown : hidden).push_back(result.readAll().trimmed().toDouble());
                }
            }
        }
    }
    f.ddexport = medianRun(exports);
    f.winwordPeakKb = *std::max_element(winwordPeaks.begin(), winwordPeaks.end());
    f.roundTripUs = median(roundTrips);
    if (!hidden.empty() && !shown.empty()) {
        f.hiddenSeconds = median(hidden);
        f.shownSeconds = median(shown);
    }

    std::fprintf(stderr, "%ld records: pandoc\n", records);
    // pandoc's heap grows with the table; capped so that the largest size cannot take the
    // machine's memory from everyone else.
    f.pandoc = runTimed({"pandoc", "+RTS", "-M8g", "-RTS", "-f", "csv", "-t", "docx", "-o",
                         path + "/pandoc.docx", path + "/big.csv"},
                        std::chrono::seconds(600));

    return f;
}

void report(const std::vector<SizeFigures>& sizes) {
    std::printf("\n%10s %12s %10s %12s %10s %10s %14s %12s\n", "records", "ddexport s", "us/rec",
                "ddexport MB", "winword MB", "pandoc s", "pandoc MB", "socket us");
    for (const SizeFigures& f : sizes) {
        const double perRecord = f.ddexport.seconds * 1e6 / static_cast<double>(f.records);
        std::printf("%10ld %12s %10.1f %12.1f %10.1f %10s %14s %12.2f\n", f.records,
                    figure(f.ddexport, "%.2f", f.ddexport.seconds).c_str(), perRecord,
                    f.ddexport.peakKb / 1024.0, f.winwordPeakKb / 1024.0,
                    figure(f.pandoc, "%.2f", f.pandoc.seconds).c_str(),
                    figure(f.pandoc, "%.1f", f.pandoc.peakKb / 1024.0).c_str(), f.roundTripUs);
    }
    std::printf("\nratios\n");
    for (const SizeFigures& f : sizes) {
        const double perRecord = f.ddexport.seconds * 1e6 / static_cast<double>(f.records);
        const double both = static_cast<double>(f.ddexport.peakKb + f.winwordPeakKb);
        std::printf("%10ld records: pandoc time / ddexport time %s, pandoc peak / (ddexport + "
                    "winword peak) %s, ddexport time a record / socket round trip %.2f\n",
                    f.records,
                    figure(f.pandoc, "%.1f", f.pandoc.seconds / f.ddexport.seconds).c_str(),
                    figure(f.pandoc, "%.1f", static_cast<double>(f.pandoc.peakKb) / both).c_str(),
                    perRecord / f.roundTripUs);
        if (f.shownSeconds && f.hiddenSeconds) {
            std::printf("%10ld records: Export pushed in the form, window shown %.2f s, hidden "
                        "%.2f s: shown / hidden %.2f\n",
                        f.records, *f.shownSeconds, *f.hiddenSeconds,
                        *f.shownSeconds / *f.hiddenSeconds);
        }
    }
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        // The fixed costs (start, table command, save, read-back) cancel out between sizes.
        const SizeFigures& a = sizes[i - 1];
        const SizeFigures& b = sizes[i];
        const double marginal = (b.ddexport.seconds - a.ddexport.seconds) * 1e6 /
                                static_cast<double>(b.records - a.records);
        std::printf("%10ld records: ddexport time a record between %ld and %ld records %.1f us, "
                    "%.2f times the socket round trip\n",
                    b.records, a.records, b.records, marginal, marginal / b.roundTripUs);
    }
    if (sizes.size() >= 2) {
        const SizeFigures& small = sizes.front();
        const SizeFigures& large = sizes.back();
        std::printf("%10ld records: ddexport peak / its peak at %ld records %.2f; winword grows "
                    "%.0f bytes a record\n",
                    large.records, small.records,
                    static_cast<double>(large.ddexport.peakKb) /
                        static_cast<double>(small.ddexport.peakKb),
                    static_cast<double>(large.winwordPeakKb - small.winwordPeakKb) * 1024.0 /
                        static_cast<double>(large.records - small.records));
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "write") {
        QCoreApplication app(argc, argv);
        return bench::writeTables(args[1], std::stol(args[2])) ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == "form") {
        return bench::pushExportInForm(argc, argv, args[1], args[2] == "shown");
    }
    QCoreApplication app(argc, argv);
    std::vector<long> sizes{10000, 100000, 1000000};
    if (args.size() == 1) {
        sizes.clear();
        for (const QString& size : QString::fromStdString(args[0]).split(',')) {
            sizes.push_back(size.toLong());
        }
    }
    const bool display = qEnvironmentVariableIsSet("DISPLAY");
    if (!display) {
        std::fprintf(stderr, "no display: the run with the window shown is left out (use "
                             "xvfb-run)\n");
    }
    // The programs run on their own platforms: ddexport export offscreen, the shown form on
    // the display.
    ::unsetenv("QT_QPA_PLATFORM");
    std::vector<SizeFigures> figures;
    const long windowedSize = sizes.size() > 1 ? sizes[1] : sizes[0];
    for (const long size : sizes) {
        figures.push_back(measure(size, display && size == windowedSize));
    }
    report(figures);
    return 0;
}
