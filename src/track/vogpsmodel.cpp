#include "track/vogpsmodel.h"

#include "track/speedunits.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "track/coordinateconversion.h"
#include "track/tracktime.h"
#include "track/trackvalues.h"

namespace {

// A field of the line as the extraction writes it; anything else is left to
// sscanf, which reads it with all of its own rules.
class StrictFields
{
public:
    explicit StrictFields(const char *line) : m_p(line) {}

    bool comma() { return *m_p++ == ','; }
    bool letter(char *c)
    {
        *c = *m_p;
        return *m_p != ',' && *m_p++ != '\0';
    }
    // Up to the next comma, at least one and at most 255 characters.
    bool block(char *out, size_t size)
    {
        const char *comma = strchr(m_p, ',');
        if (!comma || comma == m_p || size_t(comma - m_p) >= size)
            return false;
        memcpy(out, m_p, size_t(comma - m_p));
        m_p = comma;
        return true;
    }
    // [-]digits[.digits], which strtof and from_chars round alike.
    bool real(float *value)
    {
        const char *q = digitsEnd(m_p + (*m_p == '-'));
        if (!q)
            return false;
        if (*q == '.' && !(q = digitsEnd(q + 1)))
            return false;
        return std::from_chars(m_p, q, *value).ptr == q && (m_p = q);
    }
    bool integer(int *value)
    {
        const char *q = digitsEnd(m_p + (*m_p == '-'));
        return q && std::from_chars(m_p, q, *value).ec == std::errc() && (m_p = q);
    }

private:
    // The end of the digits at p; null when there are none.
    static const char *digitsEnd(const char *p)
    {
        const char *q = p;
        while (*q >= '0' && *q <= '9')
            ++q;
        return q == p ? nullptr : q;
    }

    const char *m_p;
};

} // namespace

VoGPSModel::VoGPSModel(const char *line, QObject *parent)
    : QObject(parent)
{
    char northSouth = 'N';
    char eastWest = 'E';
    float rawLat = 0.0f;
    float rawLng = 0.0f;
    // The time block is scanned into room for a whole line and then cut to
    // what m_timeText holds, so a long block never overruns it and the
    // fields after it still count.
    char timeBlock[256] = {};
    StrictFields f(line);
    const bool strict = f.letter(&m_status) && f.block(timeBlock, sizeof timeBlock)
        && f.comma() && f.real(&rawLat) && f.comma() && f.letter(&northSouth) && f.comma() && f.real(&rawLng)
        && f.comma() && f.letter(&eastWest) && f.comma() && f.real(&m_speedKnot) && f.comma()
        && f.real(&m_heading) && f.comma() && f.integer(&m_gx) && f.comma() && f.integer(&m_gy) && f.comma()
        && f.integer(&m_gz);
    if (!strict) {
        m_status = '\0';
        memset(timeBlock, 0, sizeof timeBlock);
        northSouth = 'N';
        eastWest = 'E';
        rawLat = rawLng = m_speedKnot = m_heading = 0.0f;
        m_gx = m_gy = m_gz = 0;
        sscanf(line, "%c%255[^,],%f,%c,%f,%c,%f,%f,%d,%d,%d", &m_status, timeBlock, &rawLat,
               &northSouth, &rawLng, &eastWest, &m_speedKnot, &m_heading, &m_gx, &m_gy, &m_gz);
    }
    strncpy(m_timeText, timeBlock, sizeof m_timeText - 1);

    double lat = degreesFromRaw(rawLat);
    double lng = degreesFromRaw(rawLng);
    if (eastWest == 'W')
        lng = -lng;
    if (northSouth == 'S')
        lat = -lat;
    // A cache written by hand or by an older program may hold what the
    // extraction never writes: a position no map can show is void.
    if (!isPlausiblePosition(lat, lng)) {
        m_status = 'V';
        lat = 0.0;
        lng = 0.0;
    }
    m_speedKnot = plausibleSpeed(m_speedKnot);
    m_heading = plausibleCourse(m_heading);
    m_gx = plausibleGCount(m_gx);
    m_gy = plausibleGCount(m_gy);
    m_gz = plausibleGCount(m_gz);

    m_wgsLat = lat;
    m_wgsLng = lng;
    m_bdLat = lat;
    m_bdLng = lng;
    convert_wgs84_to_gcj02(m_bdLng, m_bdLat, &m_bdLng, &m_bdLat);
    convert_gcj02_to_bd09(m_bdLng, m_bdLat, &m_bdLng, &m_bdLat);

    m_speedKmh = float(double(m_speedKnot) * kKmhPerKnot);
}

QDateTime VoGPSModel::utcTime() const
{
    TrackTime t;
    if (!readTrackTime(m_timeText, &t))
        return QDateTime();
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}
