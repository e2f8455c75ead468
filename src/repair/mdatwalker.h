#ifndef MDATWALKER_H
#define MDATWALKER_H

#include <functional>

#include <QString>
#include <QVector>
#include <QtGlobal>

class QIODevice;
class RepairReference;

// One piece of the media data that was recognised, in file order.
struct MdatItem {
    enum Kind : quint8 { Video, Audio, Gps };
    qint64 offset = 0;
    quint32 size = 0;
    Kind kind = Video;
    // Video: the access unit starts a picture others can be decoded from.
    bool sync = false;
};
// Grown in place: a long recording has hundreds of thousands.
Q_DECLARE_TYPEINFO(MdatItem, Q_PRIMITIVE_TYPE);

// What the walk found, and what it decoded back: only decoded pictures and
// sound frames, and blocks that hold a fix, are claimed.
struct MdatWalk {
    QVector<MdatItem> items;
    int videoUnits = 0;
    int videoDecoded = 0;
    // The decode-order numbers of the decoded pictures in the order they are
    // shown; the composition offsets follow from it.
    QVector<qint64> presentationOrder;
    int decodedWidth = 0;
    int decodedHeight = 0;
    // AAC frames, or PCM sample frames.
    qint64 audioFrames = 0;
    int gpsBlocks = 0;
    int gpsBlocksWithFix = 0;
    // Bytes that nothing was recognised in, between items and after the last.
    qint64 skippedBytes = 0;
    qint64 tailBytes = 0;
    qint64 recognisedEnd = 0;
};

// Why the reference does not fit the recording the walk went through (no
// picture of its video format found, or they do not decode with it, or at
// another size), in English; empty when it fits.
QString referenceMismatch(const RepairReference &reference, const MdatWalk &walk);

// Walks the media data of a recording cut short with the reference's
// sample descriptions: length-prefixed H.264/H.265 access units, AAC frames
// delimited by trying the decoder on candidate lengths, PCM in the
// reference's chunk size, and GPS blocks. Reads the range once, front to
// back, through a window of a few MiB.
class MdatWalker
{
public:
    explicit MdatWalker(const RepairReference &reference);
    ~MdatWalker();

    // progress gets the position reached and returns false to stop; false
    // when stopped or on a read error.
    bool walk(QIODevice *file, qint64 begin, qint64 end, const std::function<bool(qint64)> &progress,
              MdatWalk *result);

private:
    class Private;
    Private *d;
};

#endif
