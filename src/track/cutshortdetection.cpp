#include "track/cutshortdetection.h"

#include <limits>

#include <QFile>
#include <QtEndian>

namespace {

struct TopBox {
    QByteArray type;
    qint64 size = 0;
    qint64 headerLength = 8;
};

// One top-level box header at offset; size 0 runs to the end of the file,
// and an unwritten 64-bit size (0) is taken the same way, as a recorder
// leaves it while it still writes the box.
bool readTopBox(QIODevice *file, qint64 fileSize, qint64 offset, TopBox *box)
{
    if (fileSize - offset < 8 || !file->seek(offset))
        return false;
    const QByteArray header = file->read(16);
    if (header.size() < 8)
        return false;
    box->type = header.mid(4, 4);
    box->headerLength = 8;
    box->size = qFromBigEndian<quint32>(header.constData());
    if (box->size == 1) {
        if (header.size() < 16)
            return false;
        box->headerLength = 16;
        const quint64 large = qFromBigEndian<quint64>(header.constData() + 8);
        box->size = large > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                       : qint64(large);
    }
    if (box->size == 0)
        box->size = fileSize - offset;
    return box->size >= box->headerLength;
}

} // namespace

bool detectCutShort(QIODevice *file, CutShortLayout *layout)
{
    const qint64 fileSize = file->size();
    TopBox box;
    if (!readTopBox(file, fileSize, 0, &box) || box.type != "ftyp")
        return false;
    CutShortLayout found;
    found.fileSize = fileSize;
    bool haveMdat = false;
    qint64 offset = 0;
    while (offset < fileSize) {
        // A header cut off after the media data ends the file as a cut
        // "moov" would; any other broken header makes it no recording of ours.
        if (!readTopBox(file, fileSize, offset, &box)) {
            if (fileSize - offset >= 8)
                return false;
            break;
        }
        const bool runsOut = box.size > fileSize - offset;
        // A complete index, or fragments that carry their own.
        if ((box.type == "moov" && !runsOut) || box.type == "moof")
            return false;
        if (box.type == "mdat") {
            haveMdat = true;
            found.mdatPayload = offset + box.headerLength;
            found.mdatEnd = runsOut ? fileSize : offset + box.size;
        }
        if (runsOut)
            break;
        offset += box.size;
    }
    if (!haveMdat)
        return false;
    *layout = found;
    return true;
}

bool detectCutShort(const QString &path, CutShortLayout *layout)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && detectCutShort(&file, layout);
}
