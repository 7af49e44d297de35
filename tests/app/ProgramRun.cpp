// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRun.h"

#include <QProcess>
#include <cstdlib>

namespace app_tests {

// Starts programs from the bin folder under DDEXPORT_BUILD_DIR, which must be set, and gathers
// exit status and output. Both ways of running one prepare a process of their own and leave the
// waiting and reading to finish.
QString program() {
    return QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/ddexport";
}

namespace {

ProgramRun finish(QProcess& process) {
    ProgramRun run;
    // Also false when the program could not be started; status then keeps its default of -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // kill only sends the signal, so this waits for the end.
        process.waitForFinished();
        run.err = "the program did not finish";
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

ProgramRun runDdexport(const QStringList& arguments, const QStringList& wrapper) {
    QProcess process;
    if (wrapper.isEmpty()) {
        process.start(program(), arguments);
    } else {
        // The wrapper's first word is started; its other words come before the program's path and
        // arguments.
        process.start(wrapper.front(), wrapper.mid(1) + QStringList{program()} + arguments);
    }
    return finish(process);
}

ProgramRun runProgram(const QString& name, const QStringList& arguments,
                      const EnvironmentChanges& changes) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [variable, value] : changes) {
        // An empty string still sets the variable; only nullopt removes it.
        if (value) {
            environment.insert(variable, *value);
        } else {
            environment.remove(variable);
        }
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/" + name, arguments);
    return finish(process);
}

} // namespace app_tests
