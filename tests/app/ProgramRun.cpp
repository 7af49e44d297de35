#include "ProgramRun.h"

#include <QProcess>
#include <cstdlib>

namespace app_tests {

QString program() {
    return QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/ddexport";
}

ProgramRun runDdexport(const QStringList& arguments, const QStringList& wrapper) {
    QProcess process;
    if (wrapper.isEmpty()) {
        process.start(program(), arguments);
    } else {
        process.start(wrapper.front(), wrapper.mid(1) + QStringList{program()} + arguments);
    }
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = "ddexport did not finish";
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace app_tests
