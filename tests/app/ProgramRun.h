// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the ddexport program of this build as a script would, and keeps what it said.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace app_tests {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

QString program();
// `wrapper` (such as a command that drops privileges) runs the program when given.
ProgramRun runDdexport(const QStringList& arguments, const QStringList& wrapper = {});

// Changes to the environment that a program inherits: a value sets the variable, nothing
// removes it.
using EnvironmentChanges = std::map<QString, std::optional<QString>>;
// Runs `program` of this build's bin/ ("ddexport", "winword") with `changes` made.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const EnvironmentChanges& changes);

} // namespace app_tests
