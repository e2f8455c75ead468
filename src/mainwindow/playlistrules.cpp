#include "mainwindow/playlistrules.h"

#include "track/vofileinfomodel.h"

#include <QDateTime>

bool lessByModifiedTime(VoFileInfoModel *a, VoFileInfoModel *b)
{
    return a->fileInfo().lastModified() < b->fileInfo().lastModified();
}
