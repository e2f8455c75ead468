#include "track/vogpsmodel.h"

#include <cstdio>
#include <cstring>

#include "track/coordinateconversion.h"
#include "track/trackvalues.h"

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
    sscanf(line, "%c%255[^,],%f,%c,%f,%c,%f,%f,%d,%d,%d", &m_status, timeBlock, &rawLat,
           &northSouth, &rawLng, &eastWest, &m_speedKnot, &m_heading, &m_gx, &m_gy, &m_gz);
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

    m_speedKmh = float(double(m_speedKnot) * 1.852);
}
