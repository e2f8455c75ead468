/*
 * Finds GPS blocks in a range of a file by searching for their signature, and turns them into text
 * lines. scanGpsBlocks reads the range piece by piece, has gpsBlockSizeAt test each hit and hands
 * the block's offset, size and first bytes to a callback. readCutShortGpsLog is such a scan, its
 * callback feeding every block to appendGpsBlockLines.
 */
#include "track/mdatgpsscan.h"

#include <cstring>

#include <QIODevice>
#include <QtEndian>

#include "track/cutshortdetection.h"
#include "track/freegpsdialect.h"
#include "track/freegpsindexreader.h"

namespace {

const char signature[] = "freeGPS ";
// The four letters of the box type and the first four of the payload, without the array's closing
// NUL.
const qint64 signatureLength = 8;
const qint64 headerLength = 16;
// The largest block recorders write is 32 KiB; a size far beyond that is
// not a block's.
const qint64 maxBlockSize = 1 << 20;
const qint64 pieceBytes = 4 << 20;

} // namespace

qint64 gpsBlockSizeAt(const char *p, qint64 available)
{
    // The length test comes first, since the signature ends at byte 12 and the last length word at
    // 16.
    if (available < headerLength || memcmp(p + 4, signature, signatureLength) != 0)
        return 0;
    const qint64 size = qFromBigEndian<quint32>(p);
    const qint64 rest = qFromLittleEndian<quint32>(p + 12);
    // Both length words must agree, which weeds out signatures met by chance: a box of 32768 bytes
    // may claim at most 32752 after its header.
    if (size < headerLength + 64 || size > maxBlockSize || rest > size - headerLength)
        return 0;
    return size;
}

bool appendGpsBlockLines(const unsigned char *block, size_t size, std::string *lines)
{
    // The string may already hold lines of earlier blocks, so success is growth, not a non-empty
    // string.
    const size_t before = lines->size();
    if (!appendFreeGpsDialect(block, size, lines))
        appendGpsBlockRecord(block, size, lines);
    return lines->size() > before;
}

bool scanGpsBlocks(QIODevice *file, qint64 begin, qint64 end,
                   const std::function<bool(qint64, qint64, const QByteArray &)> &found)
{
    qint64 position = begin;
    while (position < end) {
        if (!file->seek(position))
            return false;
        // Each piece runs a block's head past the bytes searched, so a block
        // that starts near its end is still read whole from it.
        const QByteArray piece = file->read(qMin(pieceBytes + gpsBlockRecordBytes, end - position));
        if (piece.isEmpty())
            return false;
        const char *data = piece.constData();
        const qint64 searched = qMin<qint64>(pieceBytes, piece.size());
        qint64 next = position + searched;
        qint64 start = 0;
        while (start < searched) {
            const qint64 from = start + 4;
            // The last start looked for is searched - 1, whose signature ends at searched + 11; a
            // later one belongs to the next piece.
            const qint64 to = qMin<qint64>(piece.size(), searched + 3 + signatureLength);
            if (to - from < signatureLength)
                break;
            const char *hit = static_cast<const char *>(memmem(data + from, size_t(to - from), signature,
                                                               size_t(signatureLength)));
            if (!hit)
                break;
            start = hit - data - 4;
            const qint64 available = piece.size() - start;
            const qint64 size = gpsBlockSizeAt(data + start, available);
            if (!size) {
                ++start;
                continue;
            }
            const qint64 offset = position + start;
            const int head = int(qMin(qMin(available, size), gpsBlockRecordBytes));
            if (!found(offset, size, QByteArray(data + start, head)))
                return false;
            start += size;
            // A block may reach past the searched bytes; the next piece then starts behind it, so
            // that nothing inside its payload is taken for a block.
            next = qMax(next, offset + size);
        }
        position = next;
    }
    return true;
}

bool readCutShortGpsLog(QIODevice *file, const CutShortLayout &layout, std::string *lines)
{
    lines->clear();
    bool any = false;
    scanGpsBlocks(file, layout.mdatPayload, layout.mdatEnd, [&](qint64, qint64, const QByteArray &head) {
        // Set for a block that yields no line too, so the result can be true with lines empty.
        any = true;
        appendGpsBlockLines(reinterpret_cast<const unsigned char *>(head.constData()), size_t(head.size()), lines);
        return true;
    });
    return any;
}
