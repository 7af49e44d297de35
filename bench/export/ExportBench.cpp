#include "BenchData.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "write") {
        return bench::writeTables(args[1].toStdString(), args[2].toLong()) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: bench_export write DIR RECORDS\n");
    return 2;
}
