/*
 * Tells recordings by their file name's ending and orders them by modification time.
 */
#include "mainwindow/playlistrules.h"

#include "track/vofileinfomodel.h"

#include <QDateTime>
#include <QString>

bool isVideoFile(const QString &path)
{
    for (const char *suffix : {".mp4", ".mov", ".ts"}) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool lessByModifiedTime(VoFileInfoModel *a, VoFileInfoModel *b)
{
    // Strictly less, as sorting requires: equal times give false both ways.
    return a->fileInfo().lastModified() < b->fileInfo().lastModified();
}
