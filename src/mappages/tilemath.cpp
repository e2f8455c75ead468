#include "mappages/tilemath.h"

#include <QStringList>

TileAddress tileAddressFromPath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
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
    return int((qint64(1) << z) - 1 - y);
}
