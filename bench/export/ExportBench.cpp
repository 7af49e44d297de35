// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end export against its floor, against pandoc, and on few processors.
//
//   bench_export [SIZES] [--baseline DIR]
//                               for each size (default 10000,100000,1000000): writes BIG.DB and
//                               big.csv and times, in turn:
//                               - `ddexport export BIG --out` against a fresh winword: wall
//                                 time, processor time of both, peak memory of both;
//                               - the floor: the same table read, the same lines made and the
//                                 same document written by the same writer in one process;
//                               - the export with ddexport and winword pinned to processors 0
//                                 and 1, the same with a busy loop pinned to processor 0 beside
//                                 it, and both pinned to processor 0 alone;
//                               - with --baseline, the export by DIR/ddexport and DIR/winword
//                                 (another build's) on all processors;
//                               - pandoc on the CSV (up to 100,000 records);
//                               - with a display (xvfb-run), at the middle size: one export
//                                 pushed in the form, its window hidden and then shown.
//                               - once, before the sizes: an open conversation with a
//                                 winword of its own that says nothing for 2 s, the processor
//                                 time of both ends.
//                               Prints the figures, the ratios, and each goal of the export
//                               with its figure and whether it is met.
//   bench_export write DIR N    writes DIR/BIG.DB and DIR/big.csv with N records
//   bench_export floor DIR OUT  the floor on DIR/BIG, saved as OUT
//   bench_export form DIR shown|hidden
//                               pushes Export in the form on DIR/BIG, its window shown on the
//                               display or hidden, and writes the seconds from the push to the
//                               end of the export into DIR/window-seconds
//   bench_export readback FILE ROWS CELLS [RUNS]
//                               reads a saved document back as the export does (default 5
//                               times) and prints the processor and wall time of each reading
//                               and their medians
//
// Each figure but pandoc's is the median of three runs taken in turn (peak memory: the highest
// of them). Not a test: a goal not met fails nothing. The machine may be shared: it prints the load
// average before and after, and the ratios within one run hold up better than the seconds.

#include "BenchData.h"
#include "FloorExport.h"
#include "IdleConversation.h"
#include "TimedRun.h"
#include "WindowedExport.h"
#include "app/SavedTable.h"
#include "host/dde/Channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::bin;
using bench::figure;
using bench::median;
using bench::medianRun;
using bench::Run;
using bench::runTimed;
using bench::spawn;
using bench::Winword;

// Where the processes of one run may run: every processor, or those `taskset -c` names.
struct Placement {
    const char* name;
    const char* cores;  // null: anywhere
    bool busyNeighbour; // a busy loop on processor 0 beside the run
};

constexpr Placement kAnywhere{"all processors", nullptr, false};
constexpr std::array kPinned{Placement{"2 processors (0,1)", "0,1", false},
                             Placement{"2 processors, a busy loop on 0", "0,1", true},
                             Placement{"1 processor (0)", "0", false}};

// The command that runs a program where `where` says.
std::vector<std::string> launcher(const Placement& where) {
    if (where.cores == nullptr) {
        return {};
    }
    return {"taskset", "-c", where.cores};
}

std::vector<std::string> placed(const Placement& where, std::vector<std::string> argv) {
    std::vector<std::string> placedArgv = launcher(where);
    placedArgv.insert(placedArgv.end(), argv.begin(), argv.end());
    return placedArgv;
}

// A process that keeps processor 0 busy for as long as it lives.
class BusyNeighbour {
public:
    BusyNeighbour() : pid_(spawn({"taskset", "-c", "0", "sh", "-c", "while :; do :; done"})) {}
    ~BusyNeighbour() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_;
};

constexpr int kRepeats = 3;
constexpr long kLargestForPandoc = 100000;

// The two programs of an export: this build's, or those of another build to compare with.
struct Programs {
    std::string ddexport;
    std::string winword;
};

Programs thisBuild() {
    return {bin("ddexport"), bin("winword")};
}

// One export: ddexport's run, and winword's processor time and peak.
struct Export {
    Run ddexport;
    double winwordCpuSeconds = 0;
    long winwordPeakKb = 0;
    double cpuShare() const { return (ddexport.cpuSeconds + winwordCpuSeconds) / ddexport.seconds; }
};

Export medianExport(std::vector<Export> exports) {
    std::vector<Run> runs;
    long winwordPeak = 0;
    for (const Export& e : exports) {
        runs.push_back(e.ddexport);
        winwordPeak = std::max(winwordPeak, e.winwordPeakKb);
    }
    const Run middle = medianRun(runs);
    Export result;
    for (const Export& e : exports) {
        if (e.ddexport.seconds == middle.seconds) {
            result = e;
        }
    }
    result.ddexport = middle;
    result.winwordPeakKb = winwordPeak;
    return result;
}

struct SizeFigures {
    long records = 0;
    double textBytesPerRecord = 0; // of the lines sent, as big.csv holds them
    Export unpinned;
    Run floor;
    std::vector<Export> pinned; // in the order of kPinned
    std::optional<Export> baseline;
    Run pandoc;
    std::optional<double> hiddenSeconds;
    std::optional<double> shownSeconds;
};

class SizeRun {
public:
    SizeRun(QTemporaryDir& dir, long records) : dir_(dir), records_(records) {}

    Export exportOnce(const Placement& where, int repeat, const Programs& programs,
                      const char* whose = "") {
        const std::string path = dir_.path().toStdString();
        const QString saveDir = dir_.filePath("save");
        QDir().mkpath(saveDir);
        std::optional<BusyNeighbour> neighbour;
        if (where.busyNeighbour) {
            neighbour.emplace();
        }
        Winword winword(dir_.filePath("run-" + QString::number(++runs_)), saveDir, launcher(where),
                        programs.winword);
        Export e;
        const std::string out = path + "/ddexport-" + std::to_string(runs_) + ".docx";
        e.ddexport = runTimed(
            placed(where, {programs.ddexport, "export", "BIG", "--work", path, "--out", out}),
            std::chrono::seconds(1800));
        e.winwordCpuSeconds = winword.cpuSeconds();
        e.winwordPeakKb = winword.peakKb();
        // Each document is large: none is kept.
        QFile::remove(QString::fromStdString(out));
        std::fprintf(stderr, "%ld records, %s%s (%d of %d): %.2f s\n", records_, whose, where.name,
                     repeat + 1, kRepeats, e.ddexport.seconds);
        return e;
    }

    Run floorOnce(int repeat) {
        const std::string path = dir_.path().toStdString();
        const std::string out = path + "/floor-" + std::to_string(++runs_) + ".docx";
        const Run run =
            runTimed({bin("bench_export"), "floor", path, out}, std::chrono::seconds(1800));
        QFile::remove(QString::fromStdString(out));
        std::fprintf(stderr, "%ld records, floor (%d of %d): %.2f s\n", records_, repeat + 1,
                     kRepeats, run.seconds);
        return run;
    }

    std::optional<double> formOnce(bool shown) {
        Winword winword(dir_.filePath("form-" + QString::number(++runs_)), dir_.filePath("save"));
        const Run run = runTimed(
            {bin("bench_export"), "form", dir_.path().toStdString(), shown ? "shown" : "hidden"},
            std::chrono::seconds(1800));
        QFile result(dir_.filePath("window-seconds"));
        if (!run.finished || !result.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return result.readAll().trimmed().toDouble();
    }

private:
    QTemporaryDir& dir_;
    long records_;
    int runs_ = 0;
};

SizeFigures measure(long records, bool windowed, const std::optional<Programs>& baseline) {
    SizeFigures f;
    f.records = records;
    QTemporaryDir dir;
    std::fprintf(stderr, "%ld records: writing the tables\n", records);
    if (!bench::writeTables(dir.path().toStdString(), records)) {
        std::fprintf(stderr, "could not write the tables\n");
        std::exit(1);
    }
    // big.csv's lines are the export's lines with commas for tabs: as long, byte for byte.
    f.textBytesPerRecord = static_cast<double>(QFileInfo(dir.filePath("big.csv")).size()) /
                           static_cast<double>(records + 1);
    SizeRun size(dir, records);
    std::vector<Export> unpinned;
    std::vector<Run> floors;
    std::vector<std::vector<Export>> pinned(kPinned.size());
    std::vector<Export> baselines;
    std::vector<double> hidden;
    std::vector<double> shown;
    // The machine's load moves single figures: every kind of run is repeated, in turn.
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        unpinned.push_back(size.exportOnce(kAnywhere, repeat, thisBuild()));
        floors.push_back(size.floorOnce(repeat));
        for (std::size_t p = 0; p < kPinned.size(); ++p) {
            pinned[p].push_back(size.exportOnce(kPinned[p], repeat, thisBuild()));
        }
        if (baseline) {
            baselines.push_back(size.exportOnce(kAnywhere, repeat, *baseline, "the baseline, "));
        }
        if (windowed) {
            // The same push in the same form, hidden and then shown: only the painting differs.
            if (const auto seconds = size.formOnce(false)) {
                hidden.push_back(*seconds);
            }
            if (const auto seconds = size.formOnce(true)) {
                shown.push_back(*seconds);
            }
        }
    }
    f.unpinned = medianExport(unpinned);
    f.floor = medianRun(floors);
    for (const auto& runs : pinned) {
        f.pinned.push_back(medianExport(runs));
    }
    if (!baselines.empty()) {
        f.baseline = medianExport(baselines);
    }
    if (!hidden.empty() && !shown.empty()) {
        f.hiddenSeconds = median(hidden);
        f.shownSeconds = median(shown);
    }
    if (records <= kLargestForPandoc) {
        std::fprintf(stderr, "%ld records: pandoc\n", records);
        const std::string path = dir.path().toStdString();
        // pandoc's heap grows with the table: capped, so that it cannot take the machine's
        // memory from everyone else.
        f.pandoc = runTimed({"pandoc", "+RTS", "-M8g", "-RTS", "-f", "csv", "-t", "docx", "-o",
                             path + "/pandoc.docx", path + "/big.csv"},
                            std::chrono::seconds(600));
    } else {
        f.pandoc.note = "not run above " + std::to_string(kLargestForPandoc) + " records";
    }
    return f;
}

// An open conversation with a winword of its own that says nothing for two seconds, after
// a document was started and a line inserted: what it costs both ends.
std::optional<bench::IdleCost> measureIdle() {
    QTemporaryDir dir;
    const Winword winword(dir.filePath("run"), dir.filePath("save"));
    host::dde::Channel channel;
    if (!channel.open("WINWORD") || !channel.execute("[FileNewDefault]") ||
        !channel.execute("[Insert \"ID\tNAME\r\"]")) {
        std::fprintf(stderr, "idle conversation: %s\n", channel.lastError().c_str());
        return std::nullopt;
    }
    return bench::measureIdleConversation(winword.pid(), std::chrono::milliseconds(2000));
}

std::string loadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) {
        return "unknown";
    }
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() >= 3 ? (fields[0] + " " + fields[1] + " " + fields[2]).toStdString()
                              : "unknown";
}

void report(const std::vector<SizeFigures>& sizes) {
    std::printf("\n%9s %11s %9s %8s %11s %10s %10s %11s %10s\n", "records", "ddexport s", "floor s",
                "us/rec", "cpu us/rec", "ddex. MB", "winw. MB", "pandoc s", "pandoc MB");
    for (const SizeFigures& f : sizes) {
        const Export& e = f.unpinned;
        const auto n = static_cast<double>(f.records);
        std::printf("%9ld %11s %9s %8.2f %11.2f %10.1f %10.1f %11s %10s\n", f.records,
                    figure(e.ddexport, "%.2f", e.ddexport.seconds).c_str(),
                    figure(f.floor, "%.2f", f.floor.seconds).c_str(), e.ddexport.seconds * 1e6 / n,
                    (e.ddexport.cpuSeconds + e.winwordCpuSeconds) * 1e6 / n,
                    e.ddexport.peakKb / 1024.0, e.winwordPeakKb / 1024.0,
                    figure(f.pandoc, "%.2f", f.pandoc.seconds).c_str(),
                    figure(f.pandoc, "%.1f", f.pandoc.peakKb / 1024.0).c_str());
    }
    std::printf("\n%9s", "records");
    for (const Placement& where : kPinned) {
        std::printf(" %32s", where.name);
    }
    std::printf("\n");
    for (const SizeFigures& f : sizes) {
        std::printf("%9ld", f.records);
        for (const Export& e : f.pinned) {
            const std::string text =
                figure(e.ddexport, "%.2f s", e.ddexport.seconds) + " (" +
                figure(e.ddexport, "%.2fx", e.ddexport.seconds / f.unpinned.ddexport.seconds) + ")";
            std::printf(" %32s", text.c_str());
        }
        std::printf("\n");
    }

    std::printf("\nratios\n");
    for (const SizeFigures& f : sizes) {
        const Export& e = f.unpinned;
        const auto n = static_cast<double>(f.records);
        std::printf("%9ld records: ddexport time / floor time %s; processor time of ddexport "
                    "and winword / wall time %.2f (ddexport %.2f s, winword %.2f s; a record: "
                    "ddexport %.2f us, winword %.2f us)\n",
                    f.records,
                    figure(f.floor, "%.2f", e.ddexport.seconds / f.floor.seconds).c_str(),
                    e.cpuShare(), e.ddexport.cpuSeconds, e.winwordCpuSeconds,
                    e.ddexport.cpuSeconds * 1e6 / n, e.winwordCpuSeconds * 1e6 / n);
        if (f.pandoc.finished && f.records == kLargestForPandoc) {
            const double both = static_cast<double>(e.ddexport.peakKb + e.winwordPeakKb);
            std::printf("%9ld records: pandoc time / ddexport time %.1f, pandoc peak / "
                        "(ddexport + winword peak) %.1f\n",
                        f.records, f.pandoc.seconds / e.ddexport.seconds,
                        static_cast<double>(f.pandoc.peakKb) / both);
        }
        for (std::size_t p = 0; p < kPinned.size(); ++p) {
            const Export& pinned = f.pinned[p];
            std::printf(
                "%9ld records: %s / all processors %s; processor time / wall time %.2f\n",
                f.records, kPinned[p].name,
                figure(pinned.ddexport, "%.2f", pinned.ddexport.seconds / e.ddexport.seconds)
                    .c_str(),
                pinned.cpuShare());
        }
        if (f.baseline) {
            const Run& old = f.baseline->ddexport;
            std::printf(
                "%9ld records: the baseline on all processors %s s (processor time / "
                "wall time %.2f); this build / the baseline %s; 1 processor / the "
                "baseline on all processors %s\n",
                f.records, figure(old, "%.2f", old.seconds).c_str(), f.baseline->cpuShare(),
                figure(old, "%.2f", e.ddexport.seconds / old.seconds).c_str(),
                figure(old, "%.2f", f.pinned.back().ddexport.seconds / old.seconds).c_str());
        }
        if (f.shownSeconds && f.hiddenSeconds) {
            std::printf("%9ld records: Export pushed in the form, window shown %.2f s, hidden "
                        "%.2f s: shown / hidden %.2f\n",
                        f.records, *f.shownSeconds, *f.hiddenSeconds,
                        *f.shownSeconds / *f.hiddenSeconds);
        }
    }
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        // The fixed costs (start, table command, save, read-back) cancel out between sizes.
        const SizeFigures& a = sizes[i - 1];
        const SizeFigures& b = sizes[i];
        const double marginal = (b.unpinned.ddexport.seconds - a.unpinned.ddexport.seconds) * 1e6 /
                                static_cast<double>(b.records - a.records);
        std::printf("%9ld records: ddexport time a record between %ld and %ld records %.2f us\n",
                    b.records, a.records, b.records, marginal);
    }
    if (sizes.size() >= 2) {
        const SizeFigures& small = sizes.front();
        const SizeFigures& large = sizes.back();
        std::printf(
            "%9ld records: ddexport peak / its peak at %ld records %.2f; winword grows "
            "%.0f bytes a record\n",
            large.records, small.records,
            static_cast<double>(large.unpinned.ddexport.peakKb) /
                static_cast<double>(small.unpinned.ddexport.peakKb),
            static_cast<double>(large.unpinned.winwordPeakKb - small.unpinned.winwordPeakKb) *
                1024.0 / static_cast<double>(large.records - small.records));
    }
}

// One goal of the export, with this run's figure for it.
struct Goal {
    std::string what;
    std::string figure;
    std::optional<bool> met; // none: this run has no figure for it
};

template <typename... Values> std::string format(const char* pattern, Values... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

const SizeFigures* ofSize(const std::vector<SizeFigures>& sizes, long records) {
    for (const SizeFigures& f : sizes) {
        if (f.records == records) {
            return &f;
        }
    }
    return nullptr;
}

// A goal of an upper bound: the figure, and by how much it is over when it is.
Goal atMost(std::string what, double value, double bound, const std::string& figure) {
    Goal goal{std::move(what), figure, value <= bound};
    if (!*goal.met) {
        goal.figure += format(": over by a factor of %.2f", value / bound);
    }
    return goal;
}

std::vector<Goal> goals(const std::vector<SizeFigures>& sizes,
                        const std::optional<bench::IdleCost>& idle) {
    std::vector<Goal> all;
    const SizeFigures* million = ofSize(sizes, 1000000);
    const SizeFigures* hundredThousand = ofSize(sizes, 100000);
    const char* notRun = "(the size was not run)";
    if (million != nullptr && million->unpinned.ddexport.finished && million->floor.finished) {
        const double seconds = million->unpinned.ddexport.seconds;
        all.push_back(
            atMost("1,000,000 records end to end at most 2 times the floor",
                   seconds / million->floor.seconds, 2.0,
                   format("%.2f times (%.2f s against %.2f s)", seconds / million->floor.seconds,
                          seconds, million->floor.seconds)));
        all.push_back(atMost("1,000,000 records end to end in at most 3 s", seconds, 3.0,
                             format("%.2f s", seconds)));
    } else {
        all.push_back({"1,000,000 records end to end at most 2 times the floor", notRun, {}});
        all.push_back({"1,000,000 records end to end in at most 3 s", notRun, {}});
    }
    const char* pandocGoal = "100,000 records at least 50 times faster than pandoc";
    if (hundredThousand != nullptr && hundredThousand->pandoc.finished &&
        hundredThousand->unpinned.ddexport.finished) {
        const double times =
            hundredThousand->pandoc.seconds / hundredThousand->unpinned.ddexport.seconds;
        Goal goal{pandocGoal,
                  format("%.1f times (%.2f s against %.2f s)", times,
                         hundredThousand->unpinned.ddexport.seconds,
                         hundredThousand->pandoc.seconds),
                  times >= 50.0};
        if (!*goal.met) {
            goal.figure += format(": short by a factor of %.2f", 50.0 / times);
        }
        all.push_back(goal);
    } else {
        all.push_back({pandocGoal, "(not run at 100,000 records)", {}});
    }
    for (const SizeFigures& f : sizes) {
        const Export& e = f.unpinned;
        all.push_back(
            atMost(format("processor time of ddexport and winword at most 1.5 times "
                          "the wall time, %ld records",
                          f.records),
                   e.cpuShare(), 1.5,
                   format("%.2f times (%.2f s + %.2f s in %.2f s)", e.cpuShare(),
                          e.ddexport.cpuSeconds, e.winwordCpuSeconds, e.ddexport.seconds)));
    }
    const char* idleGoal = "0 ms of processor time while a conversation is open and idle";
    if (idle) {
        // To the millisecond, as the goal is put; the figures are finer.
        all.push_back({idleGoal,
                       format("winword %.3f ms, the client %.3f ms in %lld ms", idle->serverMs,
                              idle->clientMs, static_cast<long long>(idle->span.count())),
                       idle->serverMs < 0.5 && idle->clientMs < 0.5});
    } else {
        all.push_back({idleGoal, "(the conversation could not be opened)", {}});
    }
    for (std::size_t p = 0; p < 2; ++p) {
        for (const SizeFigures& f : sizes) {
            const Run& pinned = f.pinned[p].ddexport;
            const Run& anywhere = f.unpinned.ddexport;
            const std::string what = format("%s at most 1.3 times all processors, %ld records",
                                            kPinned[p].name, f.records);
            if (!pinned.finished || !anywhere.finished) {
                all.push_back({what, "(" + pinned.note + anywhere.note + ")", {}});
                continue;
            }
            all.push_back(atMost(what, pinned.seconds / anywhere.seconds, 1.3,
                                 format("%.2f times (%.2f s against %.2f s)",
                                        pinned.seconds / anywhere.seconds, pinned.seconds,
                                        anywhere.seconds)));
        }
    }
    for (const SizeFigures& f : sizes) {
        const std::string what =
            format("%s no slower than the baseline on all processors, %ld records",
                   kPinned.back().name, f.records);
        if (!f.baseline || !f.baseline->ddexport.finished) {
            all.push_back({what, "(run with --baseline DIR: a build from before the change)", {}});
            continue;
        }
        const double one = f.pinned.back().ddexport.seconds;
        const double old = f.baseline->ddexport.seconds;
        all.push_back(atMost(what, one / old, 1.0,
                             format("%.2f times (%.2f s against %.2f s)", one / old, one, old)));
    }
    if (sizes.size() >= 2) {
        const SizeFigures& small = sizes.front();
        const SizeFigures& large = sizes.back();
        const double growth = static_cast<double>(large.unpinned.ddexport.peakKb) /
                              static_cast<double>(small.unpinned.ddexport.peakKb);
        all.push_back(atMost(format("ddexport's peak memory flat (at most 1.2 times) from %ld "
                                    "to %ld records",
                                    small.records, large.records),
                             growth, 1.2,
                             format("%.2f times (%.1f MB against %.1f MB)", growth,
                                    large.unpinned.ddexport.peakKb / 1024.0,
                                    small.unpinned.ddexport.peakKb / 1024.0)));
        // The text, held once, and the widths measured as it comes: about twice the text.
        const double perRecord =
            static_cast<double>(large.unpinned.winwordPeakKb - small.unpinned.winwordPeakKb) *
            1024.0 / static_cast<double>(large.records - small.records);
        all.push_back(atMost("winword's peak memory grows only with its text (at most 2 bytes "
                             "a byte of text)",
                             perRecord / large.textBytesPerRecord, 2.0,
                             format("%.0f bytes a record of %.1f bytes of text", perRecord,
                                    large.textBytesPerRecord)));
    } else {
        all.push_back(
            {"ddexport's and winword's peak memory against the size", "(one size run)", {}});
    }
    for (const SizeFigures& f : sizes) {
        if (f.pandoc.finished && f.records == kLargestForPandoc) {
            const double both =
                static_cast<double>(f.unpinned.ddexport.peakKb + f.unpinned.winwordPeakKb);
            const double share = both / static_cast<double>(f.pandoc.peakKb);
            all.push_back(atMost(format("ddexport and winword at most a twentieth of pandoc's "
                                        "peak memory, %ld records",
                                        f.records),
                                 share, 1.0 / 20.0,
                                 format("a %.0fth (%.1f MB against %.1f MB)", 1.0 / share,
                                        both / 1024.0, f.pandoc.peakKb / 1024.0)));
        }
        if (f.shownSeconds && f.hiddenSeconds) {
            const double ratio = *f.shownSeconds / *f.hiddenSeconds;
            all.push_back(atMost(format("the form's window shown at most 1.5 times hidden, %ld "
                                        "records",
                                        f.records),
                                 ratio, 1.5,
                                 format("%.2f times (%.2f s against %.2f s)", ratio,
                                        *f.shownSeconds, *f.hiddenSeconds)));
        }
    }
    return all;
}

void reportGoals(const std::vector<Goal>& all) {
    std::printf("\ngoals\n");
    int met = 0;
    int known = 0;
    for (const Goal& goal : all) {
        const char* verdict = !goal.met ? "no figure" : *goal.met ? "met" : "NOT MET";
        std::printf("  %-9s %s: %s\n", verdict, goal.what.c_str(), goal.figure.c_str());
        known += goal.met ? 1 : 0;
        met += goal.met.value_or(false) ? 1 : 0;
    }
    std::printf("%d of the %d goals with a figure met\n", met, known);
}

double processorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The read-back alone: the file stays in the page cache from one reading to the next.
int readBack(const std::vector<std::string>& args) {
    const std::int64_t rows = std::stoll(args[2]);
    const int cells = std::stoi(args[3]);
    const int runs = args.size() > 4 ? std::stoi(args[4]) : 5;
    std::vector<double> cpu;
    std::vector<double> wall;
    for (int run = 0; run < runs; ++run) {
        const double cpuBefore = processorSeconds();
        const auto started = std::chrono::steady_clock::now();
        const std::string mismatch = app::checkSavedTable(args[1], rows, cells);
        wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        cpu.push_back(processorSeconds() - cpuBefore);
        if (!mismatch.empty()) {
            std::fprintf(stderr, "%s\n", mismatch.c_str());
            return 1;
        }
        std::printf("processor %.3f s, wall %.3f s\n", cpu.back(), wall.back());
    }
    std::printf("median: processor %.3f s, wall %.3f s\n", median(cpu), median(wall));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "write") {
        QCoreApplication app(argc, argv);
        return bench::writeTables(args[1], std::stol(args[2])) ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == "floor") {
        return bench::writeFloorDocument(args[1], args[2]);
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == "readback") {
        QCoreApplication app(argc, argv);
        return readBack(args);
    }
    if (args.size() == 3 && args[0] == "form") {
        return bench::pushExportInForm(argc, argv, args[1], args[2] == "shown");
    }
    QCoreApplication app(argc, argv);
    std::vector<long> sizes{10000, 100000, 1000000};
    std::optional<Programs> baseline;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--baseline" && i + 1 < args.size()) {
            const std::string dir = args[++i];
            baseline = Programs{dir + "/ddexport", dir + "/winword"};
        } else {
            sizes.clear();
            for (const QString& size : QString::fromStdString(args[i]).split(',')) {
                sizes.push_back(size.toLong());
            }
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
    const std::string loadBefore = loadAverage();
    const std::optional<bench::IdleCost> idle = measureIdle();
    std::vector<SizeFigures> figures;
    const long windowedSize = sizes.size() > 1 ? sizes[1] : sizes[0];
    for (const long size : sizes) {
        figures.push_back(measure(size, display && size == windowedSize, baseline));
    }
    std::printf("load average before %s, after %s (%ld processors)\n", loadBefore.c_str(),
                loadAverage().c_str(), ::sysconf(_SC_NPROCESSORS_ONLN));
    report(figures);
    if (idle) {
        std::printf("\nprocessor time in %lld ms of an open, idle conversation: winword %.3f ms, "
                    "the client %.3f ms\n",
                    static_cast<long long>(idle->span.count()), idle->serverMs, idle->clientMs);
    }
    reportGoals(goals(figures, idle));
    return 0;
}
