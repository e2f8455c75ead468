/*
 * Reads the index of a healthy MP4 recording and keeps what a repair needs: codec configuration,
 * time scales, frame sizes and sound layout. load() steps over the top-level boxes, keeps ftyp and
 * moov, then hands the tracks to readVideo() and readAudio(), which fill the same RepairReference.
 * The helpers read big-endian fields at fixed offsets, counted from the end of a box's header, so
 * version and flags take the first four bytes of a full box.
 */
#include "repair/repairreference.h"

#include <QFile>

#include "repair/bitreader.h"

namespace {

// A reference index larger than this is no camera's.
const qint64 maxIndexBytes = 48 << 20;

QByteArray handlerOf(const Mp4Box &trak)
{
    const Mp4Box *mdia = trak.child("mdia");
    const Mp4Box *hdlr = mdia ? mdia->child("hdlr") : nullptr;
    // The handler type follows version and flags (4 bytes) and a reserved field (4).
    return hdlr ? hdlr->payload.mid(8, 4) : QByteArray();
}

quint32 timescaleOf(const Mp4Box &trak)
{
    const Mp4Box *mdia = trak.child("mdia");
    const Mp4Box *mdhd = mdia ? mdia->child("mdhd") : nullptr;
    if (!mdhd)
        return 0;
    // Version 1 holds its two dates in 64 bits, which puts the time scale at 4 + 8 + 8 = 20; in
    // version 0 it is at 4 + 4 + 4 = 12.
    return mdhd->payload.at(0) == 1 ? be32At(mdhd->payload, 20) : be32At(mdhd->payload, 12);
}

// The delta of the stts entry covering the most samples.
quint32 commonDelta(const Mp4Box *stbl)
{
    const Mp4Box *stts = stbl ? stbl->child("stts") : nullptr;
    if (!stts)
        return 0;
    quint32 best = 0;
    quint32 bestCount = 0;
    const quint32 entries = be32At(stts->payload, 4);
    // The entry count comes from the file, so the payload's real size bounds the loop as well;
    // qint64 keeps that sum from overflowing.
    for (quint32 i = 0; i < entries && 8 + 8 * qint64(i) + 8 <= stts->payload.size(); ++i) {
        const quint32 count = be32At(stts->payload, 8 + 8 * int(i));
        // Entries of 899 samples at 3003 and 1 at 3000 give 3003. On a tie the earlier entry
        // stays.
        if (count > bestCount) {
            bestCount = count;
            best = be32At(stts->payload, 12 + 8 * int(i));
        }
    }
    return best;
}

// The first box of the given type inside a sample entry, found by its
// type and checked by its size (sample entries nest boxes after fields
// whose length depends on the entry's version).
QByteArray innerBox(const QByteArray &entry, const char *type, int from)
{
    // The size stands in the four bytes before the type. With the type at 90 and a size of 50, the
    // box starts at 86 and its 42 payload bytes at 94. A chance match with an impossible size is
    // passed over and the search goes on.
    for (int at = entry.indexOf(type, from); at >= 4; at = entry.indexOf(type, at + 1)) {
        const quint32 size = be32At(entry, at - 4);
        if (size >= 8 && at - 4 + qint64(size) <= entry.size())
            return entry.mid(at + 4, int(size) - 8);
    }
    return QByteArray();
}

// ISO 14496-1 descriptor: a tag, a length of up to four 7-bit groups.
bool readDescriptor(const QByteArray &bytes, int *offset, int *tag, int *length)
{
    if (*offset >= bytes.size())
        return false;
    *tag = quint8(bytes[*offset]);
    ++*offset;
    *length = 0;
    // The top bit says that another length byte follows: 0x81 0x10 gives 1 << 7 | 16 = 144. Four
    // groups make 28 bits, which fit an int.
    for (int i = 0; i < 4; ++i) {
        if (*offset >= bytes.size())
            return false;
        const int b = quint8(bytes[(*offset)++]);
        *length = *length << 7 | (b & 0x7f);
        if (!(b & 0x80))
            break;
    }
    // On success the offset stands on the first content byte, so a caller can step into nested
    // descriptors.
    return *offset + *length <= bytes.size();
}

// The AudioSpecificConfig inside an esds payload.
QByteArray aacConfig(const QByteArray &esds)
{
    // Descriptors are nested: the ES descriptor (tag 3) holds the decoder configuration (4), which
    // holds the wanted bytes (5). The first four bytes are version and flags.
    int offset = 4;
    int tag = 0;
    int length = 0;
    if (!readDescriptor(esds, &offset, &tag, &length) || tag != 3 || offset + 3 > esds.size())
        return QByteArray();
    // After the two-byte stream id, the flags tell which optional fields follow: a stream
    // dependency (2 bytes), a URL with its length byte, a clock reference (2 bytes). Each must be
    // skipped to land on the next tag.
    const int flags = quint8(esds[offset + 2]);
    offset += 3;
    if (flags & 0x80)
        offset += 2;
    if (flags & 0x40 && offset < esds.size())
        offset += 1 + quint8(esds[offset]);
    if (flags & 0x20)
        offset += 2;
    if (!readDescriptor(esds, &offset, &tag, &length) || tag != 4)
        return QByteArray();
    // The decoder configuration has 13 fixed bytes before its nested descriptor: object type 1,
    // stream type 1 and buffer size 3, then two bit rates of 4 each.
    offset += 13;
    if (!readDescriptor(esds, &offset, &tag, &length) || tag != 5)
        return QByteArray();
    return esds.mid(offset, length);
}

// Fills the fields as it reads them, so they can be relied on only when it returns true.
bool readVideo(RepairReference *r, const Mp4Box &trak)
{
    const Mp4Box *stbl = sampleTableOf(&trak);
    const Mp4Box *stsd = stbl ? stbl->child("stsd") : nullptr;
    // Version, flags and entry count take 8 bytes; a video sample entry has 86 before its inner
    // boxes. Only the first entry is used.
    if (!stsd || stsd->payload.size() < 8 + 86)
        return false;
    const QByteArray entry = stsd->payload.mid(8, int(be32At(stsd->payload, 8)));
    const QByteArray format = entry.mid(4, 4);
    r->width = be16At(entry, 32);
    r->height = be16At(entry, 34);
    if (format == "avc1" || format == "avc3") {
        r->videoConfig = innerBox(entry, "avcC", 86);
        if (r->videoConfig.size() < 7)
            return false;
        r->video = RepairReference::Video::H264;
        // The two low bits hold the length size less one: 3 means four-byte lengths.
        r->nalLengthSize = (quint8(r->videoConfig[4]) & 3) + 1;
        // The picture parameter sets follow the sequence parameter sets.
        int offset = 6;
        // Each set is a two-byte length and its bytes. One sequence set of 30 bytes moves the
        // offset from 6 to 38, where the count of picture sets stands.
        for (int i = 0; i < (quint8(r->videoConfig[5]) & 0x1f); ++i)
            offset += 2 + be16At(r->videoConfig, offset);
        const int pictureSets = offset < r->videoConfig.size() ? quint8(r->videoConfig[offset]) : 0;
        ++offset;
        for (int i = 0; i < pictureSets && offset + 2 < r->videoConfig.size(); ++i) {
            const int length = be16At(r->videoConfig, offset);
            // Skips the two length bytes and the one-byte NAL header; the set's id is the first
            // Exp-Golomb number after it.
            const QByteArray set = r->videoConfig.mid(offset + 3, length - 1);
            const int id = BitReader(reinterpret_cast<const unsigned char *>(set.constData()), set.size()).expGolomb();
            if (id >= 0)
                r->pictureParameterSets.insert(id);
            offset += 2 + length;
        }
    } else if (format == "hvc1" || format == "hev1") {
        r->videoConfig = innerBox(entry, "hvcC", 86);
        // The fixed part of hvcC is 23 bytes long, with the length size in byte 21.
        if (r->videoConfig.size() < 23)
            return false;
        r->video = RepairReference::Video::H265;
        r->nalLengthSize = (quint8(r->videoConfig[21]) & 3) + 1;
    } else {
        return false;
    }
    r->videoTimescale = timescaleOf(trak);
    r->frameDuration = commonDelta(stbl);
    const Mp4Box *stsz = stbl->child("stsz");
    if (stsz) {
        // A nonzero value here is the size of every sample, and no table follows; otherwise the
        // largest table entry is taken.
        const quint32 constant = be32At(stsz->payload, 4);
        const quint32 count = be32At(stsz->payload, 8);
        r->largestSample = constant;
        for (quint32 i = 0; !constant && i < count && 12 + 4 * qint64(i) + 4 <= stsz->payload.size(); ++i)
            r->largestSample = qMax<qint64>(r->largestSample, be32At(stsz->payload, 12 + 4 * int(i)));
    }
    // Length sizes of 1, 2 and 4 are the ones the format allows. Without timing or dimensions the
    // track is refused too.
    return r->videoTimescale && r->frameDuration && r->width && r->height && r->nalLengthSize != 3;
}

// Leaves audio at None when the format is not handled or a needed value is missing; load() reads
// that as no usable sound.
void readAudio(RepairReference *r, const Mp4Box &trak)
{
    const Mp4Box *stbl = sampleTableOf(&trak);
    const Mp4Box *stsd = stbl ? stbl->child("stsd") : nullptr;
    if (!stsd || stsd->payload.size() < 8 + 36)
        return;
    const QByteArray entry = stsd->payload.mid(8, int(be32At(stsd->payload, 8)));
    const QByteArray format = entry.mid(4, 4);
    r->channels = be16At(entry, 24);
    const int bits = be16At(entry, 26);
    // The rate is 16.16 fixed point, with the whole hertz in the upper half.
    r->sampleRate = int(be32At(entry, 32) >> 16);
    r->audioTimescale = timescaleOf(trak);
    r->audioFrameDuration = commonDelta(stbl);
    if (format == "mp4a") {
        r->audioConfig = aacConfig(innerBox(entry, "esds", 36));
        if (!r->audioConfig.isEmpty() && r->audioFrameDuration)
            r->audio = RepairReference::Audio::Aac;
    } else if (format == "sowt" || format == "twos" || format == "lpcm" || format == "raw ") {
        const Mp4Box *stsc = stbl->child("stsc");
        // Two channels of 16 bits make 4 bytes per frame; with 1024 frames per chunk in the first
        // stsc entry, a chunk is 4096 bytes.
        r->pcmFrameBytes = r->channels * bits / 8;
        r->pcmChunkBytes = stsc ? qint64(be32At(stsc->payload, 12)) * r->pcmFrameBytes : 0;
        if (r->pcmFrameBytes > 0 && r->pcmChunkBytes > 0 && r->audioTimescale)
            r->audio = RepairReference::Audio::Pcm;
    }
}

} // namespace

// Null when a level is missing. The pointer leads into the given tree and lasts no longer than it.
Mp4Box *sampleTableOf(Mp4Box *trak)
{
    Mp4Box *mdia = trak->child("mdia");
    Mp4Box *minf = mdia ? mdia->child("minf") : nullptr;
    return minf ? minf->child("stbl") : nullptr;
}

const Mp4Box *sampleTableOf(const Mp4Box *trak)
{
    // The cast is sound because the other overload only looks boxes up, and the result is const
    // again.
    return sampleTableOf(const_cast<Mp4Box *>(trak));
}

bool RepairReference::load(const QString &referencePath, QString *error)
{
    path = referencePath;
    QFile file(referencePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the reference %1").arg(referencePath);
        return false;
    }
    const qint64 fileSize = file.size();
    qint64 offset = 0;
    QByteArray moovBytes;
    while (offset + 8 <= fileSize && file.seek(offset)) {
        // Sixteen bytes cover the longer header, whose 64-bit size follows the type.
        const QByteArray header = file.read(16);
        qint64 size = be32At(header, 0);
        int headerLength = 8;
        if (size == 1) {
            // Capped at the file size, so that a huge value cannot turn negative in qint64.
            size = qint64(qMin<quint64>(be64At(header, 8), quint64(fileSize)));
            headerLength = 16;
        } else if (size == 0) {
            // Size 0 means that the box runs to the end of the file.
            size = fileSize - offset;
        }
        // A size below the header's would stall the loop, and one past the end marks an incomplete
        // box. What was found before still counts.
        if (size < headerLength || size > fileSize - offset)
            break;
        const QByteArray type = header.mid(4, 4);
        if ((type == "ftyp" || type == "moov") && size > maxIndexBytes)
            break;
        // ftyp is kept whole with its header, moov without, as the parser wants only the children.
        if (type == "ftyp" && file.seek(offset))
            ftyp = file.read(size);
        if (type == "moov" && file.seek(offset + headerLength))
            moovBytes = file.read(size - headerLength);
        // Other boxes, media data included, are passed over unread.
        offset += size;
    }
    moov = Mp4Box();
    moov.type = "moov";
    moov.container = true;
    if (ftyp.isEmpty() || moovBytes.isEmpty() || !Mp4Box::parse(moovBytes, &moov.children)) {
        *error = QStringLiteral("the reference %1 is no complete recording (its index is missing or damaged)")
                     .arg(referencePath);
        return false;
    }
    for (int i = 0; i < moov.children.size(); ++i) {
        const Mp4Box &box = moov.children[i];
        if (box.type == "gps ")
            gpsIndexBox = i;
        if (box.type != "trak")
            continue;
        const QByteArray handler = handlerOf(box);
        // The first track that can be used wins; a refused one leaves the index at -1, so a later
        // one gets its turn.
        if (handler == "vide" && videoTrak < 0 && readVideo(this, box))
            videoTrak = i;
        else if (handler == "soun" && audioTrak < 0) {
            readAudio(this, box);
            if (audio != Audio::None)
                audioTrak = i;
        }
    }
    if (videoTrak < 0) {
        *error = QStringLiteral("the reference %1 has no H.264 or H.265 video track").arg(referencePath);
        return false;
    }
    return true;
}

QString RepairReference::videoText() const
{
    // Says H.264 for anything but H.265, so it makes sense only after load() succeeded.
    return QStringLiteral("%1 %2×%3").arg(video == Video::H265 ? "H.265" : "H.264").arg(width).arg(height);
}

QString RepairReference::audioText() const
{
    if (audio == Audio::Aac)
        return QStringLiteral("AAC %1 Hz").arg(sampleRate);
    if (audio == Audio::Pcm)
        return QStringLiteral("PCM %1 Hz").arg(sampleRate);
    return QStringLiteral("no sound");
}
