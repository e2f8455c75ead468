/*
 * Checks the GPS reading of video files from the bytes on disk to the text of the track cache.
 * Recordings come either from the fixture generator or from boxes put together by hand here, and
 * are written to one temporary folder, where rows reuse the same file names. The test slots then
 * call readGpsLog for the lines, format, status and error, or extractGpsTrack for the cache file,
 * and compare with the table of the matching _data slot. The extraction tests first fill the cache
 * with a stale text, which must survive when no GPS layout is found and must be replaced when one
 * is, even by nothing.
 */
#include <climits>
#include <limits>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

// QTest keeps table cells by their meta type, so addColumn and QFETCH need these two types
// declared before the tests use them.
Q_DECLARE_METATYPE(FixtureOptions)
Q_DECLARE_METATYPE(QVector<FixtureRecord>)

namespace {

// Put into the cache file before an extraction. It tells a cache that was left alone from one that
// was rewritten as empty, which an absent file could not show.
const QByteArray stale = "stale track of another recording\n";
// The cache line that sample() gives when its values are read unchanged. Positions are degrees and
// minutes run together, so 3541.25 is 35° 41.25'. The letter A occurs once in it, which lets rows
// turn it into a void line with replace('A', 'V').
const QByteArray lineA = "A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,12,-34,256\n";

// The default coordinates and the speed 12.25 are exact in binary floating point, so the expected
// text shows no rounding tail such as the .990234 that 8959.99f prints.
FixtureRecord sample(char status = 'A', float lat = 3541.25f, float lng = 13945.5f, int year = 23,
                     int month = 1)
{
    return record(status, lat, lng, 12.25f, year, month);
}

FixtureOptions mp4(RecordForm form = RecordForm::New)
{
    FixtureOptions options;
    options.form = form;
    return options;
}

FixtureOptions mov()
{
    FixtureOptions options;
    options.layout = FixtureLayout::Mov;
    return options;
}

// ftyp, then mdat holding one new-form GPS chunk at offset 24, then moov.
QByteArray handMadeMp4(const QByteArray &moovContents)
{
    // The ftyp box takes 16 bytes and the mdat header 8, which puts this chunk at 24. The record
    // itself starts 16 bytes into the chunk, after the box header, the GPS letters and four zeros.
    const QByteArray chunk = box("free", "GPS " + QByteArray(4, '\0') + encodeGpsRecord(sample()));
    return box("ftyp", "isom" + be32(0)) + box("mdat", chunk) + box("moov", moovContents);
}

// Writes the count separately from the positions so that a row can claim more entries than the box
// holds. An entry is a file position followed by a size, here 80.
QByteArray gpsIndex(quint32 count, const QVector<quint32> &positions)
{
    QByteArray payload = be32(1) + be32(count);
    for (quint32 position : positions)
        payload += be32(position) + be32(80);
    return box("gps ", payload);
}

// The sound sample description of a QuickTime file, its entry closing with
// the fields the reader takes from the box's end.
QByteArray soundDescription(quint16 channels, quint16 bits, quint16 rate)
{
    // The first 16 bytes stand before the channel count. Of the fields, only 12 bytes are
    // appended: channels at 0, sample bits at 2 and the rate at 8, whose last two bytes stay zero
    // as the fraction of a 16.16 number. Nothing may be added after them, because the reader
    // counts from the end of the box.
    QByteArray entry = QByteArray(6, '\0') + QByteArray("\0\1", 2) + QByteArray(8, '\0');
    char fields[20] = {};
    qToBigEndian(channels, fields);
    qToBigEndian(bits, fields + 2);
    qToBigEndian(rate, fields + 8);
    entry += QByteArray(fields, 12);
    return box("stsd", be32(0) + be32(1) + box("twos", entry));
}

// A QuickTime file whose only track is sound, described by stsd, with one
// chunk listed by stco and a GPS chunk `distance` bytes behind that chunk's
// start. tkhd, when given, opens the track.
QByteArray handMadeMov(const QByteArray &stsd, int distance, quint32 stcoCount,
                       const QByteArray &tkhd = QByteArray())
{
    const QByteArray header = box("ftyp", "qt  " + be32(0));
    // File position of the first byte inside mdat, 16 + 8 = 24. It is known before moov is built
    // because mdat comes first in the file, so the size of moov cannot shift it.
    const int chunkStart = header.size() + 8;
    const QByteArray stco = box("stco", be32(0) + be32(stcoCount) + be32(quint32(chunkStart)));
    const QByteArray moov = box("moov", box("trak", tkhd + box("mdia", box("minf", box("stbl", stsd + stco)))));
    // The record lies 48 bytes into this chunk, 32 bytes later than in handMadeMp4, because the
    // MOV form has a further run of zeros before it.
    const QByteArray gpsChunk = box("free", "GPS " + QByteArray(4, '\0') + QByteArray(32, '\0')
                                                + encodeGpsRecord(sample()));
    const QByteArray mdat = box("mdat", QByteArray(distance, '\0') + gpsChunk);
    return header + mdat + moov;
}

} // namespace

// QTest runs the private slots as tests, feeding each one from the slot of the same name with
// _data added. A new test therefore needs both names to match, or it runs without its table.
class TestGpsExtraction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordings_data();
    void recordings();
    void damagedFiles_data();
    void damagedFiles();
    void detectionByContent_data();
    void detectionByContent();
    void hemisphereAndStatusBytes_data();
    void hemisphereAndStatusBytes();
    void gpsBoxRecords_data();
    void gpsBoxRecords();
    void uuidRecords_data();
    void uuidRecords();
    void subtitleTracks_data();
    void subtitleTracks();
    void unwritableCache();
    void linesAsPrintfWritesThem();

private:
    // Lives as long as the test object and deletes its contents at the end. Files are overwritten
    // from row to row, so a row must write its own input before reading.
    QTemporaryDir m_dir;
};

// A failure here makes QTest skip all the other tests, so an unusable folder or an absent base
// recording shows up once rather than as a failure in each row.
void TestGpsExtraction::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(baseRecording(FixtureLayout::Mp4)));
    QVERIFY(QFile::exists(baseRecording(FixtureLayout::Mov)));
}

void TestGpsExtraction::recordings_data()
{
    QTest::addColumn<FixtureOptions>("options");
    QTest::addColumn<QVector<FixtureRecord>>("records");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<QByteArray>("cache");
    // A text that must occur somewhere in the trace. Rows that leave it empty pass this check with
    // whatever is traced.
    QTest::addColumn<QByteArray>("diagnostic");

    QTest::newRow("mp4 new form, four-digit year")
        << mp4() << QVector<FixtureRecord>{sample('A', 3541.25f, 13945.5f, 2023)} << true << lineA
        << QByteArray("is new gps info\n");
    QTest::newRow("mp4 old form, two-digit year")
        << mp4(RecordForm::Old) << QVector<FixtureRecord>{sample(), sample()} << true << lineA + lineA
        << QByteArray("is old gps info\n");
    // The cache writes 20 and then the year modulo 1000 with at least two digits, so 2007 becomes
    // 7 and both records give 2007.
    QTest::newRow("mp4 years 2007 and 7")
        << mp4() << QVector<FixtureRecord>{sample('A', 3541.25f, 13945.5f, 2007), sample('A', 3541.25f, 13945.5f, 7)}
        << true << QByteArray(lineA).replace("2023", "2007") + QByteArray(lineA).replace("2023", "2007")
        << QByteArray("gps count is 2\n");
    // A latitude of 0 counts as no position. The longitude is zeroed with it, while time, speed,
    // course and G stay as recorded.
    QTest::newRow("mp4 zero latitude turns A into V")
        << mp4() << QVector<FixtureRecord>{sample('A', 0.0f)} << true
        << QByteArray("V20230115083045,0.000000,N,0.000000,E,12.25,90.00,12,-34,256\n") << QByteArray();
    QTest::newRow("mp4 V keeps its coordinates")
        << mp4() << QVector<FixtureRecord>{sample('V')} << true << QByteArray(lineA).replace('A', 'V')
        << QByteArray();
    QTest::newRow("mp4 status neither A nor V gives no line")
        << mp4() << QVector<FixtureRecord>{sample('X'), sample()} << true << lineA << QByteArray();
    FixtureRecord huge = sample();
    // The date fields are written without a range check. The year too appears whole, not as the
    // -648 that INT_MIN % 1000 would give, so the modulo rule must not touch negative years.
    huge.year = huge.month = huge.day = huge.hour = huge.minute = huge.second = INT_MIN;
    // This value is finite, so it is the range check and not a test for infinity that has to turn
    // position, speed and course into 0.
    huge.lat = huge.lng = huge.speedKnot = huge.course = -3e38f;
    huge.gx = INT_MIN;
    QTest::newRow("mp4 record of huge values is void, its values 0")
        << mp4() << QVector<FixtureRecord>{huge, sample()} << true
        << "V20-2147483648-2147483648-2147483648-2147483648-2147483648-2147483648,"
           "0.000000,N,0.000000,E,0.00,0.00,0,-34,256\n" + lineA
        << QByteArray();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 9100 is 91° and 18030 is 180° 30', both just past the limit. One bad coordinate voids both,
    // also in a record that is V already. The last record lies just inside the limits and must
    // stay A, which guards against a check that is too tight.
    QTest::newRow("mp4 non-finite and out-of-range positions are void")
        << mp4()
        << QVector<FixtureRecord>{sample('A', nan), sample('V', 3541.25f, -inf), sample('A', 9100.0f),
                                  sample('A', 3541.25f, 18030.0f), sample('A', 8959.99f, 17959.99f)}
        << true
        << QByteArray("V20230115083045,0.000000,N,0.000000,E,12.25,90.00,12,-34,256\n").repeated(4)
               + "A20230115083045,8959.990234,N,17959.990234,E,12.25,90.00,12,-34,256\n"
        << QByteArray();
    FixtureRecord wild = sample();
    wild.speedKnot = nan;
    wild.course = inf;
    // G is in 1/256 g and limited to 64 g either way: 16385 is one step too far and reads 0, while
    // the -16384 of the next record is the limit itself and is kept. Out-of-range speed, course or
    // G does not void the position.
    wild.gz = 64 * 256 + 1;
    FixtureRecord backwards = sample();
    backwards.speedKnot = -1.0f;
    backwards.course = 361.0f;
    backwards.gx = -64 * 256;
    QTest::newRow("mp4 speed, course and G out of range read 0")
        << mp4() << QVector<FixtureRecord>{wild, backwards} << true
        << QByteArray("A20230115083045,3541.250000,N,13945.500000,E,0.00,0.00,12,-34,0\n"
                      "A20230115083045,3541.250000,N,13945.500000,E,0.00,0.00,-16384,-34,256\n")
        << QByteArray();
    // An index without entries still counts as a GPS log, so the stale text has to be replaced by
    // an empty cache rather than kept.
    QTest::newRow("mp4 entry count 0 empties the cache")
        << mp4() << QVector<FixtureRecord>() << true << QByteArray()
        << QByteArray("gps count is 0\nis old gps info\n");

    // The expected decimals differ slightly from those of the floats, and a float near 3541 has
    // steps of about 0.00024, too coarse to print 3541.250040. The row therefore fails if the
    // reader takes the float fields.
    QTest::newRow("mp4 old form with doubles takes the doubles")
        << mp4(RecordForm::OldWithDoubles) << QVector<FixtureRecord>{sample()} << true
        << QByteArray(lineA).replace("3541.250000", "3541.250040").replace("13945.500000", "13945.499960")
        << QByteArray("is old gps info\n");
    // Unlike the binary record with status V, a void sentence in text form gives zero coordinates,
    // but its speed, course and G are kept.
    QTest::newRow("mp4 nmea text, a fix and a void one")
        << mp4(RecordForm::NmeaText) << QVector<FixtureRecord>{sample(), sample('V')} << true
        << lineA + "V20230115083045,0.000000,N,0.000000,E,12.25,90.00,12,-34,256\n" << QByteArray();
    FixtureOptions sRecords = mov();
    sRecords.form = RecordForm::SRecords;
    // The longitude 139.7583333° is stored as 1397583333, and 0.7583333 × 60 gives 45.499998
    // minutes instead of 45.5. Speed goes through 630 hundredths of m/s, which is 12.246 knots and
    // still prints as 12.25.
    QTest::newRow("mov s-records: degrees × 1e7, m/s × 100, no G")
        << sRecords << QVector<FixtureRecord>{sample(), sample('A', 3541.25f, 13945.5f, 2024)} << true
        << QByteArray("A20230115083045,3541.250000,N,13945.499998,E,12.25,90.00,0,0,0\n"
                      "A20240115083045,3541.250000,N,13945.499998,E,12.25,90.00,0,0,0\n")
        << QByteArray();

    FixtureOptions gpsBox;
    gpsBox.layout = FixtureLayout::GpsBox;
    FixtureRecord minuteLater = sample();
    minuteLater.minute = 31;
    minuteLater.northSouth = 'S';
    QTest::newRow("gps box after moov") << gpsBox << QVector<FixtureRecord>{sample(), minuteLater} << true
                                        << QByteArray("A20230115083045,3541.250000,N,13945.500000,E,12.25,0.00,0,0,0\n"
                                                      "A20230115083145,3541.250000,S,13945.500000,E,12.25,0.00,0,0,0\n")
                                        << QByteArray("GPS box of 116 bytes");

    FixtureOptions subtitles;
    subtitles.layout = FixtureLayout::SubtitleNmea;
    const QByteArray nmeaLines = "A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,0,0,0\n"
                                 "V20230115083045,0.000000,N,0.000000,E,12.25,90.00,0,0,0\n";
    QTest::newRow("nmea subtitles, text handler")
        << subtitles << QVector<FixtureRecord>{sample(), sample('V')} << true << nmeaLines
        << QByteArray("subtitle track with 2 cues");
    // A row keeps its own copy of the options, so the same object can be changed further for the
    // next row without touching the one before.
    subtitles.subtitleHandler = "sbtl";
    QTest::newRow("nmea subtitles, sbtl handler")
        << subtitles << QVector<FixtureRecord>{sample(), sample('V')} << true << nmeaLines << QByteArray();
    subtitles.gsensorCues = true;
    QTest::newRow("nmea subtitles, gsensori cues")
        << subtitles << QVector<FixtureRecord>{sample(), sample('V')} << true
        << lineA + "V20230115083045,0.000000,N,0.000000,E,12.25,90.00,12,-34,256\n" << QByteArray();

    FixtureOptions gpmf;
    gpmf.layout = FixtureLayout::Gpmf;
    // A void GPMF sample keeps its coordinates, where a void NMEA cue loses them. The longitude
    // ends in .499998 because degrees are stored in steps of 1e-7.
    QTest::newRow("gpmf track") << gpmf << QVector<FixtureRecord>{sample(), sample('V')} << true
                                << QByteArray("A20230115083045,3541.250000,N,13945.499998,E,12.25,0.00,12,-34,256\n"
                                              "V20230115083045,3541.250000,N,13945.499998,E,12.25,0.00,12,-34,256\n")
                                << QByteArray("GPMF track with 2 samples");

    FixtureOptions camm;
    camm.layout = FixtureLayout::Camm;
    QTest::newRow("camm track") << camm << QVector<FixtureRecord>{sample(), sample('V')} << true
                                << QByteArray("A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,0,0,0\n"
                                              "V20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,0,0,0\n")
                                << QByteArray("camm track with 2 samples");

    FixtureOptions uuid;
    uuid.layout = FixtureLayout::UuidGps;
    // 12.25 knots are 14.1 mph, stored as 14, and 14 mph are 12.17 knots. The box size 61 is an
    // 8-byte header, 16 bytes of identifier, 17 bytes before the records and one record of 20.
    QTest::newRow("uuid box in moov, whole mph")
        << uuid << QVector<FixtureRecord>{sample()} << true
        << QByteArray("A20230115083045,3541.249998,N,13945.500000,E,12.17,0.00,0,0,0\n")
        << QByteArray("GPS uuid box of 61 bytes");

    FixtureOptions meta = mp4();
    // These three rows fix which boxes may stand before the GPS index. Inside moov a skip box is
    // passed over, while an unknown type ends the walk, and so does a free box at file level. When
    // the walk ends early the result is false and the cache keeps its stale text.
    meta.boxBeforeGps = "meta";
    QTest::newRow("mp4 unknown box before gps ends the walk")
        << meta << QVector<FixtureRecord>{sample()} << false << stale << QByteArray("atom 'meta'\n");
    FixtureOptions skip = mp4();
    skip.boxBeforeGps = "skip";
    QTest::newRow("mp4 skip box before gps is stepped over")
        << skip << QVector<FixtureRecord>{sample()} << true << lineA << QByteArray("skip size is 16");
    FixtureOptions freeBox = mp4();
    freeBox.freeBeforeMoov = true;
    QTest::newRow("mp4 file-level free before moov ends the walk")
        << freeBox << QVector<FixtureRecord>{sample()} << false << stale << QByteArray("atom 'free'\n");

    const QVector<FixtureRecord> three{sample(), sample('V'), sample()};
    const QByteArray threeLines = lineA + QByteArray(lineA).replace('A', 'V') + lineA;
    // The width and height words tell the tracks apart: a track with frame size 0 is taken for
    // sound. With video first both sizes are traced, with sound first the sound track is met at
    // once, and either order has to find the same records.
    QTest::newRow("mov video first") << mov() << three << true << threeLines
                                     << QByteArray("frameWidth 320, frameHeight 240\nframeWidth 0, frameHeight 0\n"
                                                   "channelNo 1, sampleBit 16, sampleRate 16000, gpsOffset 32768\n");
    FixtureOptions soundFirst = mov();
    soundFirst.soundFirst = true;
    QTest::newRow("mov sound first") << soundFirst << three << true << threeLines
                                     << QByteArray("frameWidth 0, frameHeight 0\nchannelNo 1, sampleBit 16, "
                                                   "sampleRate 16000, gpsOffset 32768\n");
    FixtureOptions doubled = mov();
    doubled.doubledGpsOffset = true;
    // When no GPS chunk lies at the offset worked out from the sound format, the reader tries
    // twice that distance. It must then stay with what it found, which recordings() checks by
    // allowing the message only once.
    QTest::newRow("mov doubled gps offset")
        << doubled << three << true << threeLines
        << QByteArray("gpsOffset 32768\ndid not find freeGPS pos, will double gpsoffset\n");
    // The MOV reader drops such a record whole, whereas the MP4 reader writes even the absurd
    // dates of the huge record above.
    QTest::newRow("mov year 0 and month 13 dropped")
        << mov() << QVector<FixtureRecord>{sample('A', 3541.25f, 13945.5f, 0), sample('A', 3541.25f, 13945.5f, 23, 13), sample()}
        << true << lineA << QByteArray();
    // Also different from MP4, where a record with status X gives no line at all.
    QTest::newRow("mov status neither A nor V writes V")
        << mov() << QVector<FixtureRecord>{sample('X'), sample('X', 0.0f)} << true
        << QByteArray(lineA).replace('A', 'V')
               + "V20230115083045,0.000000,N,0.000000,E,12.25,90.00,12,-34,256\n"
        << QByteArray();
}

void TestGpsExtraction::recordings()
{
    QFETCH(FixtureOptions, options);
    QFETCH(QVector<FixtureRecord>, records);
    QFETCH(bool, reached);
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, diagnostic);

    const bool isMov = options.layout == FixtureLayout::Mov;
    // The file name follows the layout, but only MOV gets its own; all other layouts share
    // rec.mp4, which is rewritten for each row.
    const QString video = makeRecording(m_dir.filePath(isMov ? "rec.mov" : "rec.mp4"), records, options);
    const QString cachePath = m_dir.filePath("rec.txt");
    writeFile(cachePath, stale);

    bool result = false;
    // First pass: the whole extraction with tracing on. The result and the cache file are judged
    // together with the trace, whose text starts with the file size for every layout, also when
    // nothing is found.
    const QByteArray traced = captureTrace([&] {
        result = extractGpsTrack(QFile::encodeName(video).constData(), QFile::encodeName(cachePath).constData());
    });
    QCOMPARE(result, reached);
    QCOMPARE(readAll(cachePath), cache);
    QVERIFY2(traced.startsWith("Filesize:"), traced.constData());
    QVERIFY2(traced.contains(diagnostic), traced.constData());
    QVERIFY(traced.count("did not find freeGPS") <= 1);

    // The same lines come from the reading alone, and nothing is traced or
    // printed unless asked for.
    GpsReadResult read;
    QByteArray logged;
    // The trace capture sits inside the capture of standard output, so a message is caught
    // whichever way it leaves the reader. Both must be empty in this second pass.
    const QByteArray printed = captureStdout([&] {
        logged = captureTrace([&] { read = readGpsLog(QFile::encodeName(video).constData()); }, false);
    });
    QCOMPARE(hasGpsLog(read), reached);
    // The format name the reader must report for each layout. The plain name at the end covers the
    // MP4 layout in all its record forms; rows that are not reached expect an empty name.
    const QByteArray family = isMov                                  ? "freeGPS/MOV"
        : options.layout == FixtureLayout::GpsBox       ? "GPS box"
        : options.layout == FixtureLayout::SubtitleNmea ? "NMEA subtitles"
        : options.layout == FixtureLayout::Gpmf         ? "GPMF"
        : options.layout == FixtureLayout::Camm         ? "camm"
        : options.layout == FixtureLayout::UuidGps      ? "uuid GPS"
                                                        : "freeGPS";
    QCOMPARE(QByteArray::fromStdString(read.format), reached ? family : QByteArray());
    // For rows that are not reached the cache column holds the stale text, which the reader never
    // sees, so there are no lines to compare.
    if (reached)
        QCOMPARE(QByteArray::fromStdString(read.lines), cache);
    QCOMPARE(logged, QByteArray());
    QCOMPARE(printed, QByteArray());
}

void TestGpsExtraction::damagedFiles_data()
{
    // Whole files, not generator options, since the damage sits in single size and count words.
    // The lines column is the number of cache lines and matters only for rows that are reached.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<int>("lines");

    const QByteArray ftyp = box("ftyp", "isom" + be32(0));
    const quint32 recordAt = 24;

    QTest::newRow("well formed") << handMadeMp4(gpsIndex(1, {recordAt})) << true << 1;
    // With empty contents the file ends in the bare 8-byte moov header, so its length minus 8 is
    // where the size word of moov lies. Setting that word to 0 means that the box runs to the end
    // of the file.
    QTest::newRow("size 0 moov runs to the end and is entered")
        << handMadeMp4(gpsIndex(1, {recordAt})).replace(handMadeMp4(QByteArray()).size() - 8, 4, be32(0))
        << true << 1;
    QTest::newRow("size 0 mdat ends the walk at the end of the file")
        << ftyp + be32(0) + "mdat" + QByteArray(64, '\0') << false << 0;
    // Size 1 announces a 64-bit size after the type, here 24: a 16-byte header and 8 bytes of
    // content. The rest of the file is taken without its own 16-byte ftyp, so the record moves
    // from 24 to 48 and the index entry moves with it.
    QTest::newRow("size 1 box steps by its 64-bit size")
        << ftyp + be32(1) + "skip" + be32(0) + be32(24) + QByteArray(8, '\0')
               + handMadeMp4(gpsIndex(1, {recordAt + 24})).mid(16)
        << true << 1;
    // The 64-bit form is accepted for a box that is stepped over, but not for the GPS index
    // itself.
    QTest::newRow("size 1 gps box ends the walk")
        << handMadeMp4(be32(1) + "gps " + be32(0) + be32(40) + be32(1) + be32(1) + be32(recordAt) + be32(80))
        << false << 0;
    // A size smaller than its own header, 8 against 16 here or 4 against 8 in the next row, cannot
    // lead past the box. Stepping by it would land inside the header, so the walk has to stop.
    QTest::newRow("size 1 with a 64-bit size below 16 ends the walk")
        << ftyp + be32(1) + "skip" + be32(0) + be32(8) + QByteArray(64, '\0') << false << 0;
    QTest::newRow("size 4 ends the walk") << ftyp + be32(4) + "mdat" + QByteArray(64, '\0')
                                          << false << 0;
    QTest::newRow("size beyond the file ends the walk")
        << ftyp + be32(0xfffffff0) + "mdat" + QByteArray(64, '\0') << false << 0;
    // The GPS index is treated more kindly than an mdat of excessive size: it is read as far as
    // the file goes instead of ending the walk.
    QTest::newRow("gps box larger than the file reads what is there")
        << handMadeMp4(be32(0x7ffffff0) + "gps " + be32(1) + be32(1) + be32(recordAt) + be32(80))
        << true << 1;
    // The count only sets an upper limit, and the bytes of the box decide how many entries are
    // read. The same holds for the stco count in the MOV row below.
    QTest::newRow("gps count beyond the box uses the entries inside")
        << handMadeMp4(gpsIndex(1000000, {recordAt})) << true << 1;
    // A bad position costs its own line only; the second entry must still be read.
    QTest::newRow("gps entry beyond the file gives no line")
        << handMadeMp4(gpsIndex(2, {0x7ffffff0, recordAt})) << true << 1;
    // The index points 40 bytes before the end: the record at +16 is cut.
    const quint32 nearEnd = quint32(handMadeMp4(gpsIndex(1, {0})).size() - 40);
    // The length of the file does not depend on the position written in the index, so the trial
    // build with position 0 gives the right end. Only 24 bytes of the record remain, and the log
    // counts as reached with no line.
    QTest::newRow("record cut by the end of the file gives no line")
        << handMadeMp4(gpsIndex(1, {nearEnd})) << true << 0;
    // Four bytes of content end before the count word. The box has been found, so the cache is
    // emptied and not left stale.
    QTest::newRow("gps box too short for its count") << handMadeMp4(box("gps ", be32(1)))
                                                     << true << 0;
    // One channel of 8-bit samples at 8 kHz: the GPS chunk lies 8 KiB behind.
    const QByteArray sound = soundDescription(1, 8, 8000);
    // One second of this sound is 8000 bytes, while the GPS chunk is looked for 8192 bytes behind
    // the start of the sound chunk. A change to that rounding in the reader would fail here.
    QTest::newRow("mov sound chunk with its gps chunk") << handMadeMov(sound, 8192, 1) << true << 1;
    QTest::newRow("mov stco count beyond the box") << handMadeMov(sound, 8192, 0x7fffffff)
                                                   << true << 1;
    // No block at the distance the sound format gives: not this layout.
    QTest::newRow("mov sound format overflowing 32 bits") << handMadeMov(soundDescription(65535, 65535, 65535), 8192, 1)
                                                          << false << 0;
    // 16 bytes: channels and sample size are read from the type ("st",
    // "sd") and the rate is 1, so the GPS offset lies far beyond the file,
    // not at 0 where the table's chunk is the GPS chunk itself.
    QTest::newRow("mov sound description shorter than its fields still gives their offset")
        << handMadeMov(box("stsd", QByteArray("\0\0\0\0\0\1\0\0", 8)), 0, 1) << false << 0;
    // 16 bytes: the width word starts in the type ("hd\0\0"), the height
    // word reads 256, so the track counts as video and is not read.
    QTest::newRow("mov track header shorter than its fields still holds the frame size words")
        << handMadeMov(sound, 8192, 1, box("tkhd", QByteArray("\0\0\0\0\1\0\0\0", 8)))
        << false << 0;
    QTest::newRow("empty file") << QByteArray() << false << 0;
    QTest::newRow("header cut short") << QByteArray("\0\0\0", 3) << false << 0;
}

void TestGpsExtraction::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, reached);
    QFETCH(int, lines);

    const QString video = m_dir.filePath("damaged.bin");
    const QString cachePath = m_dir.filePath("damaged.txt");
    writeFile(video, file);
    writeFile(cachePath, stale);
    bool result = false;
    result = extractGpsTrack(QFile::encodeName(video).constData(), QFile::encodeName(cachePath).constData());
    QCOMPARE(result, reached);
    const QByteArray cache = readAll(cachePath);
    // Comparing the first line as well as the number of lines makes sure that the record was read
    // from the right place. A row with no line must leave an empty file, since the stale text
    // would count as one line.
    if (reached) {
        QCOMPARE(cache.count('\n'), lines);
        if (lines)
            QCOMPARE(cache.left(lineA.size()), lineA);
    } else {
        QCOMPARE(cache, stale);
    }
}

void TestGpsExtraction::detectionByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("format");

    // Both recordings are made once and kept as bytes, so rows can store them under names that do
    // not fit. The MOV one holds only a void record, which makes it the case for NoFix.
    const QByteArray mp4 = readAll(makeRecording(m_dir.filePath("content.mp4"), {sample()}));
    const QByteArray mov = readAll(makeRecording(m_dir.filePath("content.mov"), {sample('V')}, FixtureOptions{FixtureLayout::Mov}));
    // Four transport stream packets of 188 bytes, each opening with the sync byte 0x47. Several in
    // a row let the content be recognised as such a stream, so the answer is NoGpsData and not
    // Unreadable.
    QByteArray ts;
    for (int i = 0; i < 4; ++i)
        ts += '\x47' + QByteArray(187, '\xff');
    QTest::newRow("mp4 named .mov") << "rec.mov" << mp4 << int(TrackStatus::Read) << QByteArray("freeGPS");
    QTest::newRow("mp4 named .ts") << "rec.ts" << mp4 << int(TrackStatus::Read) << QByteArray("freeGPS");
    QTest::newRow("mov named .MP4") << "rec.MP4" << mov << int(TrackStatus::NoFix) << QByteArray("freeGPS/MOV");
    QTest::newRow("transport stream without GPS") << "rec.ts" << ts << int(TrackStatus::NoGpsData) << QByteArray();
    QTest::newRow("text named .mp4") << "notes.mp4" << QByteArray("no video here\n") << int(TrackStatus::Unreadable)
                                     << QByteArray();
    QTest::newRow("empty file") << "empty.mp4" << QByteArray() << int(TrackStatus::Unreadable) << QByteArray();
    QTest::newRow("file that cannot be opened") << "missing/rec.mp4" << QByteArray() << int(TrackStatus::Unreadable)
                                                << QByteArray();
}

void TestGpsExtraction::detectionByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QByteArray, format);
    const QString video = m_dir.filePath(name);
    // The folder in this name is not created, so writing would fail; the reader has to report the
    // file as unreadable.
    if (!name.startsWith("missing/"))
        writeFile(video, content);
    const QString cachePath = m_dir.filePath("kind.txt");
    writeFile(cachePath, stale);
    const GpsReadResult read = readGpsLog(QFile::encodeName(video).constData());
    QCOMPARE(int(read.status), status);
    QCOMPARE(QByteArray::fromStdString(read.format), format);
    // An error text goes with the two statuses that found no log and with no other. A log without
    // a fix is not an error, and the extraction below returns true for it and replaces the cache.
    QCOMPARE(read.error.empty(), status == int(TrackStatus::Read) || status == int(TrackStatus::NoFix));
    QCOMPARE(extractGpsTrack(QFile::encodeName(video).constData(), QFile::encodeName(cachePath).constData()),
             !format.isEmpty());
    QCOMPARE(readAll(cachePath) == stale, format.isEmpty());
}

// Only the cache's own letters reach a line: a status other than A or V
// makes the sample void (MP4 records without one give no line at all, as
// ever), and so does a hemisphere byte other than N/S or E/W, whose
// coordinates cannot be trusted.
void TestGpsExtraction::hemisphereAndStatusBytes_data()
{
    QTest::addColumn<FixtureOptions>("options");
    QTest::addColumn<char>("status");
    QTest::addColumn<char>("northSouth");
    QTest::addColumn<char>("eastWest");
    QTest::addColumn<QByteArray>("line");

    const QByteArray voidLine = "V20230115083045,0.000000,N,0.000000,E,12.25,90.00,12,-34,256\n";
    const QByteArray southWest = QByteArray(lineA).replace(",N,", ",S,").replace(",E,", ",W,");
    // Both layouts run through the same letters because they agree on hemispheres but not on
    // status: MP4 drops a record with a strange status, MOV writes it as V.
    for (const FixtureOptions &options : {mp4(), mov()}) {
        const bool isMov = options.layout == FixtureLayout::Mov;
        const QByteArray layout = isMov ? "mov " : "mp4 ";
        QTest::newRow(layout + "south and west") << options << 'A' << 'S' << 'W' << southWest;
        QTest::newRow(layout + "V with south and west") << options << 'V' << 'S' << 'W'
                                                      << QByteArray(southWest).replace('A', 'V');
        QTest::newRow(layout + "newline for N/S") << options << 'A' << '\n' << 'E' << voidLine;
        QTest::newRow(layout + "comma for E/W") << options << 'A' << 'N' << ',' << voidLine;
        // The letters are compared exactly, so lower case is no more accepted than a newline or a
        // comma, either of which would break up the cache line if copied.
        QTest::newRow(layout + "lower-case n") << options << 'A' << 'n' << 'E' << voidLine;
        // A record with status V normally keeps its coordinates; a bad hemisphere byte takes them
        // away here too.
        QTest::newRow(layout + "NUL for E/W on a V record") << options << 'V' << 'N' << '\0' << voidLine;
        QTest::newRow(layout + "status newline") << options << '\n' << 'N' << 'E'
                                               << (isMov ? QByteArray(lineA).replace('A', 'V') : QByteArray());
        QTest::newRow(layout + "status comma, bad hemisphere") << options << ',' << 'x' << 'E'
                                                             << (isMov ? voidLine : QByteArray());
    }
}

void TestGpsExtraction::hemisphereAndStatusBytes()
{
    QFETCH(FixtureOptions, options);
    QFETCH(char, status);
    QFETCH(char, northSouth);
    QFETCH(char, eastWest);
    QFETCH(QByteArray, line);
    FixtureRecord r = sample(status);
    r.northSouth = northSouth;
    r.eastWest = eastWest;
    const bool isMov = options.layout == FixtureLayout::Mov;
    // A good record after the odd one keeps the MP4 reader's form settled.
    const QString video = makeRecording(m_dir.filePath(isMov ? "letters.mov" : "letters.mp4"), {r, sample()}, options);
    const GpsReadResult read = readGpsLog(QFile::encodeName(video).constData());
    QCOMPARE(QByteArray::fromStdString(read.lines), line + lineA);
}

namespace {

// The fields of the GPS box records are little-endian, although the box headers around them are
// big-endian.
QByteArray le32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray gpsBoxRecord(quint32 seconds, char northSouth = 'N', quint32 lat = 3541250, char eastWest = 'E',
                        quint32 lng = 13945500)
{
    return (le32(1) + le32(1) + le32(seconds) + le32(22687) + northSouth + le32(lat) + eastWest + le32(lng))
        .leftJustified(36, '\0');
}

// ftyp, a moov whose movie header was created at 2023-01-15 08:30:45 UTC,
// then the "GPS " box.
QByteArray gpsBoxFile(const QByteArray &records, int sizeChange = 0)
{
    // The creation time counts seconds from the start of 1904. Records of the GPS box carry only
    // seconds from that moment, so without this header they could not be dated.
    const QByteArray mvhd = box("mvhd", be32(0) + be32(3756616245u) + QByteArray(92, '\0'));
    // The size word can be made to differ from the real length through sizeChange, while the bytes
    // written stay the same. The box stands at file level behind moov, not inside it.
    const QByteArray gps = be32(quint32(records.size() + 8 + sizeChange)) + "GPS " + records;
    return box("ftyp", "isom" + be32(0)) + box("moov", mvhd) + gps;
}

} // namespace

void TestGpsExtraction::gpsBoxRecords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("damaged");

    const QByteArray first = "A20230115083045,3541.250000,N,13945.500000,E,12.25,0.00,0,0,0\n";
    const QByteArray later = "A20230115083145,3541.250000,N,13945.500000,E,12.25,0.00,0,0,0\n";
    const QByteArray voidLine = "V20230115083045,0.000000,N,0.000000,E,12.25,0.00,0,0,0\n";
    QTest::newRow("two records") << gpsBoxFile(gpsBoxRecord(0) + gpsBoxRecord(60)) << first + later << false;
    QTest::newRow("south and west")
        << gpsBoxFile(gpsBoxRecord(0, 'S', 3541250, 'W'))
        << QByteArray(first).replace(",N,", ",S,").replace(",E,", ",W,") << false;
    // The good record after the zeros must not appear: a record of zeros is the end of the log,
    // not a gap to step over.
    QTest::newRow("a record of zeros ends the log")
        << gpsBoxFile(gpsBoxRecord(0) + QByteArray(36, '\0') + gpsBoxRecord(60)) << first << false;
    QTest::newRow("bad hemisphere byte is void") << gpsBoxFile(gpsBoxRecord(0, '\n')) << voidLine << false;
    QTest::newRow("zero latitude is void") << gpsBoxFile(gpsBoxRecord(0, 'N', 0)) << voidLine << false;
    // 9100000 thousandths are 9100.000, which is 91°.
    QTest::newRow("latitude beyond 90 degrees is void") << gpsBoxFile(gpsBoxRecord(0, 'N', 9100000)) << voidLine
                                                       << false;
    // Unsigned: 136 years later, in 2159, which the cache's year rule writes as 159.
    QTest::newRow("seconds at their maximum")
        << gpsBoxFile(gpsBoxRecord(0xffffffff)) << QByteArray("A201590221145900,3541.250000,N,13945.500000,E,12.25,0.00,0,0,0\n")
        << false;
    // A cut last record is dropped without an error, whereas a box that claims to run past the end
    // of the file, as in the next row, keeps its lines and reports one.
    QTest::newRow("record cut by the box end") << gpsBoxFile(gpsBoxRecord(0) + gpsBoxRecord(60).left(20)) << first
                                               << false;
    QTest::newRow("box larger than the file") << gpsBoxFile(gpsBoxRecord(0) + gpsBoxRecord(60), 1000) << first + later
                                              << true;
    // The box is recognised even without records, so the format is still reported, with no lines
    // and no error.
    QTest::newRow("empty box") << gpsBoxFile(QByteArray()) << QByteArray() << false;
}

void TestGpsExtraction::gpsBoxRecords()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, lines);
    QFETCH(bool, damaged);
    const QString video = m_dir.filePath("gpsbox.mp4");
    writeFile(video, file);
    const GpsReadResult read = readGpsLog(QFile::encodeName(video).constData());
    QCOMPARE(QByteArray::fromStdString(read.format), QByteArray("GPS box"));
    QCOMPARE(QByteArray::fromStdString(read.lines), lines);
    QCOMPARE(!read.error.empty(), damaged);
}

namespace {

const QByteArray rmcCue = "$GPRMC,083045.000,A,3541.2500,N,13945.5000,E,12.25,90.00,150123,,,A*6A\r\n";

// A subtitle sample opens with the length of its text as a big-endian 16-bit word. Rows that want
// a wrong length write the bytes themselves or cut the result.
QByteArray cue(const QByteArray &text)
{
    return QByteArray(1, char(text.size() >> 8)) + char(text.size() & 0xff) + text;
}

struct SubtitleTrack {
    QByteArray handler = "text";
    QByteArray entry = "tx3g";
    // The chunk table's type and, when set, its count word.
    QByteArray chunkTable = "stco";
    // -1 writes the true number of cues. Another value goes into the count word only; the table
    // behind it keeps its real length, so the count overruns the box.
    int chunkCount = -1;
    int sizeCount = -1;
    bool offsetsBeyondTheFile = false;
};

// ftyp, an mdat of the cues one chunk each, and a moov with one subtitle track.
QByteArray subtitleFile(const QVector<QByteArray> &cues, const SubtitleTrack &t = SubtitleTrack())
{
    const QByteArray ftyp = box("ftyp", "isom" + be32(0));
    QByteArray media;
    QByteArray offsets, sizes;
    for (const QByteArray &c : cues) {
        // The position is taken before the cue is appended, so it is the first byte of this cue:
        // 16 for ftyp, 8 for the mdat header, and the cues before it.
        const quint32 at = t.offsetsBeyondTheFile ? 0x7ffffff0 : quint32(ftyp.size() + 8 + media.size());
        // For the 64-bit table the position is widened with a zero upper word.
        offsets += t.chunkTable == "co64" ? be32(0) + be32(at) : be32(at);
        sizes += be32(quint32(c.size()));
        media += c;
    }
    const quint32 count = quint32(cues.size());
    // The stsc entry says one sample per chunk from the first chunk on, so offsets and sizes pair
    // up one to one. The 0 before the count in stsz means that the samples have no common size and
    // the table gives each one.
    const QByteArray stbl = box("stbl", box("stsd", be32(0) + be32(1) + box(t.entry, QByteArray(8, '\0')))
                                            + box("stsc", be32(0) + be32(1) + be32(1) + be32(1) + be32(1))
                                            + box("stsz", be32(0) + be32(0) + be32(t.sizeCount < 0 ? count : quint32(t.sizeCount)) + sizes)
                                            + box(t.chunkTable, be32(0) + be32(t.chunkCount < 0 ? count : quint32(t.chunkCount)) + offsets));
    const QByteArray mdia = box("mdia", box("hdlr", be32(0) + be32(0) + t.handler + QByteArray(12, '\0'))
                                            + box("minf", stbl));
    return ftyp + box("mdat", media) + box("moov", box("trak", mdia));
}

} // namespace

void TestGpsExtraction::uuidRecords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("damaged");

    // 2023-01-15 08:30:45 UTC; 35.6875 N and 139.7583 W as 2^31 / 180 units.
    const QByteArray record = be32(3756616245u) + QByteArray("\0\x0e", 2) + QByteArray(6, '\0') + be32(425768459)
        + be32(quint32(-1667381864));
    const QByteArray id = QByteArray::fromHex("9b630f8d637440ec8204bc5ff5091728");
    // The movie header is all zeros here, so a correct date can only come from the record, which
    // holds a full time of its own. The uuid box goes inside moov, behind that header.
    const auto file = [](const QByteArray &uuidPayload, int sizeChange = 0) {
        const QByteArray uuid = be32(quint32(uuidPayload.size() + 8 + sizeChange)) + "uuid" + uuidPayload;
        return box("ftyp", "isom" + be32(0)) + box("moov", box("mvhd", QByteArray(100, '\0')) + uuid);
    };
    const QByteArray line = "A20230115083045,3541.249998,N,13945.500000,W,12.17,0.00,0,0,0\n";
    // Records start after the 16-byte identifier and 17 more bytes. Their order inside the 20
    // bytes is time, speed in whole mph, six zeros, latitude and longitude.
    const QByteArray head = id + QByteArray(17, '\0');
    QTest::newRow("two records") << file(head + record + record) << line + line << false;
    QTest::newRow("record cut by the box end") << file(head + record + record.left(19)) << line << false;
    QTest::newRow("box larger than the file") << file(head + record, 100) << line << true;
    // Only the first 16 bytes differ from a good box. A uuid box may belong to anyone, so the
    // identifier alone decides whether its content is read.
    QTest::newRow("other identifier is not read") << file(QByteArray(16, '\x11') + QByteArray(17, '\0') + record)
                                                  << QByteArray() << true;
}

void TestGpsExtraction::uuidRecords()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, lines);
    QFETCH(bool, damaged);
    const QString video = m_dir.filePath("uuid.mp4");
    writeFile(video, file);
    const GpsReadResult read = readGpsLog(QFile::encodeName(video).constData());
    QCOMPARE(QByteArray::fromStdString(read.lines), lines);
    QCOMPARE(!read.error.empty(), damaged);
}

void TestGpsExtraction::subtitleTracks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("damaged");

    const QByteArray line = "A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,0,0,0\n";
    const QByteArray family = "NMEA subtitles";
    QTest::newRow("one cue") << subtitleFile({cue(rmcCue)}) << family << line << false;
    QTest::newRow("two sentences in one cue") << subtitleFile({cue(rmcCue + rmcCue)}) << family << line + line
                                              << false;
    SubtitleTrack wide;
    wide.chunkTable = "co64";
    QTest::newRow("64-bit chunk offsets") << subtitleFile({cue(rmcCue)}, wide) << family << line << false;
    // The length word claims 65535 bytes. The sample size from stsz is the real limit, and the
    // sentence inside it is still complete.
    QTest::newRow("cue length beyond its sample is cut to it")
        << subtitleFile({QByteArray("\xff\xff", 2) + rmcCue}) << family << line << false;
    // Cutting to 40 bytes leaves the length word and 38 characters, so the first sentence is
    // broken and gives no line. The reader must not complete it from the bytes of the next cue,
    // which follow directly in the file, and must still read that cue.
    QTest::newRow("cue length shorter than its sentence")
        << subtitleFile({cue(rmcCue).left(40), cue(rmcCue)}) << family << line << false;
    // The second number is the counts per g by which the three values are divided. With 0 there is
    // nothing to divide by, so G reads 0 while the position is kept. The sentence follows without
    // its dollar sign, hence mid(1).
    QTest::newRow("gsensori with sensitivity 0 gives no G")
        << subtitleFile({cue("gsensori,4,0,100,200,300;" + rmcCue.mid(1))}) << family << line << false;
    // The cache uses 256 counts per g, so -512 × 256 / 512 is -256, 1024 becomes 512 and 256
    // becomes 128.
    QTest::newRow("gsensori, 512 counts per g")
        << subtitleFile({cue("gsensori,4,512,-512,1024,256;" + rmcCue.mid(1))}) << family
        << QByteArray(line).replace(",0,0,0", ",-256,512,128") << false;
    SubtitleTrack counted;
    counted.sizeCount = 1000000;
    // A count that overruns its table is reported as an error, but the cues that do have a size or
    // an offset are still read.
    QTest::newRow("size count beyond its box") << subtitleFile({cue(rmcCue)}, counted) << family << line << true;
    counted = SubtitleTrack();
    counted.chunkCount = 1000000;
    QTest::newRow("chunk count beyond its box") << subtitleFile({cue(rmcCue)}, counted) << family << line << true;
    SubtitleTrack video;
    video.handler = "vide";
    QTest::newRow("video handler is not read") << subtitleFile({cue(rmcCue)}, video) << QByteArray() << QByteArray()
                                               << true;
    SubtitleTrack text;
    text.entry = "text";
    QTest::newRow("other sample entry is not read") << subtitleFile({cue(rmcCue)}, text) << QByteArray()
                                                    << QByteArray() << true;
    // The reader decides from the first eight cues whether a subtitle track holds GPS text. The
    // sentence here is the ninth, so the track is passed over as ordinary subtitles.
    QTest::newRow("no sentence in the first eight cues is not read")
        << subtitleFile(QVector<QByteArray>(8, cue("hello")) + QVector<QByteArray>{cue(rmcCue)}) << QByteArray()
        << QByteArray() << true;
    SubtitleTrack beyond;
    beyond.offsetsBeyondTheFile = true;
    QTest::newRow("chunks beyond the file") << subtitleFile({cue(rmcCue)}, beyond) << QByteArray() << QByteArray()
                                            << true;

    // Other recorders' comma text: km/h, no course, G in m/s².
    const QByteArray comma = "comma-text subtitles";
    // 22.7 km/h divided by 1.852 is 12.257, printed as 12.26. For G, 0.46 / 9.80665 × 256 gives
    // 12, -1.30 gives -34 and 9.81 gives 256.
    QTest::newRow("comma text")
        << subtitleFile({cue("A,150123,083045.000,3541.2500,N,13945.5000,E,022.7,12.0M,+00.46,-01.30,+09.81;\n")})
        << comma << QByteArray("A20230115083045,3541.250000,N,13945.500000,E,12.26,0.00,12,-34,256\n") << false;
    // The date is day, month and two-digit year, so 311299 becomes 2099. Coordinates are read as
    // numbers, which drops the leading zero of 0100.0078, and 100 km/h are 53.996 knots.
    QTest::newRow("comma text, south west, whole seconds, no G")
        << subtitleFile({cue("A,311299,235959,0100.0078,S,17959.9922,W,100.0")}) << comma
        << QByteArray("A20991231235959,100.007800,S,17959.992200,W,54.00,0.00,0,0,0\n") << false;
    QTest::newRow("comma text, void with empty fields")
        << subtitleFile({cue("V,150123,083046.000,,,,,,,,,;\n"), cue("hello")}) << comma
        << QByteArray("V20230115083046,0.000000,N,0.000000,E,0.00,0.00,0,0,0\n") << false;
    // -700 m/s² is about 71 g and past the 64 g limit, and 1e300 would not fit an integer at all.
    // Each axis is judged alone, so the third keeps its 256.
    QTest::newRow("comma text, G beyond range reads 0")
        << subtitleFile({cue("A,150123,083045,3541.2500,N,13945.5000,E,0.0,0M,+1e300,-700.0,+09.81;")}) << comma
        << QByteArray("A20230115083045,3541.250000,N,13945.500000,E,0.00,0.00,0,0,256\n") << false;
    // The text is known by its opening fields, so the format is reported without an error although
    // its only record is refused. The next row breaks off before the time is complete and is not
    // recognised at all.
    QTest::newRow("comma text with a malformed latitude gives no line")
        << subtitleFile({cue("A,150123,083045.000,35x1.2500,N,13945.5000,E,022.7")}) << comma << QByteArray()
        << false;
    QTest::newRow("comma text cut before its time is not read")
        << subtitleFile({cue("A,150123,0830")}) << QByteArray() << QByteArray() << true;
}

void TestGpsExtraction::subtitleTracks()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, lines);
    QFETCH(bool, damaged);
    const QString video = m_dir.filePath("subtitles.mp4");
    writeFile(video, file);
    const GpsReadResult read = readGpsLog(QFile::encodeName(video).constData());
    QCOMPARE(QByteArray::fromStdString(read.format), format);
    QCOMPARE(QByteArray::fromStdString(read.lines), lines);
    QCOMPARE(!read.error.empty(), damaged);
}

void TestGpsExtraction::unwritableCache()
{
    const QString video = makeRecording(m_dir.filePath("rec.mp4"), {sample(), sample()});
    // A folder in the cache file's place: even root cannot open it for writing.
    const QString cachePath = m_dir.filePath("folder.txt");
    // A directory cannot be opened as a file for writing, which holds for any user, whereas
    // removed write permission would not stop root.
    QVERIFY(QDir().mkpath(cachePath));
    const GpsReadResult read = readGpsLog(QFile::encodeName(video).constData());
    QCOMPARE(read.status, TrackStatus::Read);
    QCOMPARE(QByteArray::fromStdString(read.lines), lineA + lineA);
    // Reading does not depend on the cache, so the lines are complete and only the writing fails.
    // The extraction joins both steps and has to pass that failure on.
    QVERIFY(!writeTrackCache(QFile::encodeName(cachePath).constData(), read.lines));
    QVERIFY(!extractGpsTrack(QFile::encodeName(video).constData(), QFile::encodeName(cachePath).constData()));
}

// The cache format's bytes, as the C library's printf writes them, for
// records the rules leave as they are: random values in their ranges, and
// halves at the last decimal, which printf rounds to even.
void TestGpsExtraction::linesAsPrintfWritesThem()
{
    // The fixed seed gives the same records on each run, so a mismatch can be reproduced.
    QRandomGenerator random(7);
    QVector<FixtureRecord> records;
    QByteArray expected;
    for (int i = 0; i < 400; ++i) {
        FixtureRecord r = sample();
        // Odd records get a four-digit year and even ones a two-digit year; modulo 1000 both end
        // up in the same form.
        r.year = i % 2 ? 2000 + random.bounded(100) : random.bounded(100);
        // Months, days, hours and seconds go far beyond a calendar on purpose, because the MP4
        // reader writes them unchecked. Negative numbers show that the two digits are a minimum
        // that does not count the sign, as in -05.
        r.month = random.bounded(-20, 20);
        r.day = random.bounded(-200, 200);
        r.hour = int(random.generate());
        r.minute = random.bounded(60);
        r.second = random.bounded(-9, 9);
        r.northSouth = "NS"[random.bounded(2)];
        r.eastWest = "EW"[random.bounded(2)];
        // At least 0.01 and below 8960, so never 0 and never past 90°; either would void the
        // record and make it differ from plain printf output.
        r.lat = float(random.bounded(1, 895900) / 100.0 + random.bounded(128) / 128.0 / 100.0);
        // Multiples of 1/128 have up to seven decimals, the last a 5, which puts them halfway
        // between two values of six decimals: 1/128 is 0.0078125 and prints as 0.007812, 3/128 is
        // 0.0234375 and prints as 0.023438.
        r.lng = i < 10 ? float(i + 1) / 128 : float(1.0 + random.bounded(17958.0));
        // Steps of 1/8 do the same for two decimals, so 0.125 prints as 0.12 and 0.375 as 0.38.
        r.speedKnot = i < 40 ? float(i) / 8 : float(random.bounded(1000.0));
        r.course = i < 40 ? float(i + 40) / 128 : float(random.bounded(360.0));
        // The upper bound of bounded() is exclusive, so the + 1 lets 16384 itself occur. Its
        // negative in gy is in range as well.
        r.gx = random.bounded(-64 * 256, 64 * 256 + 1);
        r.gy = -r.gx;
        r.gz = i - 200;
        records << r;
        char line[512];
        const int length = snprintf(line, sizeof line,
                                    "%c20%.2d%.2d%.2d%.2d%.2d%.2d,%f,%c,%f,%c,%.2f,%.2f,%d,%d,%d\n", r.status,
                                    r.year % 1000, r.month, r.day, r.hour, r.minute, r.second, double(r.lat),
                                    r.northSouth, double(r.lng), r.eastWest, double(r.speedKnot),
                                    double(r.course), r.gx, r.gy, r.gz);
        expected += QByteArray(line, length);
    }
    // Makes sure that the halves did get into the data and that the C library at hand rounds them
    // to even; otherwise the comparison below would prove less than it seems to.
    QVERIFY(expected.contains(",0.12,") && expected.contains(",0.38,"));
    const QString video = makeRecording(m_dir.filePath("printf.mp4"), records);
    QCOMPARE(QByteArray::fromStdString(readGpsLog(QFile::encodeName(video).constData()).lines), expected);
}

// Creates no application object, so tests added here cannot rely on one, for instance for an event
// loop.
QTEST_APPLESS_MAIN(TestGpsExtraction)
#include "tst_gpsextraction.moc"
