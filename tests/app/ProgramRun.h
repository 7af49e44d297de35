#pragma once

// Runs the ddexport program of this build as a script would, and keeps what it said.

#include <QString>
#include <QStringList>

namespace app_tests {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

QString program();
// `wrapper` (such as a command that drops privileges) runs the program when given.
ProgramRun runDdexport(const QStringList& arguments, const QStringList& wrapper = {});

} // namespace app_tests
