#include "track/nmeasentence.h"

#include <charconv>
#include <cstring>

namespace {

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One field of a sentence: from p up to the next comma, "*" or line end.
struct Field {
    const char *begin = nullptr;
    const char *end = nullptr;
    bool empty() const { return begin == end; }
};

// Two digits at p as a number.
int twoDigits(const char *p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

bool allDigits(const char *begin, const char *end)
{
    for (const char *p = begin; p < end; ++p) {
        if (!isDigit(*p))
            return false;
    }
    return true;
}

bool readNumber(const Field &field, double *value)
{
    if (field.empty()) {
        *value = 0.0;
        return true;
    }
    return std::from_chars(field.begin, field.end, *value).ptr == field.end;
}

} // namespace

const char *findRmcSentence(const char *begin, const char *end)
{
    for (const char *p = begin; end - p >= 6; ++p) {
        p = static_cast<const char *>(memchr(p, 'R', size_t(end - p)));
        if (!p || end - p < 4)
            return nullptr;
        if (p - begin >= 2 && memcmp(p, "RMC,", 4) == 0 && isUpper(p[-1]) && isUpper(p[-2]))
            return p - 2;
    }
    return nullptr;
}

bool readRmcSentence(const char *sentence, const char *end, GpsRecord *record)
{
    Field fields[10];
    const char *p = sentence;
    for (Field &field : fields) {
        field.begin = p;
        while (p < end && *p != ',' && *p != '*' && *p != '\r' && *p != '\n')
            ++p;
        field.end = p;
        if (p < end && *p == ',')
            ++p;
        else
            p = end;
    }
    const Field &time = fields[1];
    const Field &date = fields[9];
    if (time.end - time.begin < 6 || !allDigits(time.begin, time.begin + 6) || date.end - date.begin != 6
        || !allDigits(date.begin, date.end))
        return false;
    const Field &status = fields[2];
    const Field &northSouth = fields[4];
    const Field &eastWest = fields[6];
    double lat = 0.0, lng = 0.0, knots = 0.0, course = 0.0;
    if (!readNumber(fields[3], &lat) || !readNumber(fields[5], &lng) || !readNumber(fields[7], &knots)
        || !readNumber(fields[8], &course))
        return false;
    record->hour = twoDigits(time.begin);
    record->minute = twoDigits(time.begin + 2);
    record->second = twoDigits(time.begin + 4);
    record->day = twoDigits(date.begin);
    record->month = twoDigits(date.begin + 2);
    record->year = twoDigits(date.begin + 4);
    // A void fix leaves the hemispheres empty; they are then no position.
    record->status = status.end - status.begin == 1 ? *status.begin : '\0';
    record->northSouth = northSouth.end - northSouth.begin == 1 ? *northSouth.begin : (lat == 0.0 ? 'N' : '\0');
    record->eastWest = eastWest.end - eastWest.begin == 1 ? *eastWest.begin : (lng == 0.0 ? 'E' : '\0');
    record->lat = lat;
    record->lng = lng;
    record->speed = float(knots);
    record->course = float(course);
    return true;
}
