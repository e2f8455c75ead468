// The timed NMEA log with its accelerometer readings: the decoder on its
// bytes, and the "free" box that carries the pair inside a recording.

#include <QTemporaryDir>
#include <QTest>

#include "track/gpsextraction.h"
#include "track/timednmealog.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

// The sentence agrees with the stamp put before it in the rows: 1673771445000 ms is 2023-01-15
// 08:30:45 UTC.
const QByteArray rmc = "$GPRMC,083045.000,A,3541.2500,N,13945.5000,E,12.25,90.00,150123,,,A*66";
// Stops before the three G values, so that each row can append the ones it expects.
const QByteArray line = "A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,";
const QByteArray laterRmc = "$GPRMC,083046.000,V,,,,,0.00,0.00,150123,,,N*40";
// The void sentence has empty position fields: they read as 0 with the hemispheres N and E.
const QByteArray laterLine = "V20230115083046,0.000000,N,0.000000,E,0.00,0.00,";

QByteArray be16(qint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 2);
}

// A reading is 10 bytes, big-endian: the time in ms, then three signed axes in tenths of m/s².
QByteArray reading(quint32 ms, qint16 x, qint16 y, qint16 z)
{
    return be32(ms) + be16(x) + be16(y) + be16(z);
}

// The end mark has the size of a reading, with a time of all ones.
const QByteArray endOfReadings = be32(0xffffffff) + QByteArray(6, '\0');

} // namespace

class TestTimedNmeaLog : public QObject
{
    Q_OBJECT

private slots:
    void decoder_data();
    void decoder();
    void freeBoxes_data();
    void freeBoxes();
    void fixtureRecording();

private:
    QTemporaryDir m_dir;
};

void TestTimedNmeaLog::decoder_data()
{
    QTest::addColumn<QByteArray>("gps");
    QTest::addColumn<QByteArray>("accel");
    QTest::addColumn<QByteArray>("lines");

    // The stamps are 1000 ms apart and readings count from the first one, so a reading at 1000
    // belongs to the second line.
    const QByteArray two = "[1673771445000]" + rmc + "\r\n[1673771446000]" + laterRmc + "\r\n";
    QTest::newRow("no readings: no G") << two << QByteArray() << line + "0,0,0\n" + laterLine + "0,0,0\n";
    // 98 tenths of m/s² is 255.8 counts of 1/256 g.
    QTest::newRow("each line takes the last reading at or before it")
        << two << reading(0, 98, -33, 980) + reading(600, 49, 10, -1) + reading(1000, 0, 0, 98) + endOfReadings
        << line + "256,-86,2558\n" + laterLine + "0,0,256\n";
    // 49, 10 and -1 tenths are 127.9, 26.1 and -2.6 counts; the expected 128, 26 and -3 show
    // rounding to the nearest count, not truncation.
    QTest::newRow("readings starting late: the first serves earlier lines")
        << two << reading(700, 49, 10, -1) << line + "128,26,-3\n" + laterLine + "128,26,-3\n";
    // Were the reading after the mark used, the second line would end in 0,0,256.
    QTest::newRow("readings after the end mark are not read")
        << two << reading(0, 98, 0, 0) + endOfReadings + reading(1000, 0, 0, 98)
        << line + "256,0,0\n" + laterLine + "256,0,0\n";
    // left(9) drops the last byte of the second reading, so the second line falls back to the one
    // at 0.
    QTest::newRow("a reading cut short is not read")
        << two << reading(0, 98, 0, 0) + reading(1000, 0, 0, 98).left(9) << line + "256,0,0\n" + laterLine + "256,0,0\n";
    // ±32767 tenths of m/s² are 334 g, beyond any the cache holds.
    QTest::newRow("axes at their extremes read 0")
        << two << reading(0, -32768, 32767, 98) << line + "0,0,256\n" + laterLine + "0,0,256\n";
    // The RMC line has no stamp and is still read; the stamped GGA and GSA sentences and the NUL
    // bytes give no lines.
    QTest::newRow("other sentences, lines without a stamp, NUL padding")
        << "[1673771445000]$GPGGA,083045.000,3541.2500,N,13945.5000,E,1,08,0.9,45.0,M,0.0,M,,*5D\n" + rmc
               + "\n[1673771446000]$GPGSA,A,3,,,,*00\n" + QByteArray(8, '\0')
        << QByteArray() << line + "0,0,0\n";
    // The time field 0830 lacks its seconds. The second sentence is still read, although no line
    // break ends it.
    QTest::newRow("a malformed RMC is skipped")
        << "[1673771445000]$GPRMC,0830,A,3541.2500,N,13945.5000,E,12.25,90.00,150123,,,A*00\n[1673771446000]"
               + laterRmc
        << reading(0, 98, 0, 0) << laterLine + "256,0,0\n";
    // The second line then holds the first stamp, which becomes time 0: it takes the reading at 0,
    // not the one at 1000 that would give 0,0,256.
    QTest::newRow("a stamp without its bracket is no stamp")
        << "[1673771445000" + rmc + "\n[1673771446000]" + laterRmc << reading(0, 98, 0, 0) + reading(1000, 0, 0, 98)
        << line + "256,0,0\n" + laterLine + "256,0,0\n";
    // Readings alone make no lines: each line comes from a sentence.
    QTest::newRow("empty log") << QByteArray() << reading(0, 98, 0, 0) << QByteArray();
}

void TestTimedNmeaLog::decoder()
{
    QFETCH(QByteArray, gps);
    QFETCH(QByteArray, accel);
    QFETCH(QByteArray, lines);
    std::string out;
    // Sizes are passed because both buffers may hold NUL bytes, in the padding and in the binary
    // readings, so neither can be measured as a C string.
    appendTimedNmeaLog(gps.constData(), size_t(gps.size()), reinterpret_cast<const unsigned char *>(accel.constData()),
                       size_t(accel.size()), &out);
    QCOMPARE(QByteArray::fromStdString(out), lines);
}

void TestTimedNmeaLog::freeBoxes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("damaged");

    const QByteArray ftyp = box("ftyp", "mp42" + be32(0));
    // The moov has no track and the mdat is all zeros, so lines can come from nowhere but a free
    // box.
    const QByteArray tail = box("mdat", QByteArray(16, '\0')) + box("moov", box("mvhd", QByteArray(100, '\0')));
    const QByteArray gps = box("gps ", "[1673771445000]" + rmc + "\r\n");
    const QByteArray accel = box("3gf ", reading(0, 98, 0, 0) + endOfReadings);
    const QByteArray family = "free box NMEA";
    const QByteArray read = line + "256,0,0\n";
    QTest::newRow("gps and 3gf") << ftyp + box("free", box("sttm", QByteArray(8, '\0')) + gps + accel) + tail
                                 << family << read << false;
    QTest::newRow("3gf before gps, free after moov") << ftyp + tail + box("free", accel + gps) << family << read
                                                     << false;
    // The first free box holds no boxes at all, just zeros; the search must go on to the second.
    QTest::newRow("padding free box first") << ftyp + box("free", QByteArray(64, '\0')) + box("free", gps + accel)
                                                   + tail
                                            << family << read << false;
    QTest::newRow("gps without 3gf") << ftyp + box("free", gps) + tail << family << line + "0,0,0\n" << false;
    // The child claims more than its parent holds: the next box is no log.
    QTest::newRow("gps child larger than its free box")
        << ftyp + box("free", be32(4000) + "gps " + "[1673771445000]" + rmc + "\r\n") + tail << family
        << line + "0,0,0\n" << false;
    // The header claims 4000 bytes but the file ends after the log. The lines are still returned,
    // together with an error.
    QTest::newRow("free box larger than the file")
        << ftyp + tail + be32(4000) + "free" + gps << family << line + "0,0,0\n" << true;
    // The first child decides whether a free box belongs to the family: after "abcd" even a good
    // "gps " box is not read.
    QTest::newRow("free box of other boxes is not read")
        << ftyp + box("free", box("abcd", QByteArray(4, '\0')) + gps) + tail << QByteArray() << QByteArray() << true;
    QTest::newRow("free box of the family without gps is not read")
        << ftyp + box("free", box("sttm", QByteArray(8, '\0')) + accel) + tail << QByteArray() << QByteArray()
        << true;
}

void TestTimedNmeaLog::freeBoxes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, lines);
    QFETCH(bool, damaged);
    const QString video = m_dir.filePath("free.mp4");
    writeFile(video, file);
    const GpsReadResult result = readGpsLog(QFile::encodeName(video).constData());
    QCOMPARE(QByteArray::fromStdString(result.format), format);
    QCOMPARE(QByteArray::fromStdString(result.lines), lines);
    // An error does not exclude lines, so it is checked on its own: the oversized free box expects
    // both.
    QCOMPARE(!result.error.empty(), damaged);
}

// The fixture's two records of one second are 100 ms apart, each with its
// own reading (G through tenths of m/s²: 12 counts come back as 13).
void TestTimedNmeaLog::fixtureRecording()
{
    // 256 counts are 98 tenths of m/s² and -512 are -196, which round back to 256 and -512. Had
    // the second line taken the first reading, it would end in 13,-34,256.
    FixtureRecord second = record('V', 0.0f, 0.0f);
    second.gx = 256;
    second.gy = 0;
    second.gz = -512;
    FixtureOptions options;
    options.layout = FixtureLayout::FreeBox;
    const QString path = makeRecording(m_dir.filePath("fixture.mp4"), {record('A', 3541.25f, 13945.5f, 12.25f), second},
                                       options);
    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    QCOMPARE(QByteArray::fromStdString(result.format), QByteArray("free box NMEA"));
    QCOMPARE(int(result.status), int(TrackStatus::Read));
    QCOMPARE(QByteArray::fromStdString(result.lines),
             line + "13,-34,256\n" + "V20230115083045,0.000000,N,0.000000,E,0.00,90.00,256,0,-512\n");
}

QTEST_GUILESS_MAIN(TestTimedNmeaLog)
#include "tst_timednmealog.moc"
