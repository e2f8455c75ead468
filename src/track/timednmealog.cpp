/*
 * Joins a stamped NMEA log with a binary log of G readings. The readings are decoded first; then
 * one pass over the lines parses RMC sentences while a cursor moves forward through the readings.
 * The first stamp found is the zero point that ties the two clocks together.
 */
#include "track/timednmealog.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "track/gpsbytes.h"
#include "track/gpsrecord.h"
#include "track/nmeasentence.h"

namespace {

const size_t readingSize = 10;
const uint32_t endOfReadings = 0xffffffff;
// Tenths of m/s² in a g, as the cache counts 256 per g.
const double tenthsPerG = 98.0665;

struct Reading {
    uint32_t ms = 0;
    int16_t x = 0, y = 0, z = 0;
};

std::vector<Reading> readReadings(const unsigned char *accel, size_t size)
{
    std::vector<Reading> readings;
    if (!accel)
        return readings;
    readings.reserve(size / readingSize);
    // A tail shorter than one reading is left out.
    for (size_t at = 0; at + readingSize <= size; at += readingSize) {
        const unsigned char *p = accel + at;
        const uint32_t ms = be32(p);
        // The marker ends the list even when more bytes follow it.
        if (ms == endOfReadings)
            break;
        readings.push_back({ms, int16_t(be16(p + 4)), int16_t(be16(p + 6)), int16_t(be16(p + 8))});
    }
    return readings;
}

int counts(int16_t tenths)
{
    // Rounded to the nearest count: 98 tenths give 256, and -49 give -128.
    return int(std::lround(tenths * 256.0 / tenthsPerG));
}

// The milliseconds of a "[digits]" prefix at p; false without one.
bool readStamp(const char *p, const char *end, int64_t *ms)
{
    if (p >= end || *p != '[')
        return false;
    const std::from_chars_result r = std::from_chars(p + 1, end, *ms);
    return r.ec == std::errc() && r.ptr < end && *r.ptr == ']';
}

} // namespace

void appendTimedNmeaLog(const char *gps, size_t gpsSize, const unsigned char *accel, size_t accelSize,
                        std::string *lines)
{
    const std::vector<Reading> readings = readReadings(accel, accelSize);
    size_t reading = 0;
    bool anchored = false;
    int64_t firstMs = 0;
    const char *end = gps + gpsSize;
    for (const char *line = gps; line < end;) {
        const char *next = static_cast<const char *>(memchr(line, '\n', size_t(end - line)));
        const char *lineEnd = next ? next : end;
        int64_t ms = 0;
        const bool stamped = readStamp(line, lineEnd, &ms);
        // Any stamped line can set the zero point, even one whose sentence is not RMC, as the
        // readings count from the first line.
        if (stamped && !anchored) {
            firstMs = ms;
            anchored = true;
        }
        const char *rmc = findRmcSentence(line, lineEnd);
        GpsRecord r;
        if (rmc && readRmcSentence(rmc, lineEnd, &r)) {
            if (!readings.empty()) {
                // A line without a stamp counts as time 0, so it leaves the cursor where it is.
                const int64_t since = stamped ? ms - firstMs : 0;
                // With readings at 0, 100 and 200 ms, a fix at 150 takes the one at 100. The
                // cursor never moves back, which relies on both logs being in time order. The
                // signed 64-bit comparison also holds when a stamp is earlier than the first.
                while (reading + 1 < readings.size() && int64_t(readings[reading + 1].ms) <= since)
                    ++reading;
                r.gx = counts(readings[reading].x);
                r.gy = counts(readings[reading].y);
                r.gz = counts(readings[reading].z);
            }
            appendRecordLine(lines, r);
        }
        // The last line may lack its newline; it has been handled by now.
        if (!next)
            break;
        line = next + 1;
    }
}
