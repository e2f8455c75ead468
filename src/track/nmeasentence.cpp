/*
 * Reads two kinds of comma-separated fix text into a GpsRecord with one parser. A FixFields table
 * gives the field number of each value, and readFix splits the text and converts by that table.
 * findRmcSentence and isCommaFixText tell where or whether a fix starts; readRmcSentence relies on
 * being given such a start, whereas readCommaFixText checks for itself.
 */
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

// An empty field counts as 0, as void fixes leave fields out. Otherwise the number must fill the
// whole field: "12x" fails, since parsing stops before the x.
bool readNumber(const Field &field, double *value)
{
    if (field.empty()) {
        *value = 0.0;
        return true;
    }
    return std::from_chars(field.begin, field.end, *value).ptr == field.end;
}

// Where a fix's fields sit in a line of comma-separated text.
struct FixFields {
    int time, status, lat, northSouth, lng, eastWest, speed, course, date;
    // The speed field's unit in knots.
    double knotsPerUnit;
};

// Only the course may be given as missing; the other numbers are used as indexes unchecked.
const int noField = -1;
// Enough for field numbers 0 to 9, the highest being the date of an RMC sentence.
const int maxFields = 10;

// Splits the text at p into fields up to the next "*" or line end.
void splitFields(const char *p, const char *end, Field (&fields)[maxFields])
{
    for (Field &field : fields) {
        field.begin = p;
        while (p < end && *p != ',' && *p != '*' && *p != '\r' && *p != '\n')
            ++p;
        field.end = p;
        // Anything but a comma ends the text and leaves the remaining fields empty: "GPRMC,,A*"
        // gives "GPRMC", an empty field, "A" and seven more empty ones.
        if (p < end && *p == ',')
            ++p;
        else
            p = end;
    }
}

bool readFix(const char *text, const char *end, const FixFields &at, GpsRecord *record)
{
    Field fields[maxFields];
    splitFields(text, end, fields);
    const Field &time = fields[at.time];
    const Field &date = fields[at.date];
    // Lengths are tested before digits, so that no byte past a field is read. The time may go on
    // after its six digits, and that fraction is dropped; the date may not.
    if (time.end - time.begin < 6 || !allDigits(time.begin, time.begin + 6) || date.end - date.begin != 6
        || !allDigits(date.begin, date.end))
        return false;
    const Field &status = fields[at.status];
    const Field &northSouth = fields[at.northSouth];
    const Field &eastWest = fields[at.eastWest];
    double lat = 0.0, lng = 0.0, speed = 0.0, course = 0.0;
    if (!readNumber(fields[at.lat], &lat) || !readNumber(fields[at.lng], &lng) || !readNumber(fields[at.speed], &speed)
        || (at.course != noField && !readNumber(fields[at.course], &course)))
        return false;
    record->hour = twoDigits(time.begin);
    record->minute = twoDigits(time.begin + 2);
    record->second = twoDigits(time.begin + 4);
    // The date is day, month, year: 230594 gives 23, 5 and 94, the year staying at two digits.
    record->day = twoDigits(date.begin);
    record->month = twoDigits(date.begin + 2);
    record->year = twoDigits(date.begin + 4);
    // A void fix leaves the hemispheres empty; they are then no position.
    record->status = status.end - status.begin == 1 ? *status.begin : '\0';
    record->northSouth = northSouth.end - northSouth.begin == 1 ? *northSouth.begin : (lat == 0.0 ? 'N' : '\0');
    record->eastWest = eastWest.end - eastWest.begin == 1 ? *eastWest.begin : (lng == 0.0 ? 'E' : '\0');
    record->lat = lat;
    record->lng = lng;
    // Stored in knots: 92.6 km/h in a comma line becomes 50.
    record->speed = float(speed * at.knotsPerUnit);
    record->course = float(course);
    return true;
}

} // namespace

const char *findRmcSentence(const char *begin, const char *end)
{
    for (const char *p = begin; end - p >= 6; ++p) {
        p = static_cast<const char *>(memchr(p, 'R', size_t(end - p)));
        if (!p || end - p < 4)
            return nullptr;
        // The talker is checked backwards from the R, which needs two bytes before it within the
        // range. In "$GPRMC," the R is at 3 and the result is 1, the G.
        if (p - begin >= 2 && memcmp(p, "RMC,", 4) == 0 && isUpper(p[-1]) && isUpper(p[-2]))
            return p - 2;
    }
    return nullptr;
}

bool readRmcSentence(const char *sentence, const char *end, GpsRecord *record)
{
    static const FixFields rmc{1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0};
    return readFix(sentence, end, rmc, record);
}

bool isCommaFixText(const char *begin, const char *end)
{
    // Letter, comma, six digits, comma and six digits take 15 bytes; the length test comes first
    // and guards all the reads after it.
    return end - begin >= 16 && (begin[0] == 'A' || begin[0] == 'V') && begin[1] == ',' && allDigits(begin + 2, begin + 8)
        && begin[8] == ',' && allDigits(begin + 9, begin + 15);
}

bool readCommaFixText(const char *text, const char *end, GpsRecord *record)
{
    // ExifTool reads the speed as km/h; the line has no course.
    static const FixFields comma{2, 0, 3, 4, 5, 6, 7, noField, 1, 1.0 / 1.852};
    return isCommaFixText(text, end) && readFix(text, end, comma, record);
}
