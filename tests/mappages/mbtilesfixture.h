#pragma once

// Offline tile packs made at test time: MBTiles files of solid-colour tiles.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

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
        const QList<QPair<QString, QString>> meta{{"name", "fixture"},
                                                  {"format", format},
                                                  {"minzoom", QString::number(minZoom)},
                                                  {"maxzoom", QString::number(maxZoom)},
                                                  {"attribution", attribution}};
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
