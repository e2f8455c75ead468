#include "track/gpsrecord.h"

#include <cmath>

#include "track/fixeddecimal.h"
#include "track/trackvalues.h"

namespace {

// A formatted cache line longer than this cannot be read back whole.
const int maxLineLength = 255;

// One cache line as printf's conversions write it: %c, %.Nd and %d, and
// %.Nf of a double (rounded exactly, ties to even, as printf does).
class LineWriter
{
public:
    void put(char c)
    {
        if (m_end < m_buffer + sizeof m_buffer)
            *m_end++ = c;
    }
    void putInt(int value, int minDigits)
    {
        unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
        if (value < 0)
            put('-');
        char digits[10];
        int count = 0;
        do {
            digits[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        for (int i = count; i < minDigits; ++i)
            put('0');
        while (count)
            put(digits[--count]);
    }
    void putFixed(double value, int decimals)
    {
        char *end = writeFixedDecimal(m_end, m_buffer + sizeof m_buffer, value, decimals, DecimalTie::ToEven);
        m_end = end ? end : m_buffer + sizeof m_buffer;
    }
    // The line fits the reader's line length.
    bool fits() const { return length() <= size_t(maxLineLength); }
    const char *text() const { return m_buffer; }
    size_t length() const { return size_t(m_end - m_buffer); }

private:
    char m_buffer[maxLineLength + 1];
    char *m_end = m_buffer;
};

double rawFromDegrees(double degrees)
{
    const double whole = std::trunc(degrees);
    return whole * 100.0 + (degrees - whole) * 60.0;
}

} // namespace

void setPositionDegrees(GpsRecord *record, double lat, double lng)
{
    record->northSouth = lat < 0 ? 'S' : 'N';
    record->eastWest = lng < 0 ? 'W' : 'E';
    record->lat = rawFromDegrees(std::fabs(lat));
    record->lng = rawFromDegrees(std::fabs(lng));
}

// Days since 1970 to the civil calendar (proleptic Gregorian).
void setUtcTime(GpsRecord *record, int64_t unixSeconds)
{
    int64_t days = unixSeconds / 86400;
    int64_t rest = unixSeconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    record->hour = int32_t(rest / 3600);
    record->minute = int32_t(rest / 60 % 60);
    record->second = int32_t(rest % 60);
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    record->day = int32_t(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    record->month = int32_t(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    record->year = int32_t(yearOfEra + era * 400 + (record->month <= 2));
}

int64_t daysFromCivil(int64_t year, int month, int day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Year rule, zero-coordinate rule, then one line. A position no map can
// show (non-finite, beyond 90 or 180 degrees) is void like a zero one, and
// values out of their range read 0, so no line ever holds nan or inf.
void appendRecordLine(std::string *lines, GpsRecord r)
{
    if (r.year > 1000)
        r.year %= 1000;
    const bool hemispheres = (r.northSouth == 'N' || r.northSouth == 'S') && (r.eastWest == 'E' || r.eastWest == 'W');
    const bool plausible = hemispheres && isPlausiblePosition(degreesFromRaw(float(r.lat)), degreesFromRaw(float(r.lng)));
    if (!plausible || (r.status != 'V' && (r.lat == 0.0 || r.lng == 0.0))) {
        r.status = 'V';
        r.northSouth = 'N';
        r.eastWest = 'E';
        r.lat = 0.0;
        r.lng = 0.0;
    }
    if (r.status != 'A')
        r.status = 'V';
    r.speed = plausibleSpeed(r.speed);
    r.course = plausibleCourse(r.course);
    r.gx = plausibleGCount(r.gx);
    r.gy = plausibleGCount(r.gy);
    r.gz = plausibleGCount(r.gz);
    // The bytes of "%c20%.2d%.2d%.2d%.2d%.2d%.2d,%f,%c,%f,%c,%.2f,%.2f,%d,%d,%d\n",
    // without printf's format parsing, which cost a third of a model's build.
    LineWriter line;
    line.put(r.status);
    line.put('2');
    line.put('0');
    for (int field : {r.year, r.month, r.day, r.hour, r.minute, r.second})
        line.putInt(field, 2);
    line.put(',');
    line.putFixed(r.lat, 6);
    line.put(',');
    line.put(r.northSouth);
    line.put(',');
    line.putFixed(r.lng, 6);
    line.put(',');
    line.put(r.eastWest);
    line.put(',');
    line.putFixed(double(r.speed), 2);
    line.put(',');
    line.putFixed(double(r.course), 2);
    for (int g : {r.gx, r.gy, r.gz}) {
        line.put(',');
        line.putInt(g, 1);
    }
    line.put('\n');
    if (!line.fits())
        return;
    lines->append(line.text(), line.length());
}
