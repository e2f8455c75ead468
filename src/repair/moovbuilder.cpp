#include "repair/moovbuilder.h"

#include <QVector>

#include "repair/mdatwalker.h"
#include "repair/mp4box.h"
#include "repair/repairreference.h"

namespace {

struct TrackSamples {
    QVector<quint32> sizes;
    // Per chunk: its offset in the new file and how many samples it holds.
    QVector<qint64> chunkOffsets;
    QVector<quint32> chunkSamples;
    QVector<quint32> syncSamples;
    quint32 constantSize = 0;
    quint64 sampleCount = 0;
    // Pictures shown in another order than decoded: each one's offset in
    // frames, and the frames the first shown comes after its decoding.
    QVector<quint32> compositionFrames;
    quint32 reorderDelay = 0;
};

// The decoder showed picture n at the k-th place: it is shown k - n frames
// after its decoding, shifted so that no offset is negative.
void setComposition(TrackSamples *track, const QVector<qint64> &presentationOrder)
{
    const int count = int(track->sampleCount);
    QVector<int> shown(count);
    for (int n = 0; n < count; ++n)
        shown[n] = n;
    bool reordered = false;
    for (int k = 0; k < presentationOrder.size(); ++k) {
        const qint64 n = presentationOrder[k];
        if (n >= 0 && n < count && shown[int(n)] != k) {
            shown[int(n)] = k;
            reordered = true;
        }
    }
    if (!reordered)
        return;
    int delay = 0;
    for (int n = 0; n < count; ++n)
        delay = qMax(delay, n - shown[n]);
    track->reorderDelay = quint32(delay);
    track->compositionFrames.reserve(count);
    for (int n = 0; n < count; ++n)
        track->compositionFrames.append(quint32(shown[n] - n + delay));
}

QByteArray fullBoxHeader()
{
    return QByteArray(4, '\0');
}

// Consecutive items of one track make a chunk.
TrackSamples samplesOf(const MdatWalk &walk, MdatItem::Kind kind, qint64 shift, quint32 pcmSampleBytes)
{
    TrackSamples track;
    track.constantSize = pcmSampleBytes;
    qint64 chunkEnd = -1;
    for (const MdatItem &item : walk.items) {
        if (item.kind != kind)
            continue;
        const quint32 samples = pcmSampleBytes ? item.size / pcmSampleBytes : 1;
        if (item.offset != chunkEnd) {
            track.chunkOffsets.append(item.offset + shift);
            track.chunkSamples.append(0);
        }
        track.chunkSamples.last() += samples;
        if (!pcmSampleBytes)
            track.sizes.append(item.size);
        if (item.sync)
            track.syncSamples.append(quint32(track.sampleCount + 1));
        track.sampleCount += samples;
        chunkEnd = item.offset + item.size;
    }
    return track;
}

void setDuration(Mp4Box *box, int v0Offset, int v1Offset, quint64 duration)
{
    if (!box || box->payload.isEmpty())
        return;
    if (box->payload.at(0) == 1)
        box->payload.replace(v1Offset, 8, be64Bytes(duration));
    else
        box->payload.replace(v0Offset, 4, be32Bytes(quint32(qMin<quint64>(duration, UINT32_MAX))));
}

quint32 movieTimescale(const Mp4Box &mvhd)
{
    return mvhd.payload.isEmpty() ? 0 : be32At(mvhd.payload, mvhd.payload.at(0) == 1 ? 20 : 12);
}

QVector<Mp4Box> withoutBox(const QVector<Mp4Box> &boxes, const QByteArray &type)
{
    QVector<Mp4Box> kept;
    for (const Mp4Box &box : boxes) {
        if (box.type != type)
            kept.append(box);
    }
    return kept;
}

// One edit that plays the media from its start time: its length becomes the
// new duration. Other edit lists would play what no longer exists. A start
// of 0 or more is the media time shown first (pictures reordered), in an
// edit made when the reference has none.
void rewriteEdits(Mp4Box *trak, quint64 movieDuration, quint32 movieScale, quint32 mediaScale, qint64 start)
{
    Mp4Box *edts = trak->child("edts");
    Mp4Box *elst = edts ? edts->child("elst") : nullptr;
    if (!elst && start > 0) {
        Mp4Box made;
        made.type = "edts";
        made.container = true;
        made.children.append(Mp4Box::leaf("elst", fullBoxHeader() + be32Bytes(1) + QByteArray(12, '\0')));
        trak->children.insert(1, made);
        edts = trak->child("edts");
        elst = edts->child("elst");
    }
    if (!edts)
        return;
    const bool v1 = elst && !elst->payload.isEmpty() && elst->payload.at(0) == 1;
    const int entrySize = v1 ? 20 : 12;
    const quint32 count = elst ? be32At(elst->payload, 4) : 0;
    int media = -1;
    for (quint32 i = 0; elst && i < count && 8 + qint64(i + 1) * entrySize <= elst->payload.size(); ++i) {
        const int at = 8 + int(i) * entrySize + (v1 ? 8 : 4);
        const qint64 mediaTime = v1 ? qint64(be64At(elst->payload, at)) : qint32(be32At(elst->payload, at));
        if (mediaTime < 0)
            continue;
        if (media >= 0) {
            media = -2;
            break;
        }
        media = int(i);
    }
    if (media < 0) {
        trak->children = withoutBox(trak->children, "edts");
        return;
    }
    const int at = 8 + media * entrySize;
    if (start >= 0) {
        elst->payload.replace(at + (v1 ? 8 : 4), v1 ? 8 : 4, v1 ? be64Bytes(quint64(start)) : be32Bytes(quint32(start)));
        // Played at the normal rate.
        elst->payload.replace(at + (v1 ? 16 : 8), 4, be32Bytes(0x10000));
    }
    // Reordered pictures are all shown, from the shifted start on; media
    // skipped at the start (sound priming) is not.
    const qint64 mediaTime = v1 ? qint64(be64At(elst->payload, at + 8)) : qint32(be32At(elst->payload, at + 4));
    const quint64 skipped = start < 0 && mediaScale ? quint64(mediaTime) * movieScale / mediaScale : 0;
    const quint64 length = movieDuration > skipped ? movieDuration - skipped : 0;
    if (v1)
        elst->payload.replace(at, 8, be64Bytes(length));
    else
        elst->payload.replace(at, 4, be32Bytes(quint32(qMin<quint64>(length, UINT32_MAX))));
}

void appendBe32(QByteArray *out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out->append(bytes, 4);
}

// A table of count entries of entryBytes after the full box header and the
// count, its room taken at once: the tables are most of a long recording's
// index.
QByteArray tableStart(int count, int entryBytes, int headerWords = 1)
{
    QByteArray table = fullBoxHeader();
    table.reserve(4 + 4 * headerWords + count * entryBytes);
    return table;
}

// stsc: (first chunk, samples per chunk, description 1) per run; ctts:
// (run length, value) per run, each value scaled by factor.
QByteArray runLengths(const QVector<quint32> &values, bool chunkTable, quint32 factor = 1)
{
    int runs = 0;
    for (int i = 0; i < values.size(); ++i)
        runs += i == 0 || values[i] != values[i - 1];
    QByteArray table = tableStart(runs, chunkTable ? 12 : 8);
    appendBe32(&table, quint32(runs));
    for (int i = 0; i < values.size();) {
        int j = i;
        while (j < values.size() && values[j] == values[i])
            ++j;
        appendBe32(&table, chunkTable ? quint32(i + 1) : quint32(j - i));
        appendBe32(&table, values[i] * factor);
        if (chunkTable)
            appendBe32(&table, 1);
        i = j;
    }
    return table;
}

// Replaces the sample tables of trak; the media's duration in its time scale.
quint64 rebuildTrack(Mp4Box *trak, const TrackSamples &samples, quint32 delta, bool largeOffsets)
{
    Mp4Box *stbl = sampleTableOf(trak);
    QVector<Mp4Box> kept;
    for (const Mp4Box &box : stbl->children) {
        if (box.type == "stsd")
            kept.append(box);
    }
    const quint64 count = samples.sampleCount;
    // Every sample lasts the reference's frame.
    QByteArray stts = fullBoxHeader();
    appendBe32(&stts, count ? 1 : 0);
    if (count) {
        appendBe32(&stts, quint32(count));
        appendBe32(&stts, delta);
    }
    kept.append(Mp4Box::leaf("stts", stts));
    if (!samples.compositionFrames.isEmpty())
        kept.append(Mp4Box::leaf("ctts", runLengths(samples.compositionFrames, false, delta)));
    const bool allSync = samples.syncSamples.size() == int(count);
    if (!samples.sizes.isEmpty() && !allSync) {
        QByteArray stss = tableStart(samples.syncSamples.size(), 4);
        appendBe32(&stss, quint32(samples.syncSamples.size()));
        for (quint32 s : samples.syncSamples)
            appendBe32(&stss, s);
        kept.append(Mp4Box::leaf("stss", stss));
    }
    kept.append(Mp4Box::leaf("stsc", runLengths(samples.chunkSamples, true)));
    QByteArray stsz = tableStart(samples.sizes.size(), 4, 2);
    appendBe32(&stsz, samples.constantSize);
    appendBe32(&stsz, quint32(count));
    for (quint32 size : samples.sizes)
        appendBe32(&stsz, size);
    kept.append(Mp4Box::leaf("stsz", stsz));
    QByteArray offsets = tableStart(samples.chunkOffsets.size(), largeOffsets ? 8 : 4);
    appendBe32(&offsets, quint32(samples.chunkOffsets.size()));
    for (qint64 offset : samples.chunkOffsets) {
        if (largeOffsets)
            appendBe32(&offsets, quint32(quint64(offset) >> 32));
        appendBe32(&offsets, quint32(offset));
    }
    kept.append(Mp4Box::leaf(largeOffsets ? "co64" : "stco", offsets));
    stbl->children = kept;
    // References name tracks that may be gone.
    trak->children = withoutBox(trak->children, "tref");
    return count * delta;
}

} // namespace

RepairedIndex buildRepairedIndex(const RepairReference &reference, const MdatWalk &walk, qint64 shift,
                                 bool largeOffsets, qint64 gpsShift)
{
    RepairedIndex index;
    TrackSamples video = samplesOf(walk, MdatItem::Video, shift, 0);
    setComposition(&video, walk.presentationOrder);
    const quint32 pcmBytes = reference.audio == RepairReference::Audio::Pcm ? quint32(reference.pcmFrameBytes) : 0;
    const TrackSamples audio = samplesOf(walk, MdatItem::Audio, shift, pcmBytes);
    index.hasAudio = audio.sampleCount > 0;

    Mp4Box moov = reference.moov;
    const Mp4Box *mvhdSource = moov.child("mvhd");
    const quint32 movieScale = mvhdSource ? movieTimescale(*mvhdSource) : 1000;
    quint64 movieDuration = 0;
    QVector<Mp4Box> children;
    for (int i = 0; i < moov.children.size(); ++i) {
        Mp4Box box = moov.children[i];
        if (box.type == "trak" && i != reference.videoTrak && !(i == reference.audioTrak && index.hasAudio)) {
            ++index.droppedTracks;
            continue;
        }
        if (box.type == "trak") {
            const bool isVideo = i == reference.videoTrak;
            const quint32 mediaScale = isVideo ? reference.videoTimescale : reference.audioTimescale;
            const quint64 media = rebuildTrack(&box, isVideo ? video : audio,
                                               isVideo ? reference.frameDuration : reference.audioFrameDuration,
                                               largeOffsets);
            const quint64 inMovie = mediaScale ? media * movieScale / mediaScale : 0;
            (isVideo ? index.videoSeconds : index.audioSeconds) = mediaScale ? double(media) / mediaScale : 0.0;
            movieDuration = qMax(movieDuration, inMovie);
            Mp4Box *mdia = box.child("mdia");
            setDuration(mdia ? mdia->child("mdhd") : nullptr, 16, 24, media);
            setDuration(box.child("tkhd"), 20, 28, inMovie);
            // The pictures start at the first one shown; the sound where the
            // reference's edit says (past the encoder's priming).
            rewriteEdits(&box, inMovie, movieScale, mediaScale,
                         isVideo ? qint64(video.reorderDelay) * reference.frameDuration : -1);
        }
        if (box.type == "gps ") {
            QByteArray entries;
            quint32 listed = 0;
            for (const MdatItem &item : walk.items) {
                if (item.kind != MdatItem::Gps)
                    continue;
                if (gpsShift >= 0 && item.offset + gpsShift > qint64(UINT32_MAX)) {
                    ++index.unlistedGpsBlocks;
                    continue;
                }
                entries += be32Bytes(quint32(item.offset + shift)) + be32Bytes(item.size);
                ++listed;
            }
            box.payload = be32Bytes(be32At(box.payload, 0)) + be32Bytes(listed) + entries;
        }
        children.append(box);
    }
    moov.children = children;
    setDuration(moov.child("mvhd"), 16, 24, movieDuration);
    index.moov = moov;
    return index;
}
