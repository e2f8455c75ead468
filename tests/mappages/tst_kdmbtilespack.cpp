#include "mappages/kdmbtilespack.h"
#include "mappages/tilemath.h"
#include "mbtilesfixture.h"

#include <QImage>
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
    void tilesAndMetadata();
    void reopening();
};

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
    QCOMPARE(t.isValid() ? QStringLiteral("%1/%2/%3").arg(t.z).arg(t.x).arg(t.y) : QString(), tile);
}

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

void TestKdMbTilesPack::tilesAndMetadata()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.mbtiles");
    QVERIFY(writeMbTiles(path, {{1, 0, 0, Qt::red}, {1, 0, 1, Qt::blue}}, "png", "© Fixture maps", 1, 1));
    KdMbTilesPack pack;
    QCOMPARE(pack.open(path), KdMbTilesPack::Ready);
    QCOMPARE(pack.status(), KdMbTilesPack::Ready);
    QCOMPARE(pack.mimeType(), QByteArray("image/png"));
    QCOMPARE(pack.attribution(), QString("© Fixture maps"));
    QCOMPARE(pack.minZoom(), 1);
    QCOMPARE(pack.maxZoom(), 1);

    QCOMPARE(QImage::fromData(pack.tile({1, 0, 0})).pixelColor(128, 128), QColor(Qt::red));
    QCOMPARE(QImage::fromData(pack.tile({1, 0, 1})).pixelColor(128, 128), QColor(Qt::blue));
    QVERIFY(pack.tile({1, 1, 0}).isEmpty());
    QVERIFY(pack.tile({}).isEmpty());
}

void TestKdMbTilesPack::reopening()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.mbtiles");
    QVERIFY(writeMbTiles(path, {{0, 0, 0, Qt::red}}, "jpg"));
    KdMbTilesPack pack;
    QCOMPARE(pack.open(path), KdMbTilesPack::Ready);
    QCOMPARE(pack.mimeType(), QByteArray("image/jpeg"));
    QVERIFY(!pack.tile({0, 0, 0}).isEmpty());

    // A broken path closes the pack before it fails.
    QCOMPARE(pack.open(dir.filePath("gone.mbtiles")), KdMbTilesPack::Missing);
    QCOMPARE(pack.status(), KdMbTilesPack::Missing);
    QVERIFY(pack.tile({0, 0, 0}).isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("gone.mbtiles")));
    QCOMPARE(pack.open(QString()), KdMbTilesPack::NoPack);
    QCOMPARE(pack.open(path), KdMbTilesPack::Ready);
}

QTEST_GUILESS_MAIN(TestKdMbTilesPack)
#include "tst_kdmbtilespack.moc"
