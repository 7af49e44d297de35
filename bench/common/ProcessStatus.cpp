// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessStatus.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace bench {

long statusKilobytes(std::int64_t pid, const char* field) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                .trimmed()
                .split(' ')
                .first()
                .toLong();
        }
    }
    return -1;
}

double cpuMilliseconds(std::int64_t pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The command name, in parentheses, may hold blanks: the fields count from after it.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kUserTime = 11; // utime, then stime: fields 14 and 15 of the whole line
    if (fields.size() <= kUserTime + 1) {
        return -1;
    }
    const double ticks = fields[kUserTime].toDouble() + fields[kUserTime + 1].toDouble();
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

ThreadRunTimes threadRunTimes(std::int64_t pid) {
    ThreadRunTimes times;
    const QString tasks = QString("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + "/" + tid + "/schedstat");
        if (schedstat.open(QIODevice::ReadOnly)) {
            // Time on a processor, time waiting for one, time slices: the first is it.
            times[tid.toLongLong()] = schedstat.readAll().split(' ').first().toULongLong();
        }
    }
    return times;
}

double runMillisecondsBetween(const ThreadRunTimes& before, const ThreadRunTimes& after) {
    std::uint64_t nanoseconds = 0;
    for (const auto& [tid, ran] : after) {
        const auto earlier = before.find(tid);
        nanoseconds += earlier == before.end() ? ran : ran - std::min(ran, earlier->second);
    }
    return static_cast<double>(nanoseconds) / 1e6;
}

} // namespace bench
