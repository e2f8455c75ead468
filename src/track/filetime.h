#ifndef FILETIME_H
#define FILETIME_H

#include <QtGlobal>

class QFileInfo;

// When file was last modified, in milliseconds since 1970 UTC, read from
// the file system now: the value QFileInfo::lastModified() gives, without
// its trip through local time (each such trip looks up the time zone file,
// which dominated listing a thousand recordings).
qint64 fileModifiedMs(const QFileInfo &file);

#endif
