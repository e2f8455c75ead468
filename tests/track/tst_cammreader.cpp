/*
 * Feeds hand-built binary packets to appendCammSample and compares both its return value and the
 * text lines it appends. Small helpers lay out packets of types 5 and 6, and each data row joins
 * them into one sample with a creation time for the clock.
 */
#include <QTest>
#include <QtEndian>

#include "track/cammreader.h"

namespace {

// The argument's type sets the field width: 12.5f gives four bytes, 40.0 eight. The 16-bit fields
// therefore name their type.
template <typename T>
QByteArray le(T value)
{
    char b[sizeof(T)];
    qToLittleEndian(value, b);
    return QByteArray(b, sizeof b);
}

// 2024-04-12 01:15:03 UTC.
const qint64 unixTime = 1712884503;
// Moves the Unix time to the GPS epoch of 1980, giving 1396919703, with no leap seconds added.
const double gpsTime = double(unixTime - 315964800);

// A packet of 60 bytes, four of them header. The default latitude is 35 degrees and half a minute,
// hence 3500.500000 in the expected line.
QByteArray type6(double seconds, quint32 fix = 3, double lat = 35.0083333333, double lng = 135.7541666667,
                 float east = 3.0f, float north = 4.0f)
{
    return le<quint16>(0) + le<quint16>(6) + le(seconds) + le(fix) + le(lat) + le(lng) + le(12.5f) + le(3.0f)
        + le(5.0f) + le(east) + le(north) + le(0.0f) + le(0.5f);
}

// Carries a position and altitude but no time or speed.
QByteArray type5(double lat, double lng)
{
    return le<quint16>(0) + le<quint16>(5) + le(lat) + le(lng) + le(40.0);
}

// 5 m/s is 9.72 knots; east 3, north 4 is a course of 36.87 degrees.
const QByteArray line = "A20240412011503,3500.500000,N,13545.250000,E,9.72,36.87,0,0,0\n";

} // namespace

class TestCammReader : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
};

void TestCammReader::samples_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("creation");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("lines");

    QTest::newRow("type 6, GPS epoch") << type6(gpsTime) << unixTime << true << line;
    QTest::newRow("type 6 in Unix seconds near the creation") << type6(double(unixTime)) << unixTime << true << line;
    QTest::newRow("without a creation time the seconds are Unix ones")
        << type6(double(unixTime)) << qint64(0) << true << line;
    // Only the status letter changes; position, speed and course are still written.
    QTest::newRow("no fix is void") << type6(gpsTime, 0) << unixTime << true << QByteArray(line).replace(0, 1, "V");
    // Signs become S and W, and the course wraps into 0 to 360: -36.87 becomes 323.13.
    QTest::newRow("west, south, heading west")
        << type6(gpsTime, 3, -35.0083333333, -135.7541666667, -3.0f, 4.0f) << unixTime << true
        << QByteArray("A20240412011503,3500.500000,S,13545.250000,W,9.72,323.13,0,0,0\n");
    QTest::newRow("type 5 takes the time of the type 6 before it")
        << type6(gpsTime) + type5(35.0083333333, 135.7541666667) << unixTime << true
        << line + "A20240412011503,3500.500000,N,13545.250000,E,0.00,0.00,0,0,0\n";
    QTest::newRow("type 5 before any time gives nothing") << type5(35, 135) << unixTime << true << QByteArray();
    QTest::newRow("other types are stepped over")
        << le<quint16>(0) + le<quint16>(2) + QByteArray(12, '\0') + type6(gpsTime) << unixTime << true << line;
    // The length of an unknown type cannot be known, so the valid packet behind it is not reached.
    // The line already written stays.
    QTest::newRow("unknown type ends the sample") << type6(gpsTime) + le<quint16>(0) + le<quint16>(9) + type6(gpsTime)
                                                  << unixTime << false << line;
    QTest::newRow("packet cut short") << type6(gpsTime) + type6(gpsTime).left(40) << unixTime << false << line;
    // The packet counts as read whole although it gives no line.
    QTest::newRow("time that is no number") << type6(qQNaN()) << unixTime << true << QByteArray();
    QTest::newRow("latitude beyond 90 degrees is void")
        << type6(gpsTime, 3, 95.0) << unixTime << true
        << QByteArray("V20240412011503,0.000000,N,0.000000,E,9.72,36.87,0,0,0\n");
}

void TestCammReader::samples()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, creation);
    QFETCH(bool, whole);
    QFETCH(QByteArray, lines);
    // A fresh clock for each row, since it carries the time from one packet to the next.
    CammClock clock;
    clock.creation = creation;
    std::string out;
    QCOMPARE(appendCammSample(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()), &clock,
                              &out),
             whole);
    QCOMPARE(QByteArray::fromStdString(out), lines);
}

QTEST_APPLESS_MAIN(TestCammReader)
#include "tst_cammreader.moc"
