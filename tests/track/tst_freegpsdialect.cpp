/*
 * Feeds hand-built freeGPS blocks to appendFreeGpsDialect and refineWithDoubles. The helpers build
 * two shapes, one with an NMEA sentence and one with binary records starting with $S. Each row of
 * the first test checks two results apart from each other: whether the block was taken as a
 * dialect, and which lines were added. A block can be recognised and still give no line. The
 * second test checks when a record's coordinates are replaced by the doubles in the block.
 */
#include <QTest>
#include <QtEndian>

#include "track/freegpsdialect.h"

Q_DECLARE_METATYPE(std::string)

namespace {

const QByteArray fixLine = "A20240412011503,3500.500000,N,13545.250000,E,10.50,45.00,12,-34,256\n";

// A block in the NMEA text dialect: clock digits at 52, G counts at 68, text at 80.
QByteArray nmeaBlock(const QByteArray &text, const QByteArray &clock = "20240412011503")
{
    // 4 + 8 + 40 bytes put the clock at 52. Its 14 digits end at 66, the padding reaches 68, and
    // three 4-byte counts end at 80. A clock of another length up to 16 leaves the later offsets
    // unchanged.
    QByteArray block = QByteArray(4, '\0') + "freeGPS " + QByteArray(40, '\0') + clock;
    block = block.leftJustified(68, '\0');
    for (qint32 g : {12, -34, 256}) {
        char word[4];
        qToLittleEndian(g, word);
        block += QByteArray(word, 4);
    }
    return block + text;
}

QByteArray sRecord(quint16 year, quint8 month, double lat, double lng, qint16 heading = 4500)
{
    // Bytes not set below stay zero. Numbers are big-endian: speed in hundredths of a metre per
    // second, heading in hundredths of a degree, and coordinates in units of 1e-7 degrees. The 35
    // at byte 12 comes out as second 03.
    char p[32] = {'$', 'S'};
    qToBigEndian(quint16(540), p + 2);
    qToBigEndian(heading, p + 4);
    qToBigEndian(year, p + 6);
    p[8] = char(month);
    p[9] = 12;
    p[10] = 1;
    p[11] = 15;
    qToBigEndian(quint16(35), p + 12);
    qToBigEndian(qint32(qRound(lat * 1e7)), p + 15);
    qToBigEndian(qint32(qRound(lng * 1e7)), p + 19);
    return QByteArray(p, sizeof p);
}

QByteArray sBlock(const QByteArray &records)
{
    // The records start at 0x30, one after another, 32 bytes each.
    return (QByteArray(4, '\0') + "freeGPS ").leftJustified(0x30, '\0') + records;
}

const char *rmc = "$GPRMC,011503.000,A,3500.5000,N,13545.2500,E,10.50,45.00,120424,,,A*6C\r\n";

} // namespace

class TestFreeGpsDialect : public QObject
{
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void doubles_data();
    void doubles();
};

void TestFreeGpsDialect::blocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("dialect");
    QTest::addColumn<QByteArray>("lines");

    QTest::newRow("nmea: rmc after the G counts") << nmeaBlock(rmc) << true << fixLine;
    QTest::newRow("nmea: other talker, no dollar, no checksum")
        << nmeaBlock("GNRMC,011503,A,3500.5,N,13545.25,E,10.5,45,120424") << true << fixLine;
    QTest::newRow("nmea: a GGA before the RMC is passed over")
        << nmeaBlock(QByteArray("$GPGGA,011503,3500.5,N,13545.25,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n") + rmc) << true
        << fixLine;
    // A void sentence still gives a line: the position is zero with N and E, while the G counts
    // come from the block's own words.
    QTest::newRow("nmea: void fix with empty fields")
        << nmeaBlock("$GPRMC,011503.000,V,,,,,0.00,0.00,120424,,,N*45\r\n") << true
        << QByteArray("V20240412011503,0.000000,N,0.000000,E,0.00,0.00,12,-34,256\n");
    // An unknown status letter counts as void, but the position stays in the line.
    QTest::newRow("nmea: status letter neither A nor V")
        << nmeaBlock(QByteArray(rmc).replace(",A,", ",X,")) << true << QByteArray(fixLine).replace(0, 1, "V");
    QTest::newRow("nmea: a line break ends the sentence")
        << nmeaBlock(QByteArray(rmc).replace(",A,", ",\n,")) << true << QByteArray();
    // Without a hemisphere the position has no sign, so the line is void with a zero position;
    // speed and course are kept.
    QTest::newRow("nmea: hemisphere letter missing")
        << nmeaBlock(QByteArray(rmc).replace(",N,", ",,")) << true
        << QByteArray("V20240412011503,0.000000,N,0.000000,E,10.50,45.00,12,-34,256\n");
    // Four digits are no full date, and a sentence without one gives no line.
    QTest::newRow("nmea: date cut off by the block end")
        << nmeaBlock("$GPRMC,011503.000,A,3500.5000,N,13545.2500,E,10.50,45.00,1204") << true << QByteArray();
    QTest::newRow("nmea: malformed number") << nmeaBlock(QByteArray(rmc).replace("3500.5000", "35x0.5")) << true
                                            << QByteArray();
    // The clock digits alone make it this dialect, so the answer is true even with nothing to
    // read.
    QTest::newRow("nmea: no sentence at all") << nmeaBlock(QByteArray(64, ' ')) << true << QByteArray();
    QTest::newRow("nmea: clock not all digits") << nmeaBlock(rmc, "2024041201150x") << false << QByteArray();
    // 60 bytes leave only 8 of the 14 clock digits.
    QTest::newRow("nmea: block ends in the clock") << nmeaBlock(rmc).left(60) << false << QByteArray();

    // 5.40 m/s is 10.497 knots; 35.0083333 degrees is 3500.499998 minutes.
    const QByteArray sLine = "A20240412011503,3500.499998,N,13545.250002,E,10.50,45.00,0,0,0\n";
    QTest::newRow("s: one record") << sBlock(sRecord(2024, 4, 35.008333333, 135.754166667)) << true << sLine;
    // The second record's heading of -9000 is -90 degrees, written as 270.00, and its negative
    // coordinates become S and W. Month 13 marks the end of the records.
    QTest::newRow("s: records up to one with month 13")
        << sBlock(sRecord(2024, 4, 35.008333333, 135.754166667) + sRecord(2024, 4, -35.008333333, -135.754166667, -9000)
                  + sRecord(2024, 13, 1, 1))
        << true
        << sLine + "A20240412011503,3500.499998,S,13545.250002,W,10.50,270.00,0,0,0\n";
    QTest::newRow("s: year before 2000 gives none") << sBlock(sRecord(1999, 4, 35, 135)) << true << QByteArray();
    // One byte short of a full 32-byte record, so the block is not recognised at all.
    QTest::newRow("s: record cut by the block end")
        << sBlock(sRecord(2024, 4, 35, 135)).left(0x30 + 31) << false << QByteArray();
    // One zero coordinate is enough to make the fix void, and both are then written as zero.
    QTest::newRow("s: zero position is void")
        << sBlock(sRecord(2024, 4, 0, 135)) << true
        << QByteArray("V20240412011503,0.000000,N,0.000000,E,10.50,45.00,0,0,0\n");
    QTest::newRow("common old form is no dialect")
        << (QByteArray(4, '\0') + "freeGPS ").leftJustified(0x48, '\0') + "ANE" + QByteArray(64, '\0') << false
        << QByteArray();
}

void TestFreeGpsDialect::blocks()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, dialect);
    QFETCH(QByteArray, lines);
    std::string out;
    QCOMPARE(appendFreeGpsDialect(reinterpret_cast<const unsigned char *>(block.constData()), size_t(block.size()), &out),
             dialect);
    QCOMPARE(QByteArray::fromStdString(out), lines);
}

// The floats in the record are 3541.25 and 13945.5. The doubles replace them only when they lie
// within about 0.001.
void TestFreeGpsDialect::doubles_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("expectedLat");

    QTest::newRow("close to both floats") << 3541.2504 << 13945.4996 << 0x88 << 3541.2504;
    QTest::newRow("just under 0.001 away") << 3541.2509 << 13945.5 << 0x88 << 3541.2509;
    QTest::newRow("0.0011 away keeps the floats") << 3541.2511 << 13945.5 << 0x88 << 3541.25;
    QTest::newRow("longitude far keeps both floats") << 3541.25 << 13946.5 << 0x88 << 3541.25;
    // The second double fills 0x80 to 0x87, so 0x88 bytes are needed. The first is complete here
    // and still not used: both are taken or neither.
    QTest::newRow("block too short for the second double") << 3541.2504 << 13945.4996 << 0x87 << 3541.25;
    // Comparisons with NaN are false, so a test written as "too far away" would let it through.
    QTest::newRow("not a number") << qQNaN() << 13945.5 << 0x88 << 3541.25;
}

void TestFreeGpsDialect::doubles()
{
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(int, size);
    QFETCH(double, expectedLat);
    // The buffer keeps its full length in every row; only the size passed on is shorter.
    QByteArray block(0x88, '\0');
    qToLittleEndian(lat, block.data() + 0x70);
    qToLittleEndian(lng, block.data() + 0x80);
    GpsRecord record;
    record.lat = 3541.25;
    record.lng = 13945.5;
    refineWithDoubles(reinterpret_cast<const unsigned char *>(block.constData()), size_t(size), &record);
    // QCOMPARE lets doubles differ by about one part in 10^12, far less than the 0.0004 that
    // separates the float from the double.
    QCOMPARE(record.lat, expectedLat);
}

QTEST_APPLESS_MAIN(TestFreeGpsDialect)
#include "tst_freegpsdialect.moc"
