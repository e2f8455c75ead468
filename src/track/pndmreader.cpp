/*
 * Turns the samples of a PNDM text track into cache lines. Detection and reading share pndmTrack,
 * which picks the track by its first sample, and pndmRecord, which finds the signature behind the
 * optional prefixes. Reading then pairs each sample with its start time by position.
 */
#include "track/pndmreader.h"

#include <cstring>

#include "track/gpsbytes.h"
#include "track/gpsrecord.h"
#include "track/movietracks.h"
#include "track/tracklog.h"

namespace {

const int64_t maxSample = 256;
const size_t recordBytes = 20;
const double degreesPerUnit = 180.0 / 2147483648.0;
const double knotsPerMph = 1609.344 / 1852.0;

bool isTextTrack(const MovieTrack &track)
{
    return isBoxType(track.handler, {"text"})
        || (isBoxType(track.handler, {"sbtl"}) && isBoxType(track.sampleEntry, {"tx3g"}));
}

// The record's first byte (its signature) in the sample, or null.
const unsigned char *pndmRecord(const unsigned char *sample, size_t size)
{
    // The leading length word is dropped only if it matches exactly: a 22-byte sample must start
    // with 00 14 (20).
    if (size >= 2 && be16(sample) == size - 2) {
        sample += 2;
        size -= 2;
    }
    if (size >= 4 + recordBytes && sample[0] == 0 && memcmp(sample + 4, "PNDM", 4) == 0)
        return sample + 4;
    return size >= recordBytes && memcmp(sample, "PNDM", 4) == 0 ? sample : nullptr;
}

const MovieTrack *pndmTrack(const MediaFile &file, const std::vector<MovieTrack> &tracks)
{
    return findTrackByFirstSample(file, tracks, isTextTrack, maxSample, [](const unsigned char *sample, size_t size) {
        return pndmRecord(sample, size) != nullptr;
    });
}

} // namespace

bool PndmReader::detect(const MediaFile &file) const
{
    return pndmTrack(file, findMovieTracks(file)) != nullptr;
}

void PndmReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    // Kept in a local because track points into this list.
    const std::vector<MovieTrack> tracks = findMovieTracks(file);
    const MovieTrack *track = pndmTrack(file, tracks);
    if (!track)
        return;
    const std::vector<TrackSample> samples = trackSamples(file, *track, &result->error);
    const std::vector<int64_t> times = trackSampleTimes(file, *track, samples.size());
    const int64_t created = movieCreationTime(file);
    qCDebug(lcTrack, "PNDM track of %zu samples", samples.size());
    size_t index = 0;
    forEachSample(file, samples, maxSample, [&](const unsigned char *sample, size_t size) {
        const unsigned char *p = pndmRecord(sample, size);
        // The index advances even for a sample without a record, so the fixes after it keep their
        // own times.
        const int64_t ticks = times[index++];
        if (!p)
            return true;
        GpsRecord r;
        // Whole seconds: 1500 ticks at a timescale of 600 add 2. A zero timescale leaves the
        // creation time alone.
        setUtcTime(&r, created + (track->timescale ? ticks / int64_t(track->timescale) : 0));
        r.status = 'A';
        r.speed = float(be16(p + 8) * knotsPerMph);
        // The cast restores the sign: 0xC0000000 becomes -90 degrees.
        setPositionDegrees(&r, int32_t(be32(p + 12)) * degreesPerUnit, int32_t(be32(p + 16)) * degreesPerUnit);
        appendRecordLine(&result->lines, r);
        return true;
    });
}
