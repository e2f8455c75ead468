/*
 * Converts between tile addresses, stored rows and degrees on a square grid of 2^z columns and
 * rows. The functions share no state, and bad input yields a default, invalid result.
 */
#include "mappages/tilemath.h"

#include <QStringList>
#include <QtMath>

#include <cmath>

TileAddress tileAddressFromPath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    // The leading slash makes an empty first part: "/3/5/2.png" splits into "", "3", "5" and
    // "2.png".
    if (parts.size() != 4 || !parts.at(0).isEmpty())
        return {};
    QString last = parts.at(3);
    const int dot = last.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        last.truncate(dot);
    bool okZ = false;
    bool okX = false;
    bool okY = false;
    TileAddress tile;
    tile.z = parts.at(1).toInt(&okZ);
    tile.x = parts.at(2).toInt(&okX);
    tile.y = last.toInt(&okY);
    if (!okZ || !okX || !okY || tile.z < 0 || tile.z > kMaxTileZoom)
        return {};
    const qint64 size = qint64(1) << tile.z;
    if (tile.x < 0 || tile.y < 0 || tile.x >= size || tile.y >= size)
        return {};
    return tile;
}

int mbtilesRow(int z, int y)
{
    // At zoom 3, row 2 from the north is 8 - 1 - 2 = 5 from the south.
    return int((qint64(1) << z) - 1 - y);
}

namespace {

// Latitude of the northern edge of XYZ row y at a zoom with n rows.
double rowLatitude(double y, double n)
{
    // Inverse Web Mercator: y = 0 gives about 85.05 degrees, y = n / 2 the equator.
    return qRadiansToDegrees(std::atan(std::sinh(M_PI * (1 - 2 * y / n))));
}

} // namespace

GeoBounds tileBounds(int z, int x0, int x1, int y0, int y1)
{
    if (z < 0 || z > kMaxTileZoom)
        return {};
    const qint64 last = (qint64(1) << z) - 1;
    const double n = double(last + 1);
    GeoBounds bounds;
    bounds.west = qBound<qint64>(0, qMin(x0, x1), last) / n * 360 - 180;
    // One is added after clamping because the box ends at the last tile's far edge: column 0 at
    // zoom 1 spans -180 to 0.
    bounds.east = (qBound<qint64>(0, qMax(x0, x1), last) + 1) / n * 360 - 180;
    bounds.north = rowLatitude(double(qBound<qint64>(0, qMin(y0, y1), last)), n);
    bounds.south = rowLatitude(double(qBound<qint64>(0, qMax(y0, y1), last) + 1), n);
    bounds.valid = true;
    return bounds;
}
