/*
 * Asks the file system for a modification time, with stat where there is one and through QFileInfo
 * on Windows or when stat fails.
 */
#include "track/filetime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#endif

qint64 fileModifiedMs(const QFileInfo &file)
{
#ifndef _WIN32
    struct stat status;
    if (::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &status) == 0)
        // Whole milliseconds towards the earlier time, as Qt counts them.
        return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
#endif
    // A copy, because file is const and refresh() has to drop its cached values.
    QFileInfo fresh(file);
    fresh.refresh();
    return fresh.lastModified().toMSecsSinceEpoch();
}
