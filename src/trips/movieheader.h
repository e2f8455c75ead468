#ifndef MOVIEHEADER_H
#define MOVIEHEADER_H

#include <QDateTime>
#include <QString>

// What the movie header ("moov"/"mvhd") of an MP4 or MOV file says.
struct MovieHeader {
    // The camera's own clock at the start, as written (cameras write their
    // local time into a field meant for UTC; carried as UTC for arithmetic);
    // invalid when unset.
    QDateTime created;
    // 0 when unknown.
    qint64 durationMs = 0;
};

// False when the file has no readable movie header. Reads only the box
// headers on the way and the header itself, never past the file's end.
bool readMovieHeader(const QString &path, MovieHeader *header);

#endif
