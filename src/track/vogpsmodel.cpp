#include "track/vogpsmodel.h"

#include <cstdio>
#include <cstring>

#include <QString>

#include "track/coordinateconversion.h"

namespace {

// ddmm.mmmm (raw / 100 gives dd.mmmm) to decimal degrees. The steps run in
// single precision, which decides the sixth decimal shown to the user.
double degreesFromRaw(float raw)
{
    const float x = float(double(raw) / 100.0);
    const QString text = QString("%1").arg(x);
    const int dot = text.indexOf(QLatin1Char('.'));
    const int degrees = (dot < 0 ? text : text.left(dot)).toInt();
    const float whole = float(degrees);
    float minutes = x - whole;
    minutes = minutes * 100.0f;
    minutes = minutes / 60.0f;
    return double(minutes + whole);
}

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
    sscanf(line, "%c%255[^,],%f,%c,%f,%c,%f,%f,%d,%d,%d", &m_status, timeBlock, &rawLat,
           &northSouth, &rawLng, &eastWest, &m_speedKnot, &m_heading, &m_gx, &m_gy, &m_gz);
    strncpy(m_timeText, timeBlock, sizeof m_timeText - 1);

    double lat = degreesFromRaw(rawLat);
    double lng = degreesFromRaw(rawLng);
    if (eastWest == 'W')
        lng = -lng;
    if (northSouth == 'S')
        lat = -lat;

    m_wgsLat = lat;
    m_wgsLng = lng;
    m_bdLat = lat;
    m_bdLng = lng;
    convert_wgs84_to_gcj02(m_bdLng, m_bdLat, &m_bdLng, &m_bdLat);
    convert_gcj02_to_bd09(m_bdLng, m_bdLat, &m_bdLng, &m_bdLat);

    m_speedKmh = float(double(m_speedKnot) * 1.852);
}
