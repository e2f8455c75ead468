/*
 * Builds GPMF samples byte by byte and checks the lines and the return value that appendGpmfSample
 * gives for them. The builders stack up: be16 and be32 make big-endian words, key puts a header
 * before them, nest wraps keys in a container, and sample sets a stream inside a device. A row of
 * samples_data holds the bytes, whether they should read whole and the expected text. The samples
 * slot compares the text for failing rows too, so partial output is pinned down as well.
 */
#include <QTest>
#include <QtEndian>

#include "track/gpmfreader.h"

namespace {

QByteArray be16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    return QByteArray(b, 2);
}

// Narrowing through qint32 keeps the two's complement bits of a negative value, so -350083333 for
// a southern latitude is stored as a signed 32-bit word.
QByteArray be32(qint64 v)
{
    char b[4];
    qToBigEndian(quint32(qint32(v)), b);
    return QByteArray(b, 4);
}

// The 8-byte header holds four letters, the type, the value size and the repeat. Zeros then pad
// the whole key to a multiple of 4: the 6 data bytes of ACCL make 14, stored as 16. The repeat is
// written as given, so a row can claim more data than follows.
QByteArray key(const char *fourcc, char type, int size, int repeat, const QByteArray &data)
{
    const QByteArray k = QByteArray(fourcc, 4) + type + char(size) + be16(quint16(repeat)) + data;
    return k.leftJustified((k.size() + 3) / 4 * 4, '\0');
}

// Type 0 marks a container. Its length is counted in units of 4 bytes, which divides without a
// remainder because key pads what it returns.
QByteArray nest(const char *fourcc, const QByteArray &inner)
{
    return key(fourcc, '\0', 4, inner.size() / 4, inner);
}

QByteArray gps5(qint64 lat, qint64 lng, qint64 speed)
{
    return be32(lat) + be32(lng) + be32(0) + be32(speed) + be32(0);
}

const QByteArray scal5 = key("SCAL", 'l', 4, 5, be32(10000000) + be32(10000000) + be32(1000) + be32(1000) + be32(100));
const QByteArray gpsu = key("GPSU", 'U', 16, 1, "240412011503.250");
const QByteArray fix3 = key("GPSF", 'L', 4, 1, be32(3));
// 35.0083333 N, 135.7541667 E at 5.4 m/s (10.50 knots).
const QByteArray kyoto = gps5(350083333, 1357541667, 5400);
const QByteArray line = "A20240412011503,3500.499998,N,13545.250002,E,10.50,0.00,0,0,0\n";

QByteArray sample(const QByteArray &stream)
{
    return nest("DEVC", key("DVID", 'L', 4, 1, be32(1)) + nest("STRM", stream));
}

} // namespace

class TestGpmfReader : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
};

void TestGpmfReader::samples_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("lines");

    QTest::newRow("gps5 with its time and fix") << sample(fix3 + gpsu + scal5 + key("GPS5", 'l', 20, 1, kyoto)) << true
                                                << line;
    QTest::newRow("two gps5 entries take the sample's second")
        << sample(fix3 + gpsu + scal5 + key("GPS5", 'l', 20, 2, kyoto + kyoto)) << true << line + line;
    QTest::newRow("no fix is void")
        << sample(key("GPSF", 'L', 4, 1, be32(0)) + gpsu + scal5 + key("GPS5", 'l', 20, 1, kyoto)) << true
        << QByteArray(line).replace(0, 1, "V");
    QTest::newRow("south and west")
        << sample(fix3 + gpsu + scal5 + key("GPS5", 'l', 20, 1, gps5(-350083333, -1357541667, 5400))) << true
        << QByteArray(line).replace(",N,", ",S,").replace(",E,", ",W,");
    QTest::newRow("without GPSU no fix has a time")
        << sample(fix3 + scal5 + key("GPS5", 'l', 20, 1, kyoto)) << true << QByteArray();
    QTest::newRow("GPSU that is no time") << sample(fix3 + key("GPSU", 'U', 16, 1, "24041x011503.250") + scal5
                                                    + key("GPS5", 'l', 20, 1, kyoto))
                                          << true << QByteArray();
    // The raw 350083333 then stands as degrees, far out of range, so the line is void with zero
    // coordinates; its speed reads 0 too.
    QTest::newRow("a scale of 0 leaves the value unscaled, which is no position")
        << sample(fix3 + gpsu + key("SCAL", 'l', 4, 1, be32(0)) + key("GPS5", 'l', 20, 1, kyoto)) << true
        << QByteArray("V20240412011503,0.000000,N,0.000000,E,0.00,0.00,0,0,0\n");
    // 2024-04-12 is day 8868 since 2000; 01:15:03.25 is 4503.25 s.
    const QByteArray gps9 = be32(350083333) + be32(1357541667) + be32(0) + be32(5400) + be32(0) + be32(8868)
        + be32(4503250) + be16(150) + be16(3);
    const QByteArray scal9 = key("SCAL", 'l', 4, 9, be32(10000000) + be32(10000000) + be32(1000) + be32(1000)
                                                    + be32(100) + be32(1) + be32(1000) + be32(100) + be32(1));
    QTest::newRow("gps9 carries its own time and fix") << sample(scal9 + key("GPS9", '?', 32, 1, gps9)) << true
                                                       << line;
    // The fix is the last 16-bit word of the 32 bytes, so this replaces it and leaves position and
    // time alone.
    QTest::newRow("gps9 without a fix")
        << sample(scal9 + key("GPS9", '?', 32, 1, gps9.left(30) + be16(0))) << true
        << QByteArray(line).replace(0, 1, "V");
    const QByteArray accl = key("SCAL", 's', 2, 1, be16(100)) + key("ACCL", 's', 6, 1, be16(490) + be16(quint16(-981)) + be16(981));
    // 490 scaled by 100 is 4.9 m/s², and 4.9 / 9.80665 × 256 rounds to 128. The accelerometer
    // stream comes after the GPS stream, yet its values must appear in the line.
    QTest::newRow("accelerometer of another stream gives the G")
        << nest("DEVC", nest("STRM", fix3 + gpsu + scal5 + key("GPS5", 'l', 20, 1, kyoto)) + nest("STRM", accl))
        << true << QByteArray(line).replace(",0,0,0", ",128,-256,256");
    // The added header claims 65535 × 4 bytes and none follow. The result is false, but the line
    // already gained stays.
    QTest::newRow("key overrunning its container gives what came before")
        << sample(fix3 + gpsu + scal5 + key("GPS5", 'l', 20, 1, kyoto)) + QByteArray("DEVC\0\4\xff\xff", 8) << false
        << line;
    // Here the GPS5 key itself claims 1000 × 20 bytes with only 20 present, so not even its first
    // entry gives a line.
    QTest::newRow("repeat beyond the sample") << sample(fix3 + gpsu + scal5 + key("GPS5", 'l', 20, 1000, kyoto))
                                              << false << QByteArray();
    QTest::newRow("nesting too deep")
        << nest("DEVC", nest("DEVC", nest("DEVC", nest("DEVC", nest("DEVC", nest("DEVC", nest("STRM", fix3)))))))
        << false << QByteArray();
    QTest::newRow("null key ends the sample") << sample(fix3 + gpsu + scal5 + key("GPS5", 'l', 20, 1, kyoto))
                                                     + QByteArray(8, '\0') + QByteArray("junk") << true << line;
    QTest::newRow("empty") << QByteArray() << true << QByteArray();
}

void TestGpmfReader::samples()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QFETCH(QByteArray, lines);
    std::string out;
    QCOMPARE(appendGpmfSample(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()), &out),
             whole);
    QCOMPARE(QByteArray::fromStdString(out), lines);
}

QTEST_APPLESS_MAIN(TestGpmfReader)
#include "tst_gpmfreader.moc"
