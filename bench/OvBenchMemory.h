#pragma once

// The process's resident memory as the kernel counts it, for benchmarks that
// print what a piece of work holds beside how long it takes.

#include <QByteArray>
#include <QFile>

namespace OvBenchMemory {

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:"); 0 when
// unknown.
inline qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Starts the peak ("VmHWM:") afresh from what is resident now.
inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace OvBenchMemory
