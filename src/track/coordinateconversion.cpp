/*
 * Shifts points between map datums and measures distances on a sphere. Each conversion first asks
 * VoChinaLocation and hands a point outside China back unchanged. transformLat and transformLon
 * give the raw offset in metres, which convert_wgs84_to_gcj02 turns into degrees on an ellipsoid.
 * convert_gcj02_to_bd09 takes points that have already been through that step.
 */
#include "track/coordinateconversion.h"

#include <cmath>

#include "track/tracklog.h"
#include "track/vochinalocation.h"

namespace {

const double pi = 3.141592653589793;
const double a = 6378245.0;
const double ee = 0.006693421622965943;
// a × (1 - ee), worked out beforehand, so it has to change together with those two.
const double aOneMinusEe = 6335552.717000426;
// pi × 3000 / 180.
const double xPi = 52.35987755982988;
const double earthRadius = 6378137.0;

} // namespace

double transformLat(double x, double y)
{
    // At x = y = 0 the sines vanish and -100 is left, about -0.0009 degrees of latitude once
    // converted.
    double ret = 2.0 * x - 100.0 + 3.0 * y + 0.2 * y * y + 0.1 * x * y;
    ret += 0.2 * std::sqrt(std::fabs(x));
    ret += (20.0 * std::sin(6.0 * x * pi) + 20.0 * std::sin(2.0 * x * pi)) * 2.0 / 3.0;
    ret += (40.0 * std::sin(y / 3.0 * pi) + 20.0 * std::sin(y * pi)) * 2.0 / 3.0;
    ret += (160.0 * std::sin(y / 12.0 * pi) + 320.0 * std::sin(y / 30.0 * pi)) * 2.0 / 3.0;
    return ret;
}

double transformLon(double x, double y)
{
    double ret = 2.0 * y + (x + 300.0) + 0.1 * x * x + 0.1 * x * y;
    ret += 0.1 * std::sqrt(std::fabs(x));
    ret += (20.0 * std::sin(2.0 * x * pi) + 20.0 * std::sin(6.0 * x * pi)) * 2.0 / 3.0;
    ret += (40.0 * std::sin(x / 3.0 * pi) + 20.0 * std::sin(x * pi)) * 2.0 / 3.0;
    ret += (150.0 * std::sin(x / 12.0 * pi) + 300.0 * std::sin(x / 30.0 * pi)) * 2.0 / 3.0;
    return ret;
}

void convert_wgs84_to_gcj02(double lng, double lat, double *gcjLng, double *gcjLat)
{
    // isInChina takes the latitude first, the reverse of this function's own order.
    if (!VoChinaLocation::instance()->isInChina(lat, lng)) {
        *gcjLng = lng;
        *gcjLat = lat;
        qCDebug(lcTrack) << "convert_wgs84_to_gcj02 is out of china";
        return;
    }
    const double radLat = lat / 180.0 * pi;
    double magic = std::sin(radLat);
    // From here on magic is 1 - ee × sin²(lat). The ellipsoid's radius along the meridian is
    // aOneMinusEe / magic^1.5, and a / sqrt(magic) across it; dividing by them turns metres into
    // radians, and 180 / pi into degrees.
    magic = 1 - ee * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    const double dLat = transformLat(lng - 105.0, lat - 35.0);
    const double dLng = transformLon(lng - 105.0, lat - 35.0);
    *gcjLat = dLat * 180.0 / (aOneMinusEe / (magic * sqrtMagic) * pi) + lat;
    *gcjLng = dLng * 180.0 / (a / sqrtMagic * std::cos(radLat) * pi) + lng;
}

void convert_gcj02_to_bd09(double lng, double lat, double *bdLng, double *bdLat)
{
    if (!VoChinaLocation::instance()->isInChina(lat, lng)) {
        *bdLng = lng;
        *bdLat = lat;
        qCDebug(lcTrack) << "convert_gcj02_to_bd09 is out of china";
        return;
    }
    const double x = lng;
    const double y = lat;
    // The point is treated as a plane vector in degrees: its length and its angle each get a small
    // ripple before the constant offsets are added.
    const double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * xPi);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * xPi);
    *bdLng = z * std::cos(theta) + 0.0065;
    *bdLat = z * std::sin(theta) + 0.006;
}

double gpsDistance(double lng1, double lat1, double lng2, double lat2)
{
    const double rad1 = lat1 * pi / 180.0;
    const double rad2 = lat2 * pi / 180.0;
    const double s1 = std::sin((rad1 - rad2) * 0.5);
    const double s2 = std::sin((lng1 * pi / 180.0 - lng2 * pi / 180.0) * 0.5);
    // The haversine formula; one degree along a meridian comes to about 111319.49 m.
    double d = std::asin(std::sqrt(s1 * s1 + std::cos(rad2) * std::cos(rad1) * s2 * s2)) * 2 * earthRadius;
    d = std::round(d * 10000.0) / 10000.0;
    qCDebug(lcTrack, "--------(%f, %f) to (%f, %f)-----(%f)", lng1, lat1, lng2, lat2, d);
    return d;
}
