#ifndef MP4BOX_H
#define MP4BOX_H

#include <QByteArray>
#include <QVector>

class QIODevice;

// One box of an index ("moov") held in memory: a leaf keeps its payload, a
// container its children. Sizes are 64-bit when they must be.
struct Mp4Box {
    QByteArray type;
    QByteArray payload;
    QVector<Mp4Box> children;
    bool container = false;

    Mp4Box *child(const QByteArray &childType);
    const Mp4Box *child(const QByteArray &childType) const;
    // The box with its header, as it goes into a file, and its size there.
    // Written box by box: the sample tables, most of an index, are not
    // copied into one piece first.
    bool writeTo(QIODevice *out) const;
    qint64 serializedSize() const;

    static Mp4Box leaf(const QByteArray &type, const QByteArray &payload);
    // The boxes in bytes; the index's containers are descended into. False
    // when a size does not fit what holds it.
    static bool parse(const QByteArray &bytes, QVector<Mp4Box> *boxes);
};

quint32 be32At(const QByteArray &bytes, int offset);
quint64 be64At(const QByteArray &bytes, int offset);
quint16 be16At(const QByteArray &bytes, int offset);
QByteArray be32Bytes(quint32 value);
QByteArray be64Bytes(quint64 value);

#endif
