/*
 * Reads fixes from subtitle text by splitting it into cues and handing each to the cue functions.
 * Both methods go through forEachCue: detection takes the head of the file and stops at the first
 * recognised form, while reading takes the whole log and appends the fixes of each cue.
 */
#include "track/srtlogreader.h"

#include <cstring>

#include "track/subtitlecue.h"
#include "track/textlog.h"

namespace {

// Cues looked at to tell whether the subtitles hold fixes.
const int cuesToDetect = 8;

bool isTimingLine(const char *begin, const char *end)
{
    for (const char *p = begin; end - p >= 3; ++p) {
        if (memcmp(p, "-->", 3) == 0)
            return true;
    }
    return false;
}

// Calls fn(begin, end) with the text of each cue, its lines joined by "\n",
// until fn returns false.
template<typename Fn>
void forEachCue(const std::string &text, Fn fn)
{
    std::string cue;
    bool inCue = false;
    bool more = true;
    auto finish = [&] {
        // A blank line outside a cue calls nothing, and once fn has returned false it is not
        // called again.
        if (inCue && more)
            more = fn(cue.data(), cue.data() + cue.size());
        cue.clear();
        inCue = false;
    };
    forEachLine(text, [&](const char *begin, const char *end) {
        if (!more)
            return;
        if (begin == end) {
            finish();
        } else if (!inCue && isTimingLine(begin, end)) {
            cue.clear();
            inCue = true;
        } else if (inCue) {
            // The separator goes in only between lines, so the text has no trailing newline.
            if (!cue.empty())
                cue += '\n';
            cue.append(begin, end);
        }
    });
    // The last cue may end with the text instead of a blank line.
    finish();
}

} // namespace

bool SrtLogReader::detect(const MediaFile &file) const
{
    bool found = false;
    int cues = 0;
    forEachCue(textLogHead(file), [&](const char *begin, const char *end) {
        found = cueFormOf(begin, end) != CueForm::None;
        // Stops at the first cue with a known form, or after cuesToDetect cues without one.
        return !found && ++cues < cuesToDetect;
    });
    return found;
}

void SrtLogReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    forEachCue(textLog(file, &result->error), [&](const char *begin, const char *end) {
        appendCueFixes(begin, end, &result->lines);
        return true;
    });
}
