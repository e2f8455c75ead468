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

VoGPSModel::VoGPSModel(const char *line)
{
    char northSouth = 'N';
    char eastWest = 'E';
    float rawLat = 0.0f;
    float rawLng = 0.0f;
    int gx = 0;
    int gy = 0;
    int gz = 0;
    // The time block is scanned into room for a whole line and then cut to
    // what m_timeText holds, so a long block never overruns it and the
    // fields after it still count.
    char timeBlock[256] = {};
    StrictFields f(line);
    const bool strict = f.letter(&m_status) && f.block(timeBlock, sizeof timeBlock)
        && f.comma() && f.real(&rawLat) && f.comma() && f.letter(&northSouth) && f.comma() && f.real(&rawLng)
        && f.comma() && f.letter(&eastWest) && f.comma() && f.real(&m_speedKnot) && f.comma()
        && f.real(&m_heading) && f.comma() && f.integer(&gx) && f.comma() && f.integer(&gy) && f.comma()
        && f.integer(&gz);
    if (!strict) {
        m_status = '\0';
        memset(timeBlock, 0, sizeof timeBlock);
        northSouth = 'N';
        eastWest = 'E';
        rawLat = rawLng = m_speedKnot = m_heading = 0.0f;
        gx = gy = gz = 0;
        sscanf(line, "%c%255[^,],%f,%c,%f,%c,%f,%f,%d,%d,%d", &m_status, timeBlock, &rawLat,
               &northSouth, &rawLng, &eastWest, &m_speedKnot, &m_heading, &gx, &gy, &gz);
    }
    strncpy(m_timeText, timeBlock, sizeof m_timeText - 1);

    float lat = float(degreesFromRaw(rawLat));
    float lng = float(degreesFromRaw(rawLng));
    if (eastWest == 'W')
        lng = -lng;
    if (northSouth == 'S')
        lat = -lat;
    // A cache written by hand or by an older program may hold what the
    // extraction never writes: a position no map can show is void.
    if (!isPlausiblePosition(lat, lng)) {
        m_status = 'V';
        lat = 0.0f;
        lng = 0.0f;
    }
    m_wgsLat = lat;
    m_wgsLng = lng;
    m_speedKnot = plausibleSpeed(m_speedKnot);
    m_heading = plausibleCourse(m_heading);
    m_gx = qint16(plausibleGCount(gx));
    m_gy = qint16(plausibleGCount(gy));
    m_gz = qint16(plausibleGCount(gz));
}

VoGPSModel::Position VoGPSModel::bdPosition() const
{
    Position bd;
    convert_wgs84_to_gcj02(m_wgsLng, m_wgsLat, &bd.lng, &bd.lat);
    convert_gcj02_to_bd09(bd.lng, bd.lat, &bd.lng, &bd.lat);
    return bd;
}

float VoGPSModel::speedKmh() const
{
    return float(double(m_speedKnot) * kKmhPerKnot);
}

QDateTime VoGPSModel::utcTime() const
{
    TrackTime t;
    if (!readTrackTime(m_timeText, &t))
        return QDateTime();
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}
