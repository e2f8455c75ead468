#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMetaType>
#include <QObject>
#include <QSqlQuery>
#include <QString>

#include "mappages/tilemath.h"

// An offline tile pack: an MBTiles file (SQLite with a "metadata" and a
// "tiles" table or view) of raster PNG or JPEG tiles, opened read-only. The
// pack reports why it cannot be used; the caller decides what the user
// sees. Every query has a time budget and a bounded number of rows, so a
// pack whose views never end is refused instead of holding its thread.
// A pack is used on the thread that opened it.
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
        NoTiles,    // an MBTiles file without a tile of any zoom level
        TooSlow,    // a query ran out of its time budget
    };
    Q_ENUM(Status)

    // What the map needs to know of the pack; a value, handed across threads.
    struct Summary
    {
        Status status = NoPack;
        QByteArray mimeType; // "image/png" or "image/jpeg"
        QString attribution;
        // The zoom levels the tiles table holds, narrowed to the metadata's
        // minzoom and maxzoom where those lie inside it.
        int minZoom = 0;
        int maxZoom = 0;
        GeoBounds bounds; // of the tiles at minZoom
    };

    // How long one query (or the whole opening) may take.
    static constexpr int kQueryBudgetMs = 2000;

    explicit KdMbTilesPack(QObject *parent = nullptr);
    ~KdMbTilesPack() override;

    // Closes any open pack and opens the one at path (empty: none).
    Status open(const QString &path);
    void close();
    Status status() const { return m_summary.status; }
    const Summary &summary() const { return m_summary; }

    // The tile's picture, or empty when the pack has none for it (or does
    // not find it within the budget).
    QByteArray tile(const TileAddress &address) const;

    // Opens path just to tell whether it can be used.
    static Status check(const QString &path);

private:
    Status load(const QString &path);
    Status readZoomRange(bool hasMin, bool hasMax);
    // The query's first row, within the budget; a status other than Ready
    // when it fails (NoTiles: no row).
    Status firstRow(QSqlQuery &query, const QString &sql) const;

    QString m_connection;
    // Prepared once per pack: the map asks for tiles by the dozen.
    mutable QSqlQuery m_tileQuery;
    // Until when the running query may take; the progress handler reads it.
    mutable QDeadlineTimer m_deadline;
    Summary m_summary;
};

Q_DECLARE_METATYPE(KdMbTilesPack::Summary)
