#pragma once

// Offline tile packs made at test time: MBTiles files of solid-colour tiles.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cmath>

struct FixtureTile
{
    int z;
    int x;
    int y; // numbered from the north, as tile servers do
    QColor colour;
};

inline QByteArray solidTile(const QColor &colour, const char *format = "PNG")
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// Writes the pack; rows are stored from the south, as the format has them.
// A negative zoom leaves that metadata out.
inline bool writeMbTiles(const QString &path, const QVector<FixtureTile> &tiles, const QString &format = "png",
                         const QString &attribution = QString(), int minZoom = 0, int maxZoom = 1)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-pack"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec("CREATE TABLE metadata (name TEXT, value TEXT)")
             && q.exec("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB)");
        QList<QPair<QString, QString>> meta{{"name", "fixture"}, {"format", format}, {"attribution", attribution}};
        if (minZoom >= 0)
            meta.append({"minzoom", QString::number(minZoom)});
        if (maxZoom >= 0)
            meta.append({"maxzoom", QString::number(maxZoom)});
        for (const auto &m : meta) {
            q.prepare("INSERT INTO metadata VALUES (?, ?)");
            q.addBindValue(m.first);
            q.addBindValue(m.second);
            ok = ok && q.exec();
        }
        for (const FixtureTile &t : tiles) {
            q.prepare("INSERT INTO tiles VALUES (?, ?, ?, ?)");
            q.addBindValue(t.z);
            q.addBindValue(t.x);
            q.addBindValue((1 << t.z) - 1 - t.y);
            q.addBindValue(solidTile(t.colour, format == QLatin1String("jpg") ? "JPG" : "PNG"));
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-pack"));
    return ok;
}

// Runs SQL statements on a pack, to reshape it as some packs are made.
inline bool alterMbTiles(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-pack"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : statements)
            ok = ok && q.exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-pack"));
    return ok;
}

// Rows without end; with an ORDER BY not even the first comes.
const char *const kEndlessRows = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r)";

// A pack whose metadata is a view that never yields a row.
inline bool writeEndlessMbTiles(const QString &path)
{
    return writeMbTiles(path, {{0, 0, 0, Qt::gray}})
           && alterMbTiles(path, {QStringLiteral("DROP TABLE metadata"),
                                  QStringLiteral("CREATE VIEW metadata AS %1 SELECT 'format' AS name, 'png' AS value"
                                                 " FROM r ORDER BY n")
                                      .arg(QLatin1String(kEndlessRows))});
}

// The tile of zoom z that holds a position, as tile servers number it.
inline FixtureTile tileAt(int z, double lat, double lng, const QColor &colour)
{
    const double n = double(1 << z);
    const double latRad = lat * M_PI / 180;
    return {z, int((lng + 180) / 360 * n), int((1 - std::log(std::tan(latRad) + 1 / std::cos(latRad)) / M_PI) / 2 * n),
            colour};
}

// A regional pack as extracts come: zooms 12 to 16 only, each a block of
// 3 x 3 tiles around a position, in one colour per zoom.
inline QVector<FixtureTile> regionalTiles(double lat, double lng, const QVector<QColor> &colours)
{
    QVector<FixtureTile> tiles;
    for (int z = 12; z <= 16; ++z) {
        const FixtureTile centre = tileAt(z, lat, lng, colours.at(z - 12));
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                tiles.append({z, centre.x + dx, centre.y + dy, centre.colour});
        }
    }
    return tiles;
}
