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
    double cpuSeconds = 0; // of the program itself, all its threads, user and system
    long peakKb = 0;
    std::string note;
};

// Starts a program found on the search path, its standard output thrown away; -1 when it
// cannot be started.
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

// A winword of its own for each export, in a socket folder of its own, so that its peak and
// its processor time are that export's. The folder becomes this process's XDG_RUNTIME_DIR,
// where ddexport finds it. `launcher` is a command that winword runs under (`taskset -c 0`);
// `program` another build's winword in place of this one's; `arguments` more of its options
// (`--engine writer`).
class Winword {
public:
    Winword(const QString& runtimeDir, const QString& saveDir,
            const std::vector<std::string>& launcher = {}, const std::string& program = {},
            const std::vector<std::string>& arguments = {});
    ~Winword();
    Winword(const Winword&) = delete;
    Winword& operator=(const Winword&) = delete;
    pid_t pid() const { return pid_; }
    long peakKb() const;
    double cpuSeconds() const;

private:
    pid_t pid_ = -1;
};

} // namespace bench
