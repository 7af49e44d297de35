// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of scanning a Paradox table against its record count. Streaming keeps it flat:
// a scan of 1,000,000 records needs no more memory than one of 10,000.
//
//   bench_table_scan                 writes and scans tables of 10,000, 100,000 and 1,000,000
//                                    records in child processes and prints the peaks
//   bench_table_scan write DIR N     writes DIR/SCAN.DB (+ .MB) with N records
//   bench_table_scan scan DIR        scans it and prints "records peak_kb seconds"
#include "host/data/TCursor.h"
#include "host/data/samples/TableWriter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

using namespace host::data;

namespace {

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int write(const std::string& dir, long count) {
    samples::ParadoxWriter table(
        dir + "/SCAN.DB",
        {{"No", "LONG"}, {"Name", "ALPHA", 30}, {"Amount", "CURRENCY"}, {"Notes", "MEMO", 16}});
    for (long i = 0; i < count; ++i) {
        const std::string no = std::to_string(i);
        // Every 100th record has a memo too long for the record, read from the .MB file.
        const samples::Cell memo =
            i % 100 == 0 ? samples::Cell("note " + std::string(200, 'n')) : samples::Cell();
        if (!table.add({no, "Customer " + no, std::to_string(i % 1000) + ".25", memo})) {
            return 1;
        }
    }
    return table.finish() ? 0 : 1;
}

int scan(const std::string& dir) {
    const auto start = std::chrono::steady_clock::now();
    TCursor cursor{Session(Aliases(dir))};
    if (!cursor.open("SCAN")) {
        return 1;
    }
    size_t bytes = 0;
    long records = 0;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        for (int field = 1; field <= cursor.nFields(); ++field) {
            bytes += cursor.value(field).size();
        }
        ++records;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld %ld %.2f %zu\n", records, peakKb(), seconds, bytes);
    return records == cursor.nRecords() ? 0 : 1;
}

QString runSelf(const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    if (child.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(arguments.join(' ')));
        std::exit(1);
    }
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "write") {
        return write(args[1].toStdString(), args[2].toLong());
    }
    if (args.size() == 2 && args[0] == "scan") {
        return scan(args[1].toStdString());
    }
    std::printf("%10s %12s %10s\n", "records", "peak KB", "seconds");
    long first = 0, last = 0;
    for (const long count : {10000L, 100000L, 1000000L}) {
        QTemporaryDir dir;
        runSelf({"write", dir.path(), QString::number(count)});
        const QStringList result = runSelf({"scan", dir.path()}).split(' ');
        std::printf("%10ld %12s %10s\n", count, qPrintable(result.value(1)),
                    qPrintable(result.value(2)));
        (first == 0 ? first : last) = result.value(1).toLong();
    }
    const double ratio = static_cast<double>(last) / static_cast<double>(first);
    std::printf("peak at 1,000,000 records / peak at 10,000 records: %.2f (flat is 1.00)\n", ratio);
    return ratio < 1.5 ? 0 : 1;
}
