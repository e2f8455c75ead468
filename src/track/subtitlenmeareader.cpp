#include "track/subtitlenmeareader.h"

#include "track/gpsbytes.h"
#include "track/movietracks.h"
#include "track/subtitlecue.h"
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

// The first subtitle track whose first cues hold fix text, and its form.
const MovieTrack *fixTrack(const MediaFile &file, const std::vector<MovieTrack> &tracks, CueForm *form)
{
    for (const MovieTrack &track : tracks) {
        if (!isSubtitleTrack(track))
            continue;
        std::string ignored;
        std::vector<TrackSample> samples = trackSamples(file, track, &ignored);
        if (samples.size() > cuesToDetect)
            samples.resize(cuesToDetect);
        *form = CueForm::None;
        forEachSample(file, samples, maxCue, [&](const unsigned char *sample, size_t size) {
            const char *begin, *end;
            cueText(sample, size, &begin, &end);
            *form = cueFormOf(begin, end);
            return *form == CueForm::None;
        });
        if (*form != CueForm::None)
            return &track;
    }
    return nullptr;
}

} // namespace

bool SubtitleNmeaReader::detect(const MediaFile &file) const
{
    CueForm form;
    return fixTrack(file, findMovieTracks(file), &form) != nullptr;
}

void SubtitleNmeaReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    const std::vector<MovieTrack> tracks = findMovieTracks(file);
    CueForm form;
    const MovieTrack *track = fixTrack(file, tracks, &form);
    if (!track)
        return;
    if (form == CueForm::CommaText)
        result->format = "comma-text subtitles";
    const std::vector<TrackSample> samples = trackSamples(file, *track, &result->error);
    qCDebug(lcTrack, "subtitle track with %d cues", int(samples.size()));
    forEachSample(file, samples, maxCue, [&](const unsigned char *sample, size_t size) {
        const char *begin, *end;
        cueText(sample, size, &begin, &end);
        appendCueFixes(begin, end, &result->lines);
        return true;
    });
}
