/*
 * Reads a movie's creation time and duration from its header without touching the media data. It
 * hops from box to box at the top level to find "moov", then inside that to find "mvhd", and
 * decodes the big-endian fields there. Each box is checked against the bounds of what encloses it
 * before its size is used.
 */
#include "trips/movieheader.h"

#include <QFile>
#include <QtEndian>

namespace {

// Offsets are absolute in the file; end is one past the last byte, and payload follows the 8 or 16
// byte box header.
struct Box {
    qint64 start = 0;
    qint64 end = 0;
    QByteArray type;
    qint64 payload = 0;
};

// The box at offset that ends inside limit; false for anything else.
bool readBox(QFile *file, qint64 offset, qint64 limit, Box *box)
{
    uchar head[16];
    if (limit - offset < 8 || !file->seek(offset) || file->read(reinterpret_cast<char *>(head), 8) != 8)
        return false;
    quint64 size = qFromBigEndian<quint32>(head);
    box->type = QByteArray(reinterpret_cast<const char *>(head + 4), 4);
    box->payload = offset + 8;
    // A size of 1 means the real one follows as 64 bits; 0 means the box runs to the limit.
    if (size == 1) {
        if (file->read(reinterpret_cast<char *>(head + 8), 8) != 8)
            return false;
        size = qFromBigEndian<quint64>(head + 8);
        box->payload = offset + 16;
    } else if (size == 0) {
        size = quint64(limit - offset);
    }
    // A size below the header's own would stop findBox from advancing; one beyond the limit would
    // lead outside the enclosing box.
    if (size < quint64(box->payload - offset) || size > quint64(limit - offset))
        return false;
    box->start = offset;
    box->end = offset + qint64(size);
    return true;
}

bool findBox(QFile *file, qint64 from, qint64 limit, const char *type, Box *found)
{
    for (qint64 offset = from; readBox(file, offset, limit, found); offset = found->end) {
        if (found->type == type)
            return true;
    }
    return false;
}

// Seconds from 1904-01-01, the container's epoch.
QDateTime containerTime(quint64 seconds)
{
    static const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    // Beyond the year 2200 is no camera's clock.
    if (seconds == 0 || seconds > 9'000'000'000ULL)
        return QDateTime();
    return epoch.addSecs(qint64(seconds));
}

} // namespace

bool readMovieHeader(const QString &path, MovieHeader *header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    Box moov;
    Box mvhd;
    if (!findBox(&file, 0, size, "moov", &moov) || !findBox(&file, moov.payload, moov.end, "mvhd", &mvhd))
        return false;
    uchar body[32];
    const qint64 length = qMin<qint64>(sizeof body, mvhd.end - mvhd.payload);
    if (!file.seek(mvhd.payload) || length < 20 || file.read(reinterpret_cast<char *>(body), length) != length)
        return false;
    quint64 created = 0;
    quint32 timescale = 0;
    quint64 duration = 0;
    // Version 1 has 64-bit times and needs 32 bytes; otherwise they are 32-bit and 20 bytes are
    // enough.
    if (body[0] == 1) {
        if (length < 32)
            return false;
        created = qFromBigEndian<quint64>(body + 4);
        timescale = qFromBigEndian<quint32>(body + 20);
        duration = qFromBigEndian<quint64>(body + 24);
    } else {
        created = qFromBigEndian<quint32>(body + 4);
        timescale = qFromBigEndian<quint32>(body + 12);
        duration = qFromBigEndian<quint32>(body + 16);
    }
    // May be invalid although the read succeeds, so callers must check it. Duration counts
    // timescale ticks: 5445000 at 90000 per second gives 60500 ms.
    header->created = containerTime(created);
    // A day is longer than any clip; more is a damaged field.
    header->durationMs = timescale && duration / timescale < 86400 ? qint64(duration * 1000 / timescale) : 0;
    return true;
}
