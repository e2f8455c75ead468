#ifndef MDATGPSSCAN_H
#define MDATGPSSCAN_H

#include <functional>
#include <string>

#include <QtGlobal>

#include <string>

class QIODevice;
struct CutShortLayout;

// The recorder's GPS blocks are "free" boxes whose payload starts "GPS ";
// they are found without the index by that signature and their own length
// words: the box size, and the little-endian length of the rest after it.
// The box size of the block that starts at p, or 0 when none does there;
// available counts the bytes at p that may be looked at (16 suffice).
qint64 gpsBlockSizeAt(const char *p, qint64 available);

// Every GPS block in [begin, end) of file, in file order, with its offset,
// its size and its bytes from the box start (at most the first 112, where
// the records lie). Streams through the range in pieces of a few MiB, so
// memory stays the same for any file size. A block that the end cuts
// short is passed with the bytes there are; false when stopped by a read
// error or by the callback returning false.
bool scanGpsBlocks(QIODevice *file, qint64 begin, qint64 end,
                   const std::function<bool(qint64 offset, qint64 size, const QByteArray &head)> &found);

// The GPS log of a recording cut short, read by scanning its media data:
// True with one cache line per block that holds a record, false when it
// holds no GPS block.
bool readCutShortGpsLog(QIODevice *file, const CutShortLayout &layout, std::string *lines);

#endif
