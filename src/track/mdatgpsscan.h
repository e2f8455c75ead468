#ifndef MDATGPSSCAN_H
#define MDATGPSSCAN_H

#include <functional>
#include <string>

#include <QtGlobal>

class QIODevice;
struct CutShortLayout;

// The recorder's GPS blocks are "free" boxes whose payload starts "GPS ";
// they are found without the index by that signature and their own length
// words: the box size, and the little-endian length of the rest after it.
// The box size of the block that starts at p, or 0 when none does there;
// available counts the bytes at p that may be looked at (16 suffice).
qint64 gpsBlockSizeAt(const char *p, qint64 available);

// The bytes of a block that hold its records in every form and dialect:
// the common forms end at 112, an NMEA text block is read up to 64 KiB.
const qint64 gpsBlockRecordBytes = 64 << 10;

// Appends the lines of one block given from its box start (size bytes, as
// many as there are up to gpsBlockRecordBytes), as the index readers read
// it: the freeGPS dialects, else the old or the new form. False when it
// gives no line, as when the cut splits its record.
bool appendGpsBlockLines(const unsigned char *block, size_t size, std::string *lines);

// Every GPS block in [begin, end) of file, in file order, with its offset,
// its size and its bytes from the box start (at most gpsBlockRecordBytes). Streams through the range in pieces of a few MiB, so
// memory stays the same for any file size. A block that the end cuts
// short is passed with the bytes there are; false when stopped by a read
// error or by the callback returning false.
bool scanGpsBlocks(QIODevice *file, qint64 begin, qint64 end,
                   const std::function<bool(qint64 offset, qint64 size, const QByteArray &head)> &found);

// The GPS log of a recording cut short, read by scanning its media data:
// True with the cache lines of its blocks, false when it holds no GPS
// block.
bool readCutShortGpsLog(QIODevice *file, const CutShortLayout &layout, std::string *lines);

#endif
