/*
 * Tests the reader of MBTiles packs and the tile arithmetic it rests on. Paths, rows and bounds
 * are compared with tables of known values. The pack tests write a small SQLite file into a
 * temporary directory, in one case reshape it with SQL, then open it and compare the status, the
 * summary and the tiles. Tiles are mostly told apart by solid colours, so one pixel shows which
 * one came back. Tests address tiles from the north while packs store them from the south, so the
 * fixture and the reader must both flip the row.
 */
#include "mappages/kdmbtilespack.h"
#include "mappages/tilemath.h"
#include "mbtilesfixture.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

class TestKdMbTilesPack : public QObject
{
    Q_OBJECT

private slots:
    void tilePath_data();
    void tilePath();
    void rowsFromTheSouth_data();
    void rowsFromTheSouth();
    void tileBoundsOfBlocks_data();
    void tileBoundsOfBlocks();
    void tilesAndMetadata();
    void reopening();
    void zoomRange_data();
    void zoomRange();
    void packSchemas_data();
    void packSchemas();
};


// A zoom z has 2^z columns and rows, numbered from 0: at zoom 2 the last tile is 3/3, and column 4
// is refused. The deepest zoom allowed is not pinned exactly; 19 is accepted and 31 is not.
void TestKdMbTilesPack::tilePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tile"); // z/x/y, or "" for none

    QTest::newRow("zoom 0") << "/0/0/0" << "0/0/0";
    QTest::newRow("with extension") << "/3/5/2.png" << "3/5/2";
    QTest::newRow("last column and row") << "/2/3/3" << "2/3/3";
    QTest::newRow("deep zoom") << "/19/465543/206455" << "19/465543/206455";
    QTest::newRow("column past the grid") << "/2/4/0" << "";
    QTest::newRow("row past the grid") << "/1/0/2" << "";
    QTest::newRow("negative") << "/1/-1/0" << "";
    QTest::newRow("zoom too deep") << "/31/0/0" << "";
    QTest::newRow("too few parts") << "/1/0" << "";
    QTest::newRow("too many parts") << "/1/0/0/0" << "";
    QTest::newRow("not numbers") << "/a/b/c" << "";
    QTest::newRow("no leading slash") << "1/0/0" << "";
    QTest::newRow("empty") << "" << "";
}

void TestKdMbTilesPack::tilePath()
{
    QFETCH(QString, path);
    QFETCH(QString, tile);
    const TileAddress t = tileAddressFromPath(path);
    // An invalid address becomes a null string, which QString compares as equal to the empty one
    // in the table.
    QCOMPARE(t.isValid() ? QStringLiteral("%1/%2/%3").arg(t.z).arg(t.x).arg(t.y) : QString(), tile);
}

// The row from the south is 2^z - 1 - y. At zoom 3 that turns y = 2 into 8 - 1 - 2 = 5, and at
// zoom 19 it turns 206455 into 524287 - 206455 = 317832.
void TestKdMbTilesPack::rowsFromTheSouth_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("row");
    QTest::newRow("zoom 0") << 0 << 0 << 0;
    QTest::newRow("north row at zoom 1") << 1 << 0 << 1;
    QTest::newRow("south row at zoom 1") << 1 << 1 << 0;
    QTest::newRow("zoom 3") << 3 << 2 << 5;
    QTest::newRow("zoom 19") << 19 << 206455 << 317832;
}

void TestKdMbTilesPack::rowsFromTheSouth()
{
    QFETCH(int, z);
    QFETCH(int, y);
    QFETCH(int, row);
    QCOMPARE(mbtilesRow(z, y), row);
}

// The bounds run to the far side of the last tile. For Kyoto the columns are 3592 to 3594 of 4096,
// so west is 3592 / 4096 * 360 - 180 = 135.7031 and east is 3595 / 4096 * 360 - 180 = 135.9668.
// Columns beyond the grid are cut off: -3 to 5 at zoom 1 gives the full -180 to 180. Latitudes end
// at 85.0511, the limit of the square Web Mercator map.
void TestKdMbTilesPack::tileBoundsOfBlocks_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<QRect>("tiles"); // columns and XYZ rows
    QTest::addColumn<QString>("bounds"); // south,west,north,east

    QTest::newRow("the world") << 0 << QRect(0, 0, 1, 1) << "-85.0511,-180.0000,85.0511,180.0000";
    QTest::newRow("north-east quarter") << 1 << QRect(1, 0, 1, 1) << "0.0000,0.0000,85.0511,180.0000";
    QTest::newRow("a block at zoom 12, Kyoto") << 12 << QRect(3592, 1621, 3, 3) << "34.8859,135.7031,35.1019,135.9668";
    QTest::newRow("columns past the grid") << 1 << QRect(-3, 0, 9, 1) << "0.0000,-180.0000,85.0511,180.0000";
}

void TestKdMbTilesPack::tileBoundsOfBlocks()
{
    QFETCH(int, z);
    QFETCH(QRect, tiles);
    QFETCH(QString, bounds);
    // right() and bottom() of a QRect are the last column and row inside it, not one past them, so
    // tileBounds() takes inclusive ranges.
    const GeoBounds b = tileBounds(z, tiles.left(), tiles.right(), tiles.top(), tiles.bottom());
    QVERIFY(b.valid);
    QCOMPARE(QStringLiteral("%1,%2,%3,%4").arg(b.south, 0, 'f', 4).arg(b.west, 0, 'f', 4).arg(b.north, 0, 'f', 4)
                 .arg(b.east, 0, 'f', 4),
             bounds);
}

void TestKdMbTilesPack::tilesAndMetadata()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.mbtiles");
    // Two tiles in one column, red in the north and blue in the south. A reader that did not flip
    // the rows would return them swapped.
    QVERIFY(writeMbTiles(path, {{1, 0, 0, Qt::red}, {1, 0, 1, Qt::blue}}, "png", "© Fixture maps", 1, 1));
    KdMbTilesPack pack;
    QCOMPARE(pack.open(path), KdMbTilesPack::Ready);
    QCOMPARE(pack.status(), KdMbTilesPack::Ready);
    QCOMPARE(pack.summary().mimeType, QByteArray("image/png"));
    QCOMPARE(pack.summary().attribution, QString("© Fixture maps"));
    QCOMPARE(pack.summary().minZoom, 1);
    QCOMPARE(pack.summary().maxZoom, 1);

    QCOMPARE(QImage::fromData(pack.tile({1, 0, 0})).pixelColor(128, 128), QColor(Qt::red));
    QCOMPARE(QImage::fromData(pack.tile({1, 0, 1})).pixelColor(128, 128), QColor(Qt::blue));
    // Column 1 exists at zoom 1 but the pack has no tile there; a gap gives empty data, as does
    // the default address below.
    QVERIFY(pack.tile({1, 1, 0}).isEmpty());
    QVERIFY(pack.tile({}).isEmpty());
}

// Takes one object through success, a missing file, an empty path and success again, since no
// state of an earlier open may show in a later one.
void TestKdMbTilesPack::reopening()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.mbtiles");
    QVERIFY(writeMbTiles(path, {{0, 0, 0, Qt::red}}, "jpg"));
    KdMbTilesPack pack;
    QCOMPARE(pack.open(path), KdMbTilesPack::Ready);
    // The metadata says "jpg", whereas the registered MIME type is image/jpeg, so the format
    // cannot simply be appended to "image/".
    QCOMPARE(pack.summary().mimeType, QByteArray("image/jpeg"));
    QVERIFY(!pack.tile({0, 0, 0}).isEmpty());

    // A broken path closes the pack before it fails.
    QCOMPARE(pack.open(dir.filePath("gone.mbtiles")), KdMbTilesPack::Missing);
    QCOMPARE(pack.status(), KdMbTilesPack::Missing);
    // The same address gave a tile just before, so data here would come from the pack that was
    // open earlier.
    QVERIFY(pack.tile({0, 0, 0}).isEmpty());
    // SQLite by default creates a database file that does not exist, so a failed open could
    // otherwise leave an empty file behind.
    QVERIFY(!QFileInfo::exists(dir.filePath("gone.mbtiles")));
    QCOMPARE(pack.open(QString()), KdMbTilesPack::NoPack);
    QCOMPARE(pack.open(path), KdMbTilesPack::Ready);
}

// The expected range is the overlap of the metadata and the stored zooms: 0 to 19 against 12 to 16
// gives 12 to 16, and 14 without a maximum gives 14 to 16. Where nothing overlaps, as with 3 to 5
// or with 16 to 12 reversed, the stored zooms alone count.
void TestKdMbTilesPack::zoomRange_data()
{
    QTest::addColumn<int>("metaMin"); // -1: none
    QTest::addColumn<int>("metaMax");
    QTest::addColumn<int>("minZoom");
    QTest::addColumn<int>("maxZoom");

    // The tiles are those of a regional extract: zooms 12 to 16.
    QTest::newRow("as the metadata says") << 12 << 16 << 12 << 16;
    QTest::newRow("no zoom metadata") << -1 << -1 << 12 << 16;
    QTest::newRow("metadata claims the world") << 0 << 19 << 12 << 16;
    QTest::newRow("metadata narrower") << 13 << 14 << 13 << 14;
    QTest::newRow("only a minimum") << 14 << -1 << 14 << 16;
    QTest::newRow("metadata beside the tiles") << 3 << 5 << 12 << 16;
    QTest::newRow("metadata reversed") << 16 << 12 << 12 << 16;
}

// The range the map is given is the one the tiles hold, and the first view
// is where they are.
void TestKdMbTilesPack::zoomRange()
{
    QFETCH(int, metaMin);
    QFETCH(int, metaMax);
    QFETCH(int, minZoom);
    QFETCH(int, maxZoom);
    QTemporaryDir dir;
    const QString path = dir.filePath("kyoto.mbtiles");
    // regionalTiles() takes one colour for each zoom from 12 to 16, so the list must hold at least
    // five. A negative metaMin or metaMax makes writeMbTiles() leave that entry out.
    QVERIFY(writeMbTiles(path, regionalTiles(35.0, 135.75, {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::yellow}), "png",
                         QString(), metaMin, metaMax));
    KdMbTilesPack pack;
    QCOMPARE(pack.open(path), KdMbTilesPack::Ready);
    QCOMPARE(pack.summary().minZoom, minZoom);
    QCOMPARE(pack.summary().maxZoom, maxZoom);
    const GeoBounds b = pack.summary().bounds;
    QVERIFY(b.valid);
    // The block is centred on the tile holding this position, so the position must lie strictly
    // inside the bounds at whichever zoom they are taken.
    QVERIFY2(b.south < 35.0 && b.north > 35.0 && b.west < 135.75 && b.east > 135.75,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(b.south).arg(b.west).arg(b.north).arg(b.east)));
    // Three tiles of the lowest zoom across.
    QVERIFY(qAbs((b.east - b.west) - 3 * 360.0 / (1 << minZoom)) < 1e-9);
}

// In each row the statements run in order, and a view can take the name of a table only once that
// table is renamed or dropped. The deduplicated pack therefore copies its tiles into map and
// images first. Its ids use the stored row, so the green tile 1/1/0 is filed as "1/1/1".
void TestKdMbTilesPack::packSchemas_data()
{
    QTest::addColumn<QStringList>("changes"); // to a pack of zooms 0 and 1
    QTest::addColumn<int>("status");

    const QString endless = QLatin1String(kEndlessRows);
    QTest::newRow("tables") << QStringList() << int(KdMbTilesPack::Ready);
    // Packs that store each picture once keep tiles as a view of two tables.
    QTest::newRow("tiles a view, deduplicated")
        << QStringList{"CREATE TABLE map AS SELECT zoom_level, tile_column, tile_row,"
                       " zoom_level || '/' || tile_column || '/' || tile_row AS tile_id FROM tiles",
                       "CREATE TABLE images AS SELECT zoom_level || '/' || tile_column || '/' || tile_row AS tile_id,"
                       " tile_data FROM tiles",
                       "CREATE UNIQUE INDEX map_index ON map (zoom_level, tile_column, tile_row)",
                       "DROP TABLE tiles",
                       "CREATE VIEW tiles AS SELECT map.zoom_level AS zoom_level, map.tile_column AS tile_column,"
                       " map.tile_row AS tile_row, images.tile_data AS tile_data"
                       " FROM map JOIN images ON images.tile_id = map.tile_id"}
        << int(KdMbTilesPack::Ready);
    // The real rows stay in meta, and the view only passes them on: the reader has to find
    // metadata by name, whether it is a table or not.
    QTest::newRow("metadata a view")
        << QStringList{"ALTER TABLE metadata RENAME TO meta", "CREATE VIEW metadata AS SELECT name, value FROM meta"}
        << int(KdMbTilesPack::Ready);
    // Its rows never end; its first ones are read.
    QTest::newRow("metadata a view without end")
        << QStringList{"ALTER TABLE metadata RENAME TO meta",
                       QStringLiteral("CREATE VIEW metadata AS SELECT name, value FROM meta UNION ALL"
                                      " SELECT * FROM (%1 SELECT 'key' || n, n FROM r)").arg(endless)}
        << int(KdMbTilesPack::Ready);
    // The ORDER BY needs every row before it can give the first, so stopping after a number of
    // rows does not help here; only a limit on time does.
    QTest::newRow("metadata a view that never answers")
        << QStringList{"DROP TABLE metadata",
                       QStringLiteral("CREATE VIEW metadata AS %1 SELECT 'format' AS name, 'png' AS value FROM r"
                                      " ORDER BY n").arg(endless)}
        << int(KdMbTilesPack::TooSlow);
    // These rows do come one by one, with zooms cycling through 0 to 19, but a query that must see
    // them all, such as one for the lowest zoom, never ends.
    QTest::newRow("tiles a view that never answers")
        << QStringList{"DROP TABLE tiles",
                       QStringLiteral("CREATE VIEW tiles AS %1 SELECT n % 20 AS zoom_level, n AS tile_column,"
                                      " n AS tile_row, x'00' AS tile_data FROM r").arg(endless)}
        << int(KdMbTilesPack::TooSlow);
    // An empty tiles table and an absent one are told apart: the first is a pack without content,
    // the second not a pack at all.
    QTest::newRow("no tiles") << QStringList{"DELETE FROM tiles"} << int(KdMbTilesPack::NoTiles);
    QTest::newRow("no tiles table") << QStringList{"DROP TABLE tiles"} << int(KdMbTilesPack::NotMbTiles);
}

// Views are allowed, and any view gets an answer within a bound: a pack
// whose queries run out of time is refused, and says so.
void TestKdMbTilesPack::packSchemas()
{
    QFETCH(QStringList, changes);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.mbtiles");
    // Holds the whole of zoom 0 but only one tile of zoom 1, which gives the checks below both a
    // tile to find and a gap.
    QVERIFY(writeMbTiles(path, {{0, 0, 0, Qt::red}, {1, 1, 0, Qt::green}}));
    QVERIFY(alterMbTiles(path, changes));

    QElapsedTimer timer;
    timer.start();
    KdMbTilesPack pack;
    // The time is taken around open() alone, so every query that may run without end has to be cut
    // off in there.
    QCOMPARE(int(pack.open(path)), status);
    // A generous fault limit: the budget is 2 s.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // Whatever the schema, a pack that opens must answer exactly as the plain tables do. One that
    // was refused has no summary or tiles to compare.
    if (status == KdMbTilesPack::Ready) {
        QCOMPARE(pack.summary().minZoom, 0);
        QCOMPARE(pack.summary().maxZoom, 1);
        QCOMPARE(QImage::fromData(pack.tile({1, 1, 0})).pixelColor(128, 128), QColor(Qt::green));
        QVERIFY(pack.tile({1, 0, 0}).isEmpty());
    }
}

// No widgets or display are needed, since QImage works without a GUI application. A core
// application object is still required, because Qt's SQL classes load their drivers as plugins.
QTEST_GUILESS_MAIN(TestKdMbTilesPack)
#include "tst_kdmbtilespack.moc"
