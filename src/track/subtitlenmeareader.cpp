#include "track/subtitlenmeareader.h"

#include <charconv>
#include <cstring>

#include "track/gpsbytes.h"
#include "track/gpsrecord.h"
#include "track/movietracks.h"
#include "track/nmeasentence.h"
#include "track/tracklog.h"

namespace {

// A cue is a line or two of text; anything longer is not read further.
const int64_t maxCue = 4096;
// Cues looked at to tell the family.
const size_t cuesToDetect = 8;

bool isSubtitleTrack(const MovieTrack &track)
{
    return isBoxType(track.sampleEntry, {"tx3g"}) && isBoxType(track.handler, {"text", "sbtl"});
}

// The cue's text: after its length word, as long as the word says.
void cueText(const unsigned char *sample, size_t size, const char **begin, const char **end)
{
    const size_t length = size >= 2 ? be16(sample) : 0;
    *begin = reinterpret_cast<const char *>(sample) + (size >= 2 ? 2 : size);
    *end = *begin + std::min(length, size >= 2 ? size - 2 : 0);
}

bool readInt(const char **p, const char *end, int *value)
{
    const std::from_chars_result r = std::from_chars(*p, end, *value);
    if (r.ec != std::errc())
        return false;
    *p = r.ptr;
    return true;
}

// "gsensori,<range>,<sens>,X,Y,Z" as raw counts of 256 per g.
void readGSensor(const char *text, const char *end, GpsRecord *record)
{
    static const char prefix[] = "gsensori,";
    const size_t prefixLength = sizeof prefix - 1;
    if (end - text < ptrdiff_t(prefixLength) || memcmp(text, prefix, prefixLength) != 0)
        return;
    const char *p = text + prefixLength;
    int values[5];
    for (int i = 0; i < 5; ++i) {
        if (!readInt(&p, end, &values[i]) || (i < 4 && (p >= end || *p++ != ',')))
            return;
    }
    const int sensitivity = values[1];
    if (sensitivity <= 0)
        return;
    record->gx = int(int64_t(values[2]) * 256 / sensitivity);
    record->gy = int(int64_t(values[3]) * 256 / sensitivity);
    record->gz = int(int64_t(values[4]) * 256 / sensitivity);
}

// The subtitle tracks whose first cues hold an RMC sentence.
const MovieTrack *nmeaTrack(const MediaFile &file, const std::vector<MovieTrack> &tracks)
{
    for (const MovieTrack &track : tracks) {
        if (!isSubtitleTrack(track))
            continue;
        std::string ignored;
        std::vector<TrackSample> samples = trackSamples(file, track, &ignored);
        if (samples.size() > cuesToDetect)
            samples.resize(cuesToDetect);
        bool found = false;
        forEachSample(file, samples, maxCue, [&](const unsigned char *sample, size_t size) {
            const char *begin, *end;
            cueText(sample, size, &begin, &end);
            found = findRmcSentence(begin, end) != nullptr;
            return !found;
        });
        if (found)
            return &track;
    }
    return nullptr;
}

} // namespace

bool SubtitleNmeaReader::detect(const MediaFile &file) const
{
    return nmeaTrack(file, findMovieTracks(file)) != nullptr;
}

void SubtitleNmeaReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    const std::vector<MovieTrack> tracks = findMovieTracks(file);
    const MovieTrack *track = nmeaTrack(file, tracks);
    if (!track)
        return;
    const std::vector<TrackSample> samples = trackSamples(file, *track, &result->error);
    qCDebug(lcTrack, "subtitle track with %d cues", int(samples.size()));
    forEachSample(file, samples, maxCue, [&](const unsigned char *sample, size_t size) {
        const char *begin, *end;
        cueText(sample, size, &begin, &end);
        GpsRecord record;
        readGSensor(begin, end, &record);
        for (const char *rmc = findRmcSentence(begin, end); rmc; rmc = findRmcSentence(rmc + 5, end)) {
            if (readRmcSentence(rmc, end, &record))
                appendRecordLine(&result->lines, record);
        }
        return true;
    });
}
