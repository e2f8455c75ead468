/*
 * Turns a movie's sample tables into byte ranges and start times, and reads the samples.
 * findMovieTracks notes only where each track's tables lie; trackSamples and trackSampleTimes load
 * them later through tableOf, so they need the same file the track came from. forEachSample then
 * reads the ranges that trackSamples gives. Sample i has the same index in the ranges and in the
 * times.
 */
#include "track/movietracks.h"

#include <algorithm>
#include <cstring>

#include "track/gpsbytes.h"

namespace {

// 66 years with 17 leap days are 24107 days of 86400 seconds.
const int64_t secondsFrom1904To1970 = 2082844800;

bool isContainer(const char *type)
{
    return isBoxType(type, {"mdia", "minf", "stbl"});
}

// Walks a track's boxes, descending into the containers on the way to the
// sample table.
void readTrackBoxes(const MediaFile &file, int64_t begin, int64_t end, MovieTrack *track)
{
    BoxHeader box;
    for (int64_t at = begin; at >= 0 && at < end && file.readBoxHeader(at, &box); at = advanceOffset(at, box.size)) {
        const int64_t payload = at + box.headerLength;
        // Cut to the parent, so that a child with too large a size does not lead the walk into the
        // parent's siblings.
        const int64_t boxEnd = std::min(at + box.size, end);
        if (isContainer(box.type)) {
            readTrackBoxes(file, payload, boxEnd, track);
        } else if (isBoxType(box.type, {"hdlr"})) {
            // The handler type follows the version and flags word and one more 4-byte field.
            const std::vector<unsigned char> bytes = file.bytesAt(payload + 8, 4);
            if (bytes.size() == 4)
                memcpy(track->handler, bytes.data(), 4);
        } else if (isBoxType(box.type, {"mdhd"})) {
            const std::vector<unsigned char> bytes = file.bytesAt(payload, 24);
            // Version 1 has 64-bit creation and modification times, which puts the time scale at 4
            // + 8 + 8 = 20; with 32-bit ones it is at 4 + 4 + 4 = 12.
            if (bytes.size() >= 16)
                track->timescale = bytes[0] == 1 ? (bytes.size() >= 24 ? be32(&bytes[20]) : 0) : be32(&bytes[12]);
        } else if (isBoxType(box.type, {"stsd"})) {
            BoxHeader entry;
            // The first entry comes after version, flags and entry count, 8 bytes in all, and
            // starts with a box header itself.
            if (payload + 8 < boxEnd && file.readBoxHeader(payload + 8, &entry)) {
                memcpy(track->sampleEntry, entry.type, 4);
                track->sampleEntryAt = payload + 8;
                track->sampleEntrySize = std::min(entry.size, boxEnd - track->sampleEntryAt);
            }
        } else if (isBoxType(box.type, {"stco", "co64"})) {
            // The whole header is kept, since its type later tells trackSamples whether the
            // offsets have 4 or 8 bytes.
            track->chunkOffsets = box;
            track->chunkOffsetsAt = at;
        } else if (isBoxType(box.type, {"stsc"})) {
            track->samplesToChunks = box;
            track->samplesToChunksAt = at;
        } else if (isBoxType(box.type, {"stsz"})) {
            track->sampleSizes = box;
            track->sampleSizesAt = at;
        } else if (isBoxType(box.type, {"stts"})) {
            track->sampleTimes = box;
            track->sampleTimesAt = at;
        }
    }
}

// A table box's payload, as far as the box and the file hold it.
std::vector<unsigned char> tableOf(const MediaFile &file, int64_t at, const BoxHeader &box)
{
    // An offset of -1 means the track has no such box; the empty result then fails the callers'
    // size checks.
    return at < 0 ? std::vector<unsigned char>() : file.bytesAt(at + box.headerLength, box.size - box.headerLength);
}

} // namespace

std::vector<MovieTrack> findMovieTracks(const MediaFile &file)
{
    std::vector<MovieTrack> tracks;
    BoxHeader moov;
    const int64_t moovAt = file.findBox(0, file.size(), "moov", &moov);
    if (moovAt < 0)
        return tracks;
    const int64_t moovEnd = std::min(moovAt + moov.size, file.size());
    BoxHeader box;
    for (int64_t at = moovAt + moov.headerLength; at >= 0 && at < moovEnd && file.readBoxHeader(at, &box);
         at = advanceOffset(at, box.size)) {
        if (!isBoxType(box.type, {"trak"}))
            continue;
        MovieTrack track;
        readTrackBoxes(file, at + box.headerLength, std::min(at + box.size, moovEnd), &track);
        tracks.push_back(track);
    }
    return tracks;
}

int64_t movieCreationTime(const MediaFile &file)
{
    BoxHeader moov;
    const int64_t moovAt = file.findBox(0, file.size(), "moov", &moov);
    if (moovAt < 0)
        return 0;
    BoxHeader mvhd;
    const int64_t mvhdAt = file.findBox(moovAt + moov.headerLength, moovAt + moov.size, "mvhd", &mvhd);
    if (mvhdAt < 0)
        return 0;
    // 12 bytes cover version and flags plus a creation time in its 64-bit form.
    const std::vector<unsigned char> header = file.bytesAt(mvhdAt + mvhd.headerLength, 12);
    if (header.size() < 12)
        return 0;
    const uint64_t since1904 = header[0] == 1 ? be64(&header[4]) : be32(&header[4]);
    // Beyond some 30,000 years: no time at all.
    return since1904 < (uint64_t(1) << 40) ? int64_t(since1904) - secondsFrom1904To1970 : 0;
}

std::vector<TrackSample> trackSamples(const MediaFile &file, const MovieTrack &track, std::string *error)
{
    std::vector<TrackSample> samples;
    const std::vector<unsigned char> stco = tableOf(file, track.chunkOffsetsAt, track.chunkOffsets);
    const std::vector<unsigned char> stsc = tableOf(file, track.samplesToChunksAt, track.samplesToChunks);
    const std::vector<unsigned char> stsz = tableOf(file, track.sampleSizesAt, track.sampleSizes);
    // The smallest tables that hold their counts: stco and stsc list entries from byte 8, stsz
    // from 12, as its constant size comes before the count.
    if (stco.size() < 8 || stsc.size() < 8 || stsz.size() < 12)
        return samples;
    const bool wide = memcmp(track.chunkOffsets.type, "co64", 4) == 0;
    const size_t offsetBytes = wide ? 8 : 4;
    // The count is held to the entries present: a 40-byte stco payload with 4-byte offsets has
    // room for (40 - 8) / 4 = 8.
    const uint64_t chunks = std::min<uint64_t>(be32(&stco[4]), (stco.size() - 8) / offsetBytes);
    const uint64_t runs = std::min<uint64_t>(be32(&stsc[4]), (stsc.size() - 8) / 12);
    const uint32_t constantSize = be32(&stsz[4]);
    const uint64_t listed = be32(&stsz[8]);
    // A constant size lists no sizes; its count is bounded by the file.
    const uint64_t count = constantSize
        ? std::min<uint64_t>(listed, uint64_t(file.size()) / constantSize + 1)
        : std::min<uint64_t>(listed, (stsz.size() - 12) / 4);
    // The samples that can be read are still returned; error is written only here, and must not be
    // null.
    if (chunks < be32(&stco[4]) || runs < be32(&stsc[4]) || count < listed)
        *error = "a sample table of the movie is cut short";
    samples.reserve(size_t(count));
    uint64_t run = 0;
    for (uint64_t chunk = 0; chunk < chunks && samples.size() < count; ++chunk) {
        // Runs name their first chunk counting from 1, while chunk counts from 0. With runs from
        // chunk 1 and chunk 5, index 3 still uses the first, and index 4 moves on because 5 <= 4 +
        // 1.
        while (run + 1 < runs && be32(&stsc[size_t(8 + 12 * (run + 1))]) <= chunk + 1)
            ++run;
        const uint64_t perChunk = runs ? be32(&stsc[size_t(8 + 12 * run + 4)]) : 0;
        // Masking the top bit keeps a 64-bit offset from turning negative.
        int64_t offset = wide ? int64_t(be64(&stco[size_t(8 + 8 * chunk)]) & INT64_MAX)
                              : int64_t(be32(&stco[size_t(8 + 4 * chunk)]));
        for (uint64_t i = 0; i < perChunk && samples.size() < count; ++i) {
            const int64_t size = constantSize ? constantSize : be32(&stsz[size_t(12 + 4 * samples.size())]);
            samples.push_back(TrackSample{offset, size});
            if (offset > file.size())
                break;
            // Samples of a chunk lie back to back; only the chunk's start is stored.
            offset += size;
        }
    }
    return samples;
}

const MovieTrack *findTrackByFirstSample(const MediaFile &file, const std::vector<MovieTrack> &tracks,
                                         const std::function<bool(const MovieTrack &)> &isKind, int64_t maxSample,
                                         const std::function<bool(const unsigned char *, size_t)> &opens)
{
    for (const MovieTrack &track : tracks) {
        if (!isKind(track))
            continue;
        std::string ignored;
        std::vector<TrackSample> samples = trackSamples(file, track, &ignored);
        // Cut to one sample before reading; a track without samples stays empty and is never
        // found.
        samples.resize(std::min<size_t>(samples.size(), 1));
        bool found = false;
        forEachSample(file, samples, maxSample, [&](const unsigned char *sample, size_t size) {
            found = opens(sample, size);
            return false;
        });
        if (found)
            return &track;
    }
    return nullptr;
}

std::vector<int64_t> trackSampleTimes(const MediaFile &file, const MovieTrack &track, size_t count)
{
    std::vector<int64_t> times;
    times.reserve(count);
    const std::vector<unsigned char> stts = tableOf(file, track.sampleTimesAt, track.sampleTimes);
    const uint64_t runs = stts.size() >= 8 ? std::min<uint64_t>(be32(&stts[4]), (stts.size() - 8) / 8) : 0;
    int64_t time = 0;
    // Runs of 3 samples lasting 100 and 2 lasting 50 give 0, 100, 200, 300, 350. Asked for 7, the
    // rest are filled with 400, where the last one ends.
    for (uint64_t run = 0; run < runs && times.size() < count; ++run) {
        const uint32_t samples = be32(&stts[size_t(8 + 8 * run)]);
        const uint32_t duration = be32(&stts[size_t(12 + 8 * run)]);
        // The test against count also keeps a damaged run length from growing the list without
        // limit.
        for (uint32_t i = 0; i < samples && times.size() < count; ++i) {
            times.push_back(time);
            time += duration;
        }
    }
    // The result has exactly count entries; without a time table they are all 0.
    times.resize(count, time);
    return times;
}

void forEachSample(const MediaFile &file, const std::vector<TrackSample> &samples, int64_t maxSample,
                   const std::function<bool(const unsigned char *, size_t)> &sample)
{
    std::vector<FileSpan> spans;
    spans.reserve(samples.size());
    for (const TrackSample &s : samples)
        spans.push_back(FileSpan{s.offset, std::min(s.size, maxSample)});
    file.readSpans(spans, [&](size_t i, const unsigned char *bytes, size_t got) {
        // A sample the file does not reach ends the walk.
        return (got > 0 || spans[i].size <= 0) && sample(bytes, got);
    });
}
