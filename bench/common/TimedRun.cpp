// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimedRun.h"

#include "ProcessStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts programs, waits for them and turns what the kernel reports at their end into a Run, whose
// note says why a run failed. A caller first constructs a Winword, which sets the socket folder in
// this process's environment, and then calls runTimed, whose child inherits that environment.
// Winword's figures are read from /proc, so they must be taken before its destructor stops the
// process.
extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // The list must end in a null pointer. The others point into argv's own strings, which outlive
    // the call.
    args.push_back(nullptr);
    // ddexport names the document it saved: nothing the figures need.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than setting errno; callers see only -1.
    return failed != 0 ? -1 : pid;
}

Run runTimed(const std::vector<std::string>& argv, std::chrono::seconds limit) {
    Run run;
    const auto start = Clock::now();
    const pid_t pid = spawn(argv);
    if (pid < 0) {
        run.note = "could not start " + argv[0];
        return run;
    }
    int status = 0;
    rusage usage{};
    // The process's descriptor becomes readable the moment it ends: the benchmark sleeps
    // until then, so that it neither takes a processor from the run nor times it late.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // Each pass first tries to reap the child without blocking, then checks the limit, and only
    // then sleeps, so a child that ended during the sleep is not taken for late.
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - (Clock::now() - start));
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped, which also fills in the usage it had up to
            // then.
            wait4(pid, &status, 0, &usage);
            run.note = "killed after " + std::to_string(limit.count()) + " s";
            break;
        }
        // Without a process descriptor the loop looks again every half millisecond instead.
        if (ended >= 0) {
            pollfd end{ended, POLLIN, 0};
            ::poll(&end, 1, static_cast<int>(left.count()));
        } else {
            QThread::usleep(500);
        }
    }
    if (ended >= 0) {
        ::close(ended);
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux gives this figure in kilobytes.
    run.peakKb = usage.ru_maxrss;
    run.finished = run.note.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (run.note.empty() && !run.finished) {
        run.note = WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                                       : "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // The upper of the two middle values for an even count: index 2 of four. There must be at
    // least one value.
    return values[values.size() / 2];
}

Run medianRun(std::vector<Run> runs) {
    long peak = 0;
    for (const Run& run : runs) {
        if (!run.finished) {
            // The first failure in the order of the runs stands for them all.
            return run;
        }
        peak = std::max(peak, run.peakKb);
    }
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    Run middle = runs[runs.size() / 2];
    // Runs of 2.0, 2.4 and 2.1 s with peaks of 50, 40 and 45 kB give 2.1 s and 50 kB.
    middle.peakKb = peak;
    return middle;
}

std::string figure(const Run& run, const char* format, double value) {
    if (!run.finished) {
        return "(" + run.note + ")";
    }
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string bin(const char* name) {
    return (QCoreApplication::applicationDirPath() + "/" + name).toStdString();
}

Winword::Winword(const QString& runtimeDir, const QString& saveDir,
                 const std::vector<std::string>& launcher, const std::string& program,
                 const std::vector<std::string>& arguments) {
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir).constData(), 1);
    std::vector<std::string> argv = launcher;
    // The launcher's words come first, so with one it is the launcher that is looked up and
    // started, and winword becomes its argument.
    argv.insert(argv.end(), {program.empty() ? bin("winword") : program, "--headless", "--save-dir",
                             saveDir.toStdString()});
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_ = spawn(argv);
    // Listening once its socket is there; a loaded machine may take a while to start it.
    const QString socket = runtimeDir + "/dde/WINWORD";
    // Waits at most 4000 sleeps of 5 ms, about 20 s.
    for (int i = 0; i < 4000 && !QFile::exists(socket); ++i) {
        QThread::msleep(5);
    }
}

Winword::~Winword() {
    // The check matters: kill with -1 would signal every process this user may signal. Waiting for
    // the end leaves no zombie and no winword running beside the next measurement.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

long Winword::peakKb() const {
    return statusKilobytes(pid_, "VmHWM:");
}

double Winword::cpuSeconds() const {
    return cpuMilliseconds(pid_) / 1000.0;
}

} // namespace bench
