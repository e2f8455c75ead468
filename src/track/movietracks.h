#ifndef MOVIETRACKS_H
#define MOVIETRACKS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "track/mediafile.h"

// A track of the movie as the GPS readers need it: what it is (handler and
// sample entry types), its time scale, and where its sample tables lie.
struct MovieTrack {
    char handler[5] = {};
    char sampleEntry[5] = {};
    uint32_t timescale = 0;
    // Offset of the first sample entry (its size word); -1 without one.
    int64_t sampleEntryAt = -1;
    int64_t sampleEntrySize = 0;
    BoxHeader chunkOffsets, samplesToChunks, sampleSizes, sampleTimes;
    int64_t chunkOffsetsAt = -1, samplesToChunksAt = -1, sampleSizesAt = -1, sampleTimesAt = -1;
};

using TrackSample = FileSpan;

// The tracks of the file-level "moov": box headers, the handler and the
// first sample entry's type only.
std::vector<MovieTrack> findMovieTracks(const MediaFile &file);

// The movie header's creation time as seconds since 1970; that of 1904
// (negative) when it holds none, 0 without a movie header.
int64_t movieCreationTime(const MediaFile &file);

// The track's samples in order, from its chunk offsets (32- or 64-bit),
// samples-to-chunk runs and sample sizes. Counts are bounded by what the
// boxes hold; error says why the table was cut short.
std::vector<TrackSample> trackSamples(const MediaFile &file, const MovieTrack &track, std::string *error);

// The first of the tracks that isKind accepts whose first sample (its
// first maxSample bytes) opens accepts; null without one.
const MovieTrack *findTrackByFirstSample(const MediaFile &file, const std::vector<MovieTrack> &tracks,
                                         const std::function<bool(const MovieTrack &)> &isKind, int64_t maxSample,
                                         const std::function<bool(const unsigned char *, size_t)> &opens);

// The start times of the track's first count samples in its time scale,
// from its time-to-sample runs ("stts"); samples the runs do not reach
// start where the last one ends.
std::vector<int64_t> trackSampleTimes(const MediaFile &file, const MovieTrack &track, size_t count);

// Calls sample(bytes, size) for every sample in order, read in runs
// (MediaFile::readSpans); samples larger than maxSample bytes are passed cut
// to it. Stops when sample returns false or at a sample the file does not
// reach.
void forEachSample(const MediaFile &file, const std::vector<TrackSample> &samples, int64_t maxSample,
                   const std::function<bool(const unsigned char *, size_t)> &sample);

#endif
