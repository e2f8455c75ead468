/*
 * Recognises the fix text in one cue and turns it into cache lines. Comma text is tested first and
 * gives at most one line; other text is searched for RMC sentences, each of which may give a line.
 * Accelerations in either form are brought to 256 counts per g.
 */
#include "track/subtitlecue.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "track/gpsrecord.h"
#include "track/nmeasentence.h"

namespace {

const double standardGravity = 9.80665;

bool readInt(const char **p, const char *end, int *value)
{
    // No leading space or plus sign is accepted, and *p moves only on success.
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
        // A comma must follow the first four numbers; the fifth may be followed by anything. All
        // five are parsed before the record is touched, so a broken prefix stores nothing.
        if (!readInt(&p, end, &values[i]) || (i < 4 && (p >= end || *p++ != ',')))
            return;
    }
    const int sensitivity = values[1];
    // The sensitivity is a divisor below, so zero must not pass.
    if (sensitivity <= 0)
        return;
    // Widened to 64 bits before multiplying. With 2048 counts per g, a reading of 1024 becomes
    // 128, half a g.
    record->gx = int(int64_t(values[2]) * 256 / sensitivity);
    record->gy = int(int64_t(values[3]) * 256 / sensitivity);
    record->gz = int(int64_t(values[4]) * 256 / sensitivity);
}

// One signed decimal, "+01.84" as well as "-09.80".
bool readSigned(const char **p, const char *end, double *value)
{
    // from_chars takes a minus sign but not a plus, so a plus is stepped over first.
    const char *start = *p < end && **p == '+' ? *p + 1 : *p;
    const std::from_chars_result r = std::from_chars(start, end, *value);
    if (r.ec != std::errc() || !std::isfinite(*value))
        return false;
    *p = r.ptr;
    return true;
}

// The comma text's accelerations, fields 9 to 11, in m/s^2.
void readCommaAcceleration(const char *text, const char *end, GpsRecord *record)
{
    const char *p = text;
    for (int commas = 0; commas < 9; ++commas) {
        p = static_cast<const char *>(memchr(p, ',', size_t(end - p)));
        if (!p)
            return;
        // After nine commas p stands at field 9, counting from 0.
        ++p;
    }
    double values[3];
    for (int i = 0; i < 3; ++i) {
        if (!readSigned(&p, end, &values[i]) || (i < 2 && (p >= end || *p++ != ',')))
            return;
    }
    int *counts[3] = {&record->gx, &record->gy, &record->gz};
    for (int i = 0; i < 3; ++i) {
        // 9.80665 gives 256 and +01.84 gives 48. Values too large for the int conversion become 0.
        const double scaled = std::round(values[i] * 256 / standardGravity);
        *counts[i] = std::fabs(scaled) < 1e9 ? int(scaled) : 0;
    }
}

} // namespace

CueForm cueFormOf(const char *begin, const char *end)
{
    if (isCommaFixText(begin, end))
        return CueForm::CommaText;
    return findRmcSentence(begin, end) ? CueForm::Nmea : CueForm::None;
}

void appendCueFixes(const char *begin, const char *end, std::string *lines)
{
    GpsRecord record;
    if (isCommaFixText(begin, end)) {
        readCommaAcceleration(begin, end, &record);
        // Only the fix decides whether a line is written; unreadable accelerations do not hold it
        // back.
        if (readCommaFixText(begin, end, &record))
            appendRecordLine(lines, record);
        return;
    }
    readGSensor(begin, end, &record);
    // The search resumes past the start of the sentence just found, or it would find the same one
    // again.
    for (const char *rmc = findRmcSentence(begin, end); rmc; rmc = findRmcSentence(rmc + 5, end)) {
        if (readRmcSentence(rmc, end, &record))
            appendRecordLine(lines, record);
    }
}
