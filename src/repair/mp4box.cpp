/*
 * Reads boxes from a byte array into a tree of Mp4Box and writes such a tree back out as
 * big-endian bytes. Parsing recurses into the container types and keeps other boxes as raw
 * payload. Writing recurses the same way, taking each header's size from serializedSize(), so a
 * changed payload or child list needs no size updated by hand.
 */
#include "repair/mp4box.h"

#include <QIODevice>
#include <QtEndian>

namespace {

bool isContainer(const QByteArray &type)
{
    return type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl" || type == "edts";
}

// On false, the boxes appended before the bad one stay in the list.
bool parseRange(const QByteArray &bytes, int begin, int end, QVector<Mp4Box> *boxes, int depth)
{
    // The index nests five levels; deeper means a hostile file.
    if (depth > 8)
        return false;
    int offset = begin;
    while (offset < end) {
        if (end - offset < 8)
            return false;
        qint64 size = be32At(bytes, offset);
        int header = 8;
        if (size == 1) {
            if (end - offset < 16)
                return false;
            // Capped at one byte more than is left, so a huge 64-bit size cannot turn negative in
            // qint64 and still fails the check below.
            size = qint64(qMin<quint64>(be64At(bytes, offset + 8), quint64(end - offset) + 1));
            header = 16;
        } else if (size == 0) {
            // Size 0 means the box runs to the end of what holds it.
            size = end - offset;
        }
        // At least a header long, so the loop moves on, and within an int range, so the casts
        // below lose nothing.
        if (size < header || size > end - offset)
            return false;
        Mp4Box box;
        box.type = bytes.mid(offset + 4, 4);
        box.container = isContainer(box.type);
        if (box.container) {
            if (!parseRange(bytes, offset + header, offset + int(size), &box.children, depth + 1))
                return false;
        } else {
            box.payload = bytes.mid(offset + header, int(size) - header);
        }
        boxes->append(box);
        offset += int(size);
    }
    return true;
}

} // namespace

// Outside the array this and its siblings give 0, which callers cannot tell from a stored 0.
quint32 be32At(const QByteArray &bytes, int offset)
{
    return offset >= 0 && offset + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + offset) : 0;
}

quint64 be64At(const QByteArray &bytes, int offset)
{
    return offset >= 0 && offset + 8 <= bytes.size() ? qFromBigEndian<quint64>(bytes.constData() + offset) : 0;
}

quint16 be16At(const QByteArray &bytes, int offset)
{
    return offset >= 0 && offset + 2 <= bytes.size() ? qFromBigEndian<quint16>(bytes.constData() + offset) : 0;
}

QByteArray be32Bytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray be64Bytes(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

Mp4Box *Mp4Box::child(const QByteArray &childType)
{
    // The first match wins; the pointer is good only until children is changed.
    for (Mp4Box &box : children) {
        if (box.type == childType)
            return &box;
    }
    return nullptr;
}

const Mp4Box *Mp4Box::child(const QByteArray &childType) const
{
    return const_cast<Mp4Box *>(this)->child(childType);
}

qint64 Mp4Box::serializedSize() const
{
    qint64 size = payload.size();
    for (const Mp4Box &box : children)
        size += box.serializedSize();
    // The header grows to 16 bytes once the total passes 32 bits: contents of 4294967287 bytes
    // still fit with 8, one more gives 4294967304. writeTo() picks its header from this result, so
    // both must agree.
    return size + 8 > qint64(UINT32_MAX) ? size + 16 : size + 8;
}

bool Mp4Box::writeTo(QIODevice *out) const
{
    const qint64 size = serializedSize();
    const QByteArray header = size > qint64(UINT32_MAX) ? be32Bytes(1) + type + be64Bytes(quint64(size))
                                                        : be32Bytes(quint32(size)) + type;
    if (out->write(header) != header.size() || out->write(payload) != payload.size())
        return false;
    for (const Mp4Box &box : children) {
        if (!box.writeTo(out))
            return false;
    }
    return true;
}

Mp4Box Mp4Box::leaf(const QByteArray &type, const QByteArray &payload)
{
    Mp4Box box;
    box.type = type;
    box.payload = payload;
    return box;
}

bool Mp4Box::parse(const QByteArray &bytes, QVector<Mp4Box> *boxes)
{
    return parseRange(bytes, 0, bytes.size(), boxes, 0);
}
