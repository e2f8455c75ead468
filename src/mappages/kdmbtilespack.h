#pragma once

#include <QByteArray>
#include <QObject>
#include <QSqlQuery>
#include <QString>

#include "mappages/tilemath.h"

// An offline tile pack: an MBTiles file (SQLite with a "metadata" and a
// "tiles" table) of raster PNG or JPEG tiles, opened read-only. The pack
// reports why it cannot be used; the caller decides what the user sees.
class KdMbTilesPack : public QObject
{
    Q_OBJECT

public:
    enum Status {
        NoPack,     // no path given
        Ready,
        Missing,    // no file at the path
        Unreadable, // a file, but it cannot be opened or read
        NotMbTiles, // readable, but not an MBTiles file of raster tiles
    };
    Q_ENUM(Status)

    explicit KdMbTilesPack(QObject *parent = nullptr);
    ~KdMbTilesPack() override;

    // Closes any open pack and opens the one at path (empty: none).
    Status open(const QString &path);
    void close();
    Status status() const { return m_status; }

    // The tile's picture, or empty when the pack has none for it.
    QByteArray tile(const TileAddress &address) const;
    // "image/png" or "image/jpeg", as the metadata names the format.
    QByteArray mimeType() const { return m_mimeType; }
    // The metadata's values; the zooms fall back to 0 and 19.
    QString attribution() const { return m_attribution; }
    int minZoom() const { return m_minZoom; }
    int maxZoom() const { return m_maxZoom; }

    // Opens path just to tell whether it can be used.
    static Status check(const QString &path);

private:
    Status load(const QString &path);

    QString m_connection;
    // Prepared once per pack: the map asks for tiles by the dozen.
    mutable QSqlQuery m_tileQuery;
    Status m_status = NoPack;
    QByteArray m_mimeType;
    QString m_attribution;
    int m_minZoom = 0;
    int m_maxZoom = 19;
};
