#include "ProcessStatus.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>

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

} // namespace bench
