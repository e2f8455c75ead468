#ifndef CUTSHORTDETECTION_H
#define CUTSHORTDETECTION_H

#include <QString>
#include <QtGlobal>

class QIODevice;

// Where the media data of a recording cut short lies. The recorder writes
// the index ("moov") last, so a recording whose power failed holds "ftyp"
// and an "mdat" that runs to or past the end of the file, and no "moov" or
// only the start of one.
struct CutShortLayout {
    // The first byte of the media data and the end of what the file holds
    // of it; positions are 64-bit, so clips over 4 GB are described too.
    qint64 mdatPayload = 0;
    qint64 mdatEnd = 0;
    qint64 fileSize = 0;
};

// By content only: the file starts with "ftyp", holds no complete "moov",
// and its "mdat" runs to or past the end of the file (its size word may be
// 0, the 64-bit form, or larger than what was written). A few header reads.
bool detectCutShort(QIODevice *file, CutShortLayout *layout);
bool detectCutShort(const QString &path, CutShortLayout *layout);

#endif
