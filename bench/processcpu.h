#pragma once

// CPU time of a benchmark's whole process tree: the web engine's helper
// processes are children of the program.

#include <QDir>
#include <QFile>
#include <QHash>

#include <unistd.h>

// utime + stime of this process and of every process descending from it.
inline double treeCpuSeconds()
{
    QHash<int, int> parentOf;
    QHash<int, double> cpuOf;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // Fields after the command name, which may hold spaces: state is field 3.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        parentOf.insert(pid, fields.at(1).toInt());
        cpuOf.insert(pid, (fields.at(11).toDouble() + fields.at(12).toDouble()) / tick);
    }
    const int self = int(getpid());
    double total = 0;
    for (auto it = cpuOf.constBegin(); it != cpuOf.constEnd(); ++it) {
        for (int p = it.key(); p > 1; p = parentOf.value(p, 0)) {
            if (p == self) {
                total += it.value();
                break;
            }
        }
    }
    return total;
}
