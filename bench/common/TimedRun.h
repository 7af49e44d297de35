// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Programs run to their end with their time and peak memory, and a winword of each run's own.

#include <QString>
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

struct Run {
    bool finished = false; // exited with status 0 in time
    double seconds = 0;
    long peakKb = 0;
    std::string note;
};

// Starts a program found on the search path; -1 when it cannot be started.
pid_t spawn(const std::vector<std::string>& argv);
// Runs a program to its end (or kills it after `limit`), with its time and peak memory.
Run runTimed(const std::vector<std::string>& argv, std::chrono::seconds limit);
// The run of the median time, with the highest peak memory of all: a failed run is the result.
Run medianRun(std::vector<Run> runs);
double median(std::vector<double> values);
// A figure of a run as text, or why the run has none ("(killed after 600 s)").
std::string figure(const Run& run, const char* format, double value);
// A program of this build's bin/, beside the benchmark.
std::string bin(const char* name);

// A winword of its own for each export, in a socket folder of its own, so that its peak is
// that export's. The folder becomes this process's XDG_RUNTIME_DIR, where ddexport finds it.
class Winword {
public:
    Winword(const QString& runtimeDir, const QString& saveDir);
    ~Winword();
    Winword(const Winword&) = delete;
    Winword& operator=(const Winword&) = delete;
    long peakKb() const;

private:
    pid_t pid_ = -1;
};

} // namespace bench
