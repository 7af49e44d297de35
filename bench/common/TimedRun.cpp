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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    return pid;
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
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            break;
        }
        if (Clock::now() - start > limit) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            run.note = "killed after " + std::to_string(limit.count()) + " s";
            break;
        }
        QThread::msleep(5);
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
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
    return values[values.size() / 2];
}

Run medianRun(std::vector<Run> runs) {
    long peak = 0;
    for (const Run& run : runs) {
        if (!run.finished) {
            return run;
        }
        peak = std::max(peak, run.peakKb);
    }
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    Run middle = runs[runs.size() / 2];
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

Winword::Winword(const QString& runtimeDir, const QString& saveDir) {
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir).constData(), 1);
    pid_ = spawn({bin("winword"), "--headless", "--save-dir", saveDir.toStdString()});
    // Listening once its socket answers.
    const QString socket = runtimeDir + "/dde/WINWORD";
    for (int i = 0; i < 2000 && !QFile::exists(socket); ++i) {
        QThread::msleep(5);
    }
}

Winword::~Winword() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

long Winword::peakKb() const {
    return statusKilobytes(pid_, "VmHWM:");
}

} // namespace bench
