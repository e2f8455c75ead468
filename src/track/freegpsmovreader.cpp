#include "track/freegpsmovreader.h"

#include <cstring>

#include "track/freegpsdialect.h"
#include "track/freegpsindexreader.h"
#include "track/gpsbytes.h"
#include "track/tracklog.h"

namespace {

const int oldRecordSize = 96;

// The chunk table of the sound track and the distance of its GPS blocks.
struct SoundChunks {
    int64_t stco = -1;
    int64_t stcoSize = 0;
    int gpsOffset = 0;
};

// The words are counted back from the box's end, even when a box too short
// for a track header puts them over its own header.
bool isVideoTrackHeader(const MediaFile &file, int64_t at, int64_t boxSize, bool trace)
{
    const std::vector<unsigned char> box = file.bytesAt(at, boxSize);
    int width = 0;
    int height = 0;
    if (boxSize >= 10 && int64_t(box.size()) == boxSize) {
        width = int32_t(be32(&box[box.size() - 10]));
        height = int32_t(be32(&box[box.size() - 6]));
    }
    if (trace)
        qCDebug(lcTrack, "frameWidth %d, frameHeight %d", width, height);
    return width > 0 && height > 0;
}

// As in the track header test: counted back from the box's end.
int gpsOffsetFromSoundDescription(const MediaFile &file, int64_t at, int64_t boxSize, bool trace)
{
    const std::vector<unsigned char> box = file.bytesAt(at, boxSize);
    int channels = 0;
    int bits = 0;
    int rate = 0;
    if (boxSize >= 12 && int64_t(box.size()) == boxSize) {
        channels = be16(&box[box.size() - 12]);
        bits = be16(&box[box.size() - 10]);
        rate = be16(&box[box.size() - 4]);
    }
    // 16-bit fields can multiply past 32 bits; such a distance lies beyond
    // any file this design reads, so it saturates.
    const int64_t offset = int64_t(channels) * bits * rate / 8000 * 1024;
    const int gpsOffset = offset > MediaFile::maxPosition ? int(MediaFile::maxPosition) : int(offset);
    if (trace)
        qCDebug(lcTrack, "channelNo %d, sampleBit %d, sampleRate %d, gpsOffset %d", channels, bits, rate,
                gpsOffset);
    return gpsOffset;
}

// Of the first two tracks of the file level, the chunk tables of those that
// are not video tracks, each with the GPS offset of the sound descriptions
// walked up to it.
std::vector<SoundChunks> findSoundChunks(const MediaFile &file, bool trace)
{
    int64_t trakContents[2] = {-1, -1};
    int trakCount = 0;
    int64_t offset = 0;
    BoxHeader box;
    while (offset >= 0 && uint64_t(offset) < uint64_t(file.size()) && file.readBoxHeader(offset, &box)) {
        if (trace)
            qCDebug(lcTrack, "atom is '%s'", box.type);
        int64_t step = 0;
        if (isBoxType(box.type, {"ftyp", "frea", "mdat", "mvhd", "udta", "tkhd", "skip"})) {
            step = box.size;
        } else if (isBoxType(box.type, {"moov"})) {
            step = box.headerLength;
        } else if (isBoxType(box.type, {"trak"})) {
            trakContents[trakCount++] = offset + box.headerLength;
            if (trakCount == 2)
                break;
            step = box.size;
        } else {
            break;
        }
        offset = advanceOffset(offset, step);
    }

    std::vector<SoundChunks> found;
    SoundChunks chunks;
    // The reader takes the box from its start with the short header's layout.
    const auto readable = [](const BoxHeader &b) { return b.headerLength == 8 && b.size <= MediaFile::maxPosition; };
    for (int64_t trakStart : trakContents) {
        offset = trakStart;
        while (offset >= 0 && uint64_t(offset) < uint64_t(file.size()) && file.readBoxHeader(offset, &box)) {
            int64_t step = 0;
            if (isBoxType(box.type, {"mdhd", "stts", "hdlr", "dinf", "smhd", "stsc", "stsz"})) {
                step = box.size;
            } else if (isBoxType(box.type, {"mdia", "minf", "stbl"})) {
                step = box.headerLength;
            } else if (isBoxType(box.type, {"tkhd"}) && readable(box)) {
                if (isVideoTrackHeader(file, offset, box.size, trace))
                    break;
                step = box.size;
            } else if (isBoxType(box.type, {"stsd"}) && readable(box)) {
                chunks.gpsOffset = gpsOffsetFromSoundDescription(file, offset, box.size, trace);
                step = box.size;
            } else if (isBoxType(box.type, {"stco"}) && readable(box)) {
                chunks.stco = offset;
                chunks.stcoSize = box.size;
                found.push_back(chunks);
                break;
            } else {
                break;
            }
            offset = advanceOffset(offset, step);
        }
    }
    return found;
}

bool isFreeGpsTag(const MediaFile &file, int64_t at)
{
    char tag[7] = {};
    return file.readAt(at, tag, sizeof tag) == sizeof tag && memcmp(tag, "freeGPS", 7) == 0;
}

// The sound track whose first chunk has its block at the GPS offset or at
// twice it; stco -1 when there is none.
SoundChunks findGpsChunks(const MediaFile &file, bool trace)
{
    for (const SoundChunks &chunks : findSoundChunks(file, trace)) {
        const std::vector<unsigned char> table = file.bytesAt(chunks.stco, 20);
        if (table.size() < 20 || int32_t(be32(&table[12])) <= 0)
            continue;
        const int64_t chunk = be32(&table[16]);
        if (isFreeGpsTag(file, chunk + chunks.gpsOffset + 4)
            || isFreeGpsTag(file, chunk + 2 * int64_t(chunks.gpsOffset) + 4))
            return chunks;
    }
    return SoundChunks();
}

} // namespace

bool FreeGpsMovReader::detect(const MediaFile &file) const
{
    return findGpsChunks(file, true).stco >= 0;
}

void FreeGpsMovReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    const SoundChunks chunks = findGpsChunks(file, false);
    if (chunks.stco < 0)
        return;
    const std::vector<unsigned char> box = file.bytesAt(chunks.stco, chunks.stcoSize);
    const int count = box.size() >= 16 ? int(be32(&box[12])) : 0;
    const int64_t entriesInBox = box.size() >= 16 ? int64_t(box.size() - 16) / 4 : 0;
    if (count > entriesInBox)
        result->error = "the sound chunk table lists more chunks than it holds";

    int64_t offset = chunks.gpsOffset;
    bool ciphered = false;
    for (int64_t i = 0; i < count && i < entriesInBox; ++i) {
        const int64_t chunk = be32(&box[size_t(16 + 4 * i)]);
        if (!isFreeGpsTag(file, chunk + offset + 4)) {
            qCDebug(lcTrack, "did not find freeGPS pos, will double gpsoffset");
            // Past the end of the file every distance reads nothing alike.
            if (offset <= file.size())
                offset *= 2;
        }
        const int64_t blockPos = chunk + offset;
        unsigned char head[freeGpsHeadBytes] = {};
        const size_t got = file.readAt(blockPos, head, sizeof head);
        // A block cut short by the end of the file is not trusted.
        if (got < 16 + oldRecordSize)
            continue;
        ciphered = ciphered || isCipheredFreeGpsBlock(head, got);
        if (appendFreeGpsDialectAt(file, blockPos, be32(head), head, got, &result->lines))
            continue;
        GpsRecord record = decodeFreeGpsRecord(head + 48);
        if (record.year < 1 || record.year >= 3000 || record.month < 1 || record.month > 12)
            continue;
        refineWithDoubles(head, got, &record);
        appendRecordLine(&result->lines, record);
    }
    if (result->lines.empty() && ciphered)
        result->status = TrackStatus::UnknownFormat;
}
