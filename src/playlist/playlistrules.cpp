/*
 * Judges a path by its ending alone, without touching the disk.
 */
#include "playlist/playlistrules.h"

#include <QString>

bool isVideoFile(const QString &path)
{
    for (const char *suffix : {".mp4", ".mov", ".ts"}) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
