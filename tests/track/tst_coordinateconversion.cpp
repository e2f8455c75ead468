/*
 * Checks the region test, the conversions from WGS-84 to GCJ-02 and on to BD-09, and the distance
 * between two positions. The conversion tests chain the two steps, feeding the output of the first
 * into the second, and compare with fixed tables, rough shifts in metres or the unchanged input.
 * Where the path taken matters, the log output is captured and compared as well. Note the order of
 * coordinates: the conversion and distance functions take longitude first, while isInChina and
 * most tables put latitude first.
 */
#include <cmath>
#include <limits>

#include <QTest>

#include "track/coordinateconversion.h"
#include "track/vochinalocation.h"
#include "trackfixtures.h"

using TrackFixtures::captureTrace;

class TestCoordinateConversion : public QObject
{
    Q_OBJECT

private slots:
    void regionTest_data();
    void regionTest();
    void outsideUnchanged_data();
    void outsideUnchanged();
    void shenzhenShift();
    void pinnedTable_data();
    void pinnedTable();
    void convertsInPlace();
    void distance_data();
    void distance();
};

// Three outcomes are told apart by the logged line: inside a region, inside an exclude rectangle,
// or in neither. Two of them return false, so the result alone would not show which one applied.
// The text is compared byte for byte, spelling included.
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
    // This row and the next lie exactly on a border, which counts as inside.
    QTest::newRow("west edge of region 3") << 35.0 << 73.1246 << true << QByteArray("in region rectange\n");
    QTest::newRow("south-east corner of region 6") << 17.871542 << 111.744104 << true
                                                   << QByteArray("in region rectange\n");
    // Only 0.000002 degrees south of the corner above, and already outside.
    QTest::newRow("just beyond region 6") << 17.87154 << 111.744104 << false
                                          << QByteArray("out of region rectange\n");
    // The border of an exclude rectangle belongs to it too, so the position is not converted.
    QTest::newRow("edge of exclude rectangle 1") << 25.398623 << 121.0 << false
                                                 << QByteArray("in exclude rectange\n");
    // Every comparison with NaN is false, so it must end up in no rectangle.
    QTest::newRow("NaN latitude") << std::numeric_limits<double>::quiet_NaN() << 114.06 << false
                                  << QByteArray("out of region rectange\n");
}

void TestCoordinateConversion::regionTest()
{
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(bool, inChina);
    QFETCH(QByteArray, printed);
    // Starts as the opposite of the expected value, so the test fails if the call inside the
    // lambda never assigns it.
    bool result = !inChina;
    // The whole trace has to equal the one line, so a second message would fail the row as well.
    QCOMPARE(captureTrace([&] { result = VoChinaLocation::instance()->isInChina(lat, lng); }), printed);
    QCOMPARE(result, inChina);
}

void TestCoordinateConversion::outsideUnchanged_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::newRow("Paris") << 48.85 << 2.35;
    QTest::newRow("Taipei") << 25.03 << 121.56;
    QTest::newRow("null island") << 0.0 << 0.0;
    // Negative values on both axes must keep their signs.
    QTest::newRow("south and west") << -33.87 << -70.65;
}

void TestCoordinateConversion::outsideUnchanged()
{
    QFETCH(double, lat);
    QFETCH(double, lng);
    double gcjLng = 0, gcjLat = 0, bdLng = 0, bdLat = 0;
    const QByteArray traced = captureTrace([&] {
        convert_wgs84_to_gcj02(lng, lat, &gcjLng, &gcjLat);
        convert_gcj02_to_bd09(gcjLng, gcjLat, &bdLng, &bdLat);
    });
    // The leading line feed requires an earlier message before this one. The check below also
    // requires the second conversion's message to be the very last.
    QVERIFY(traced.contains("\nconvert_wgs84_to_gcj02 is out of china\n"));
    QVERIFY(traced.endsWith("\nconvert_gcj02_to_bd09 is out of china\n"));
    // QCOMPARE on doubles allows a relative difference of about 1e-12, far below any shift the
    // conversions make.
    QCOMPARE(gcjLng, lng);
    QCOMPARE(gcjLat, lat);
    QCOMPARE(bdLng, lng);
    QCOMPARE(bdLat, lat);
}

// Checks direction and rough size of the shifts without exact reference values, so swapped axes or
// a wrong sign show up at once.
void TestCoordinateConversion::shenzhenShift()
{
    const double lng = 114.06;
    const double lat = 22.54;
    double gcjLng = 0, gcjLat = 0, bdLng = 0, bdLat = 0;
    convert_wgs84_to_gcj02(lng, lat, &gcjLng, &gcjLat);
    convert_gcj02_to_bd09(gcjLng, gcjLat, &bdLng, &bdLat);
    // GCJ-02 lies a few hundred metres south-east of the recorded position.
    const double southMetres = (lat - gcjLat) * 111320.0;
    // A degree of longitude shrinks with the cosine of the latitude: at 22.54 degrees it is about
    // 102,800 metres instead of 111,320. For the nearby Shenzhen row of the pinned table the shift
    // comes to about 302 metres south and 526 east.
    const double eastMetres = (gcjLng - lng) * 111320.0 * std::cos(lat * M_PI / 180.0);
    QVERIFY2(southMetres > 200 && southMetres < 400, qPrintable(QString::number(southMetres)));
    QVERIFY2(eastMetres > 400 && eastMetres < 650, qPrintable(QString::number(eastMetres)));
    // BD-09 lies about 0.006 degrees further north-east.
    QVERIFY2(std::fabs(bdLat - gcjLat - 0.006) < 0.0012, qPrintable(QString::number(bdLat - gcjLat)));
    // In that same row BD-09 lies 0.00566 degrees north and 0.00655 east of GCJ-02, well within
    // the 0.0012 allowed around each value.
    QVERIFY2(std::fabs(bdLng - gcjLng - 0.0065) < 0.0012, qPrintable(QString::number(bdLng - gcjLng)));
}

void TestCoordinateConversion::pinnedTable_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::addColumn<double>("gcjLat");
    QTest::addColumn<double>("gcjLng");
    QTest::addColumn<double>("bdLat");
    QTest::addColumn<double>("bdLng");
    // Made by pinned_conversions.py, an implementation of its own of the
    // published formulas. The BD-09 step tests the region again with the
    // GCJ-02 position, which moves the corner of region 6 out of it.
    QTest::newRow("Beijing") << 39.9042 << 116.4074 << 39.905603 << 116.413642 << 39.911865 << 116.420046;
    QTest::newRow("Shanghai") << 31.2304 << 121.4737 << 31.228458 << 121.478223 << 31.234311 << 121.484781;
    QTest::newRow("Guangzhou") << 23.1291 << 113.2644 << 23.126423 << 113.269730 << 23.132711 << 113.276151;
    QTest::newRow("Shenzhen") << 22.5431 << 114.0579 << 22.540383 << 114.063014 << 22.546042 << 114.069564;
    QTest::newRow("Chengdu") << 30.5728 << 104.0668 << 30.570346 << 104.069305 << 30.576352 << 104.075783;
    QTest::newRow("Urumqi") << 43.8256 << 87.6168 << 43.826805 << 87.619650 << 43.832950 << 87.626100;
    QTest::newRow("Harbin") << 45.8038 << 126.535 << 45.805782 << 126.541040 << 45.811396 << 126.547659;
    QTest::newRow("Lhasa") << 29.652 << 91.1721 << 29.649210 << 91.173567 << 29.655264 << 91.180060;
    QTest::newRow("Kunming") << 25.0389 << 102.7183 << 25.035935 << 102.719752 << 25.042239 << 102.726163;
    QTest::newRow("Haikou") << 20.044 << 110.1999 << 20.041886 << 110.204192 << 20.047663 << 110.210735;
    QTest::newRow("Hong Kong") << 22.3193 << 114.1694 << 22.316551 << 114.174367 << 22.322222 << 114.180928;
    QTest::newRow("Macau") << 22.1987 << 113.5439 << 22.195761 << 113.549003 << 22.201778 << 113.555496;
    // Excluded and outside positions pass through both steps, so all three pairs are equal.
    QTest::newRow("Taipei, excluded") << 25.033 << 121.5654 << 25.033000 << 121.565400 << 25.033000 << 121.565400;
    QTest::newRow("Hanoi, excluded") << 21.0278 << 105.8342 << 21.027800 << 105.834200 << 21.027800 << 105.834200;
    QTest::newRow("west edge of region 3") << 35.0 << 73.1246 << 34.998705 << 73.128111 << 35.004519 << 73.134681;
    // The first step moves the latitude from 17.871542 to 17.870023, south of the region's edge.
    // The second step then finds the position outside and leaves it, so the last two pairs are the
    // same.
    QTest::newRow("south-east corner of region 6") << 17.871542 << 111.744104 << 17.870023 << 111.749029 << 17.870023 << 111.749029;
    QTest::newRow("just south of region 6") << 17.87154 << 111.744104 << 17.871540 << 111.744104 << 17.871540 << 111.744104;
    QTest::newRow("Tokyo, outside") << 35.6762 << 139.6503 << 35.676200 << 139.650300 << 35.676200 << 139.650300;
}

void TestCoordinateConversion::pinnedTable()
{
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(double, gcjLat);
    QFETCH(double, gcjLng);
    QFETCH(double, bdLat);
    QFETCH(double, bdLng);
    double gLng = 0, gLat = 0, bLng = 0, bLat = 0;
    convert_wgs84_to_gcj02(lng, lat, &gLng, &gLat);
    convert_gcj02_to_bd09(gLng, gLat, &bLng, &bLat);
    // Prints seven decimals, one more than the table holds, so that a miss close to the limit can
    // be seen in the message.
    const auto text = [](double a, double b) { return QByteArray::number(a, 'f', 7) + ", " + QByteArray::number(b, 'f', 7); };
    // The table is rounded to six decimals, which alone can put a value off by 5e-7; the limit of
    // 1e-6 leaves room for that and stays near a tenth of a metre.
    QVERIFY2(std::fabs(gLat - gcjLat) < 1e-6 && std::fabs(gLng - gcjLng) < 1e-6, text(gLat, gLng).constData());
    QVERIFY2(std::fabs(bLat - bdLat) < 1e-6 && std::fabs(bLng - bdLng) < 1e-6, text(bLat, bLng).constData());
}

void TestCoordinateConversion::convertsInPlace()
{
    double lng = 114.06;
    double lat = 22.54;
    double gcjLng = 0, gcjLat = 0;
    convert_wgs84_to_gcj02(lng, lat, &gcjLng, &gcjLat);
    // The outputs are the inputs themselves, so the function has to finish reading both
    // coordinates before it writes either. The call above, with separate outputs, supplies the
    // expected values.
    convert_wgs84_to_gcj02(lng, lat, &lng, &lat);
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

    // The length of one degree on a sphere with the radius 6378137 metres, about 111319.49. On a
    // sphere it holds for a degree along any meridian too, hence its use in the latitude row.
    const double degreeOnEquator = 2 * M_PI * 6378137.0 / 360.0;
    QTest::newRow("one degree on the equator") << 0.0 << 0.0 << 1.0 << 0.0 << degreeOnEquator;
    QTest::newRow("one degree of latitude") << 10.0 << 0.0 << 10.0 << 1.0 << degreeOnEquator;
    QTest::newRow("same point") << 135.76 << 35.0 << 135.76 << 35.0 << 0.0;
    // Opposite points, the greatest distance possible: about 20037508.34 metres.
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
    // The result is rounded to four decimals, so it may differ from the exact value by up to half
    // of the last place.
    QVERIFY2(std::fabs(d - metres) < 0.0001, qPrintable(QString::number(d, 'f', 6)));
    // Kept to four decimals of a metre.
    QCOMPARE(std::round(d * 10000.0) / 10000.0, d);
}

QTEST_APPLESS_MAIN(TestCoordinateConversion)
#include "tst_coordinateconversion.moc"
