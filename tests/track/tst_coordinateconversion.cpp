#include <cmath>
#include <limits>

#include <QTest>

#include "track/coordinateconversion.h"
#include "track/vochinalocation.h"
#include "trackfixtures.h"

using TrackFixtures::captureStdout;

class TestCoordinateConversion : public QObject
{
    Q_OBJECT

private slots:
    void regionTest_data();
    void regionTest();
    void outsideUnchanged_data();
    void outsideUnchanged();
    void shenzhenShift();
    void convertsInPlace();
    void distance_data();
    void distance();
};

void TestCoordinateConversion::regionTest_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::addColumn<bool>("inChina");
    QTest::addColumn<QByteArray>("printed");

    QTest::newRow("Taipei is excluded") << 25.03 << 121.56 << false << QByteArray("in exclude rectange\n");
    QTest::newRow("Hong Kong is converted") << 22.28 << 114.16 << true << QByteArray("in region rectange\n");
    QTest::newRow("Shenzhen") << 22.54 << 114.06 << true << QByteArray("in region rectange\n");
    QTest::newRow("Beijing") << 39.9 << 116.4 << true << QByteArray("in region rectange\n");
    QTest::newRow("Paris") << 48.85 << 2.35 << false << QByteArray("out of region rectange\n");
    QTest::newRow("null island") << 0.0 << 0.0 << false << QByteArray("out of region rectange\n");
    QTest::newRow("Tokyo") << 35.68 << 139.77 << false << QByteArray("out of region rectange\n");
    QTest::newRow("Hanoi is excluded") << 21.03 << 105.85 << false << QByteArray("in exclude rectange\n");
    QTest::newRow("west edge of region 3") << 35.0 << 73.1246 << true << QByteArray("in region rectange\n");
    QTest::newRow("south-east corner of region 6") << 17.871542 << 111.744104 << true
                                                   << QByteArray("in region rectange\n");
    QTest::newRow("just beyond region 6") << 17.87154 << 111.744104 << false
                                          << QByteArray("out of region rectange\n");
    QTest::newRow("edge of exclude rectangle 1") << 25.398623 << 121.0 << false
                                                 << QByteArray("in exclude rectange\n");
    QTest::newRow("NaN latitude") << std::numeric_limits<double>::quiet_NaN() << 114.06 << false
                                  << QByteArray("out of region rectange\n");
}

void TestCoordinateConversion::regionTest()
{
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(bool, inChina);
    QFETCH(QByteArray, printed);
    bool result = !inChina;
    QCOMPARE(captureStdout([&] { result = VoChinaLocation::instance()->isInChina(lat, lng); }), printed);
    QCOMPARE(result, inChina);
}

void TestCoordinateConversion::outsideUnchanged_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::newRow("Paris") << 48.85 << 2.35;
    QTest::newRow("Taipei") << 25.03 << 121.56;
    QTest::newRow("null island") << 0.0 << 0.0;
    QTest::newRow("south and west") << -33.87 << -70.65;
}

void TestCoordinateConversion::outsideUnchanged()
{
    QFETCH(double, lat);
    QFETCH(double, lng);
    double gcjLng = 0, gcjLat = 0, bdLng = 0, bdLat = 0;
    QTest::ignoreMessage(QtWarningMsg, "convert_wgs84_to_gcj02 is out of china");
    QTest::ignoreMessage(QtWarningMsg, "convert_gcj02_to_bd09 is out of china");
    captureStdout([&] {
        convert_wgs84_to_gcj02(lng, lat, &gcjLng, &gcjLat);
        convert_gcj02_to_bd09(gcjLng, gcjLat, &bdLng, &bdLat);
    });
    QCOMPARE(gcjLng, lng);
    QCOMPARE(gcjLat, lat);
    QCOMPARE(bdLng, lng);
    QCOMPARE(bdLat, lat);
}

void TestCoordinateConversion::shenzhenShift()
{
    const double lng = 114.06;
    const double lat = 22.54;
    double gcjLng = 0, gcjLat = 0, bdLng = 0, bdLat = 0;
    captureStdout([&] {
        convert_wgs84_to_gcj02(lng, lat, &gcjLng, &gcjLat);
        convert_gcj02_to_bd09(gcjLng, gcjLat, &bdLng, &bdLat);
    });
    // GCJ-02 lies a few hundred metres south-east of the recorded position.
    const double southMetres = (lat - gcjLat) * 111320.0;
    const double eastMetres = (gcjLng - lng) * 111320.0 * std::cos(lat * M_PI / 180.0);
    QVERIFY2(southMetres > 200 && southMetres < 400, qPrintable(QString::number(southMetres)));
    QVERIFY2(eastMetres > 400 && eastMetres < 650, qPrintable(QString::number(eastMetres)));
    // BD-09 lies about 0.006 degrees further north-east.
    QVERIFY2(std::fabs(bdLat - gcjLat - 0.006) < 0.0012, qPrintable(QString::number(bdLat - gcjLat)));
    QVERIFY2(std::fabs(bdLng - gcjLng - 0.0065) < 0.0012, qPrintable(QString::number(bdLng - gcjLng)));
}

void TestCoordinateConversion::convertsInPlace()
{
    double lng = 114.06;
    double lat = 22.54;
    double gcjLng = 0, gcjLat = 0;
    captureStdout([&] {
        convert_wgs84_to_gcj02(lng, lat, &gcjLng, &gcjLat);
        convert_wgs84_to_gcj02(lng, lat, &lng, &lat);
    });
    QCOMPARE(lng, gcjLng);
    QCOMPARE(lat, gcjLat);
}

void TestCoordinateConversion::distance_data()
{
    QTest::addColumn<double>("lng1");
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lng2");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("metres");

    const double degreeOnEquator = 2 * M_PI * 6378137.0 / 360.0;
    QTest::newRow("one degree on the equator") << 0.0 << 0.0 << 1.0 << 0.0 << degreeOnEquator;
    QTest::newRow("one degree of latitude") << 10.0 << 0.0 << 10.0 << 1.0 << degreeOnEquator;
    QTest::newRow("same point") << 135.76 << 35.0 << 135.76 << 35.0 << 0.0;
    QTest::newRow("half way round") << 0.0 << 0.0 << 180.0 << 0.0 << 180 * degreeOnEquator;
}

void TestCoordinateConversion::distance()
{
    QFETCH(double, lng1);
    QFETCH(double, lat1);
    QFETCH(double, lng2);
    QFETCH(double, lat2);
    QFETCH(double, metres);
    const double d = gpsDistance(lng1, lat1, lng2, lat2);
    QVERIFY2(std::fabs(d - metres) < 0.0001, qPrintable(QString::number(d, 'f', 6)));
    // Kept to four decimals of a metre.
    QCOMPARE(std::round(d * 10000.0) / 10000.0, d);
}

QTEST_APPLESS_MAIN(TestCoordinateConversion)
#include "tst_coordinateconversion.moc"
