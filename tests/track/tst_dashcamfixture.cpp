/*
 * Builds small dash-cam recordings in many layouts and checks that players can decode them and
 * that their bytes sit where they should. One global table of options drives the whole run: each
 * test slot is repeated for each row, writes its own recording through make() and then examines
 * the file. Two slots judge by playback, in ffmpeg and in libVLC, and two parse the bytes, first
 * the box or packet structure and then the GPS data inside it. The byte checks branch on the
 * layout and return early, so what follows the last branch applies only to the layouts not yet
 * handled.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "trackfixtures.h"
#include "transportstreamfixture.h"
#include "vlcframes.h"

using namespace TrackFixtures;

// Lets FixtureOptions travel in a QVariant, which the addColumn and QFETCH_GLOBAL calls below rely
// on.
Q_DECLARE_METATYPE(FixtureOptions)

namespace {

// The middle record has no fix and zero coordinates, so the counts below also show that such a
// record is still written.
QVector<FixtureRecord> someRecords()
{
    return {record('A', 3541.25f, 13945.5f), record('V', 0, 0), record('A', 3541.5f, 13945.75f)};
}

// Walks sibling boxes from begin to end: four bytes of big-endian size, four of type, then a jump
// by the size, which includes this header. Sizes 32 and 100 from offset 0 therefore give boxes at
// 0 and 32, and the walk ends at 132. Fewer than 8 bytes left at the end are ignored.
QList<QByteArray> boxTypes(const QByteArray &bytes, int begin, int end)
{
    QList<QByteArray> types;
    for (int offset = begin; offset + 8 <= end;) {
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + offset);
        types.append(bytes.mid(offset + 4, 4));
        // A size below 8 cannot cover its own header, and 0 would loop forever. The type is
        // already in the list, so a comparison still shows where the walk stopped.
        if (size < 8)
            break;
        offset += int(size);
    }
    return types;
}

// Gives the offset of the size field, four bytes before the first match of the type. It searches
// raw bytes, not the box tree, so the type must not occur earlier in the data; a type that is
// absent gives -5.
int findBox(const QByteArray &bytes, const QByteArray &type)
{
    return bytes.indexOf(type) - 4;
}

} // namespace

class TestDashcamFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initTestCase_data();
    void decodesInFfmpeg();
    void laidOutAsRecorded();
    void gpsBlocksLaidOutAsRecorded();
    void playsInLibVlc();

private:
    QString make(const FixtureOptions &options);

    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestDashcamFixture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(!QStandardPaths::findExecutable("ffmpeg").isEmpty());
}

// Returns the path on success and the error text on failure, so a caller can tell them apart by
// whether such a file exists. The name depends on the layout alone: rows with the same extension
// share a path, and a result should be used before the next call.
QString TestDashcamFixture::make(const FixtureOptions &options)
{
    QString error;
    const QString path = m_dir.filePath(options.layout == FixtureLayout::Mov                 ? "out.mov"
                                            : options.layout == FixtureLayout::TransportStream ? "out.ts"
                                                                                               : "out.mp4");
    const bool written = writeDashcamRecording(baseRecording(options.layout), path, someRecords(), options, &error);
    return written ? path : error;
}

// The same options object is carried from row to row, so a row also has whatever earlier rows set
// since the last reset to FixtureOptions(). "mp4 with free and meta" is thus in the old form too,
// and "mov doubled gps offset" still has its sound first. Moving or inserting a row can change the
// ones after it.
void TestDashcamFixture::initTestCase_data()
{
    QTest::addColumn<FixtureOptions>("options");
    FixtureOptions options;
    QTest::newRow("mp4 new form") << options;
    options.form = RecordForm::Old;
    QTest::newRow("mp4 old form") << options;
    options.freeBeforeMoov = true;
    options.boxBeforeGps = "meta";
    QTest::newRow("mp4 with free and meta") << options;
    options = FixtureOptions();
    options.layout = FixtureLayout::Mov;
    QTest::newRow("mov") << options;
    options.soundFirst = true;
    QTest::newRow("mov sound first") << options;
    options.doubledGpsOffset = true;
    QTest::newRow("mov doubled gps offset") << options;
    options = FixtureOptions();
    options.layout = FixtureLayout::Mov;
    options.form = RecordForm::SRecords;
    QTest::newRow("mov s-records") << options;
    // Without this reset the MOV layout of the row before would stay on for the MP4 rows.
    options = FixtureOptions();
    options.form = RecordForm::OldWithDoubles;
    QTest::newRow("mp4 old form with doubles") << options;
    options.form = RecordForm::NmeaText;
    QTest::newRow("mp4 nmea text") << options;
    options = FixtureOptions();
    options.layout = FixtureLayout::GpsBox;
    QTest::newRow("gps box") << options;
    options.layout = FixtureLayout::SubtitleNmea;
    QTest::newRow("nmea subtitles") << options;
    options.gsensorCues = true;
    options.subtitleHandler = "sbtl";
    QTest::newRow("gsensori subtitles, sbtl handler") << options;
    options = FixtureOptions();
    options.layout = FixtureLayout::SubtitleNmea;
    options.commaCues = true;
    QTest::newRow("comma-text subtitles") << options;
    options.layout = FixtureLayout::Plain;
    QTest::newRow("plain, its log beside it") << options;
    options = FixtureOptions();
    options.layout = FixtureLayout::Gpmf;
    QTest::newRow("gpmf") << options;
    options.layout = FixtureLayout::Camm;
    QTest::newRow("camm") << options;
    options.layout = FixtureLayout::UuidGps;
    QTest::newRow("uuid box") << options;
    options.layout = FixtureLayout::FreeBox;
    QTest::newRow("free box of gps and 3gf") << options;
    options.layout = FixtureLayout::TransportStream;
    QTest::newRow("transport stream") << options;
    options.layout = FixtureLayout::Gdat;
    QTest::newRow("gdat box") << options;
    options.layout = FixtureLayout::Pndm;
    QTest::newRow("pndm text track") << options;
}

void TestDashcamFixture::decodesInFfmpeg()
{
    QFETCH_GLOBAL(FixtureOptions, options);
    const QString path = make(options);
    // A failed make() shows up here, with its error text as the message.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QProcess ffmpeg;
    // The null muxer makes ffmpeg decode the streams and discard the result. At this log level
    // only errors are printed, so any output on stderr counts as a failure, even with an exit code
    // of 0.
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "null", "-"});
    QVERIFY(ffmpeg.waitForFinished(60000));
    const QByteArray errors = ffmpeg.readAllStandardError();
    QVERIFY2(errors.isEmpty(), errors.constData());
    QCOMPARE(ffmpeg.exitCode(), 0);
}

void TestDashcamFixture::laidOutAsRecorded()
{
    QFETCH_GLOBAL(FixtureOptions, options);
    const QByteArray bytes = readAll(make(options));
    if (options.layout == FixtureLayout::TransportStream) {
        // Whole packets in step: one more for every record.
        const QByteArray base = readAll(baseRecording(options.layout));
        // With three records the file must be 564 bytes longer than its base.
        QCOMPARE(bytes.size(), base.size() + 188 * someRecords().size());
        for (int at = 0; at < bytes.size(); at += 188)
            QCOMPARE(int(uchar(bytes[at])), 0x47);
        return;
    }
    // Top-level order for the plain case. The insertions below are positional: index 2 puts "free"
    // between mdat and moov, index 1 puts it between ftyp and mdat.
    QList<QByteArray> expected{"ftyp", "mdat", "moov"};
    if (options.freeBeforeMoov)
        expected.insert(2, "free");
    if (options.layout == FixtureLayout::FreeBox)
        expected.insert(1, "free");
    if (options.layout == FixtureLayout::GpsBox)
        expected.append("GPS ");
    if (options.layout == FixtureLayout::Gdat)
        expected.append("gdat");
    QCOMPARE(boxTypes(bytes, 0, bytes.size()), expected);

    // The last match is taken because mdat comes earlier and its media bytes could contain the
    // same four letters.
    const int moov = bytes.lastIndexOf("moov") - 4;
    // Children start after the 8-byte header and end at moov's own size, which matters where a GPS
    // box follows it in the file.
    const QList<QByteArray> moovTypes = boxTypes(bytes, moov + 8, moov + int(qFromBigEndian<quint32>(bytes.constData() + moov)));
    if (options.layout == FixtureLayout::UuidGps) {
        QCOMPARE(moovTypes.last(), QByteArray("uuid"));
        return;
    }
    if (options.layout == FixtureLayout::Gdat) {
        QVERIFY(!moovTypes.contains("gps "));
        return;
    }
    if (options.layout == FixtureLayout::FreeBox) {
        const int free = findBox(bytes, "free");
        QCOMPARE(boxTypes(bytes, free + 8, free + int(qFromBigEndian<quint32>(bytes.constData() + free))),
                 (QList<QByteArray>{"sttm", "ptnm", "gps ", "3gf "}));
        QVERIFY(!moovTypes.contains("gps "));
        return;
    }
    if (options.layout == FixtureLayout::GpsBox || options.layout == FixtureLayout::SubtitleNmea
        || options.layout == FixtureLayout::Gpmf || options.layout == FixtureLayout::Camm
        || options.layout == FixtureLayout::Plain || options.layout == FixtureLayout::Pndm) {
        QVERIFY(!moovTypes.contains("gps "));
        // Two traks where the GPS data is outside the tracks, three where it has a track of its
        // own.
        QCOMPARE(moovTypes.count("trak"),
                 options.layout == FixtureLayout::GpsBox || options.layout == FixtureLayout::Plain ? 2 : 3);
        return;
    }
    if (options.layout == FixtureLayout::Mp4) {
        QCOMPARE(moovTypes.last(), QByteArray("gps "));
        QCOMPARE(moovTypes.contains("meta"), !options.boxBeforeGps.isEmpty());
        // No handler of ffmpeg's metadata in front of the index.
        QVERIFY(!bytes.mid(moov).contains("mdir"));
        return;
    }
    // Only the MOV layout gets this far, and its moov must match exactly, with no extra box.
    QCOMPARE(moovTypes, (QList<QByteArray>{"mvhd", "trak", "trak", "udta"}));
    QVERIFY(!bytes.mid(moov).contains("edts"));
    // The sound entry ends with its sample rate, where the reader looks.
    const int sowt = bytes.indexOf("sowt", moov) - 4;
    // The 36 bytes end in a 16.16 fixed-point rate at offset 32, so its first two bytes are the
    // whole hertz.
    QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + sowt), 36u);
    QCOMPARE(qFromBigEndian<quint16>(bytes.constData() + sowt + 32), quint16(16000));
    // Sound trak first when asked.
    const int firstTrak = findBox(bytes.mid(moov), "trak");
    // Both positions count from the first trak, so the handler met first tells which track leads.
    QCOMPARE(bytes.mid(moov + firstTrak).indexOf("soun") < bytes.mid(moov + firstTrak).indexOf("vide"),
             options.soundFirst);
}

void TestDashcamFixture::gpsBlocksLaidOutAsRecorded()
{
    QFETCH_GLOBAL(FixtureOptions, options);
    const QByteArray bytes = readAll(make(options));
    if (options.layout == FixtureLayout::UuidGps) {
        QVERIFY(!bytes.contains("freeGPS"));
        QVERIFY(bytes.contains(QByteArray::fromHex("9b630f8d637440ec8204bc5ff5091728")));
        return;
    }
    if (options.layout == FixtureLayout::Gpmf || options.layout == FixtureLayout::Camm) {
        QVERIFY(!bytes.contains("freeGPS"));
        if (options.layout == FixtureLayout::Gpmf)
            QCOMPARE(bytes.count("DEVC"), someRecords().size());
        QVERIFY(bytes.contains(options.layout == FixtureLayout::Gpmf ? "gpmd" : "camm"));
        return;
    }
    if (options.layout == FixtureLayout::Plain) {
        QVERIFY(!bytes.contains("freeGPS"));
        QVERIFY(!bytes.contains("RMC,"));
        return;
    }
    if (options.layout == FixtureLayout::SubtitleNmea) {
        QVERIFY(!bytes.contains("freeGPS"));
        // Each marker occurs once per cue, which makes its count the number of records, the one
        // without a fix included. Comma cues take precedence over the G-sensor ones.
        QCOMPARE(bytes.count(options.commaCues ? "M,+" : options.gsensorCues ? "GNRMC," : "$GPRMC,"),
                 someRecords().size());
        // The eight zeros are the version, flags and predefined field that precede the handler
        // type.
        QVERIFY(bytes.contains("hdlr" + QByteArray(8, '\0') + options.subtitleHandler));
        return;
    }
    if (options.layout == FixtureLayout::TransportStream) {
        QVector<QByteArray> payloads;
        for (int at = 0; at < bytes.size(); at += 188) {
            // A PID has 13 bits: the low five of byte 1, then byte 2. The shifted part has a zero
            // low byte, so the two conditions together match only because fixtureGpsPid is a
            // multiple of 256.
            if ((uchar(bytes[at + 1]) & 0x1f) << 8 == fixtureGpsPid && uchar(bytes[at + 2]) == 0)
                payloads.append(bytes.mid(at + 188 - 62, 62));
        }
        QCOMPARE(payloads.size(), someRecords().size());
        for (int i = 0; i < payloads.size(); ++i) {
            // A PES header of private stream 2 whose length, 0x38, is the 56 bytes after it: 6 +
            // 56 makes the 62 cut from the packet's end. The explicit 6 is needed because the
            // literal contains zero bytes.
            QCOMPARE(payloads[i].left(6), QByteArray("\0\0\1\xbf\0\x38", 6));
            QCOMPARE(payloads[i].mid(6, 44), encodeGpsRecord(someRecords()[i]).left(44));
        }
        return;
    }
    if (options.layout == FixtureLayout::Pndm) {
        QVERIFY(!bytes.contains("freeGPS"));
        QCOMPARE(bytes.count("PNDM"), someRecords().size());
        QVERIFY(bytes.contains("hdlr" + QByteArray(8, '\0') + "text"));
        return;
    }
    if (options.layout == FixtureLayout::Gdat) {
        QVERIFY(!bytes.contains("freeGPS"));
        const int gdat = findBox(bytes, "gdat");
        // Decodes up to the end of the file, which works because gdat is the last box.
        const QByteArray json = QByteArray::fromBase64(bytes.mid(gdat + 8));
        QCOMPARE(json.count("\"datetime\""), someRecords().size());
        QVERIFY(json.startsWith("{\"gpsData\":["));
        return;
    }
    if (options.layout == FixtureLayout::FreeBox) {
        QVERIFY(!bytes.contains("freeGPS"));
        QCOMPARE(bytes.count("]$GPRMC,"), someRecords().size());
        // Two readings a record, then the end mark.
        const int accel = findBox(bytes, "3gf ");
        // For three records this is 8 + 10 * 7 = 78 bytes.
        QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + accel), quint32(8 + 10 * (2 * someRecords().size() + 1)));
        return;
    }
    if (options.layout == FixtureLayout::GpsBox) {
        QVERIFY(!bytes.contains("freeGPS"));
        // 36 bytes a record, and a record of zeros at the end.
        QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + bytes.lastIndexOf("GPS ") - 4),
                 quint32(8 + 36 * (someRecords().size() + 1)));
        return;
    }
    // From here on the layout is Mp4 or Mov, the two that store freeGPS blocks.
    const int blockBytes = gpsBlockBytes(options.layout);
    // The dialects' own bytes are the readers' tests' business.
    const bool dialect = options.form != RecordForm::Old && options.form != RecordForm::New;
    const bool oldForm = options.layout == FixtureLayout::Mov || options.form == RecordForm::Old;
    // The block header takes 16 bytes: size, "freeGPS " and remaining length. The new form starts
    // its record right there, the old form after 32 more zero bytes; MOV uses the old position
    // whatever the form says.
    const int recordAt = oldForm ? 48 : 16;
    QVector<int> blocks;
    // The match is on the type and name, so the block itself begins four bytes earlier, at its
    // size.
    for (int at = bytes.indexOf("freeGPS "); at >= 0; at = bytes.indexOf("freeGPS ", at + 1))
        blocks.append(at - 4);
    QCOMPARE(blocks.size(), someRecords().size());
    for (int i = 0; i < blocks.size(); ++i) {
        const QByteArray block = bytes.mid(blocks[i], blockBytes);
        QCOMPARE(qFromBigEndian<quint32>(block.constData()), quint32(blockBytes));
        // The length of the rest of the block, little-endian like the record.
        QCOMPARE(qFromLittleEndian<quint32>(block.constData() + 12), quint32(blockBytes - 16));
        if (dialect)
            continue;
        // In the new form this gap is empty and the comparison holds trivially.
        QCOMPARE(block.mid(16, recordAt - 16), QByteArray(recordAt - 16, '\0'));
        QCOMPARE(block.mid(recordAt, 64), encodeGpsRecord(someRecords()[i]));
        // The rest of the block after the 64-byte record must be zero padding.
        QCOMPARE(block.mid(recordAt + 64), QByteArray(blockBytes - recordAt - 64, '\0'));
    }
    // The index in moov holds a pair per block, its absolute file offset and its size, both
    // big-endian, starting 16 bytes into the box. The third block's pair is thus at 32 and 36. It
    // must list the blocks in file order, for the dialects too.
    if (options.layout == FixtureLayout::Mp4) {
        const int gps = bytes.lastIndexOf("gps ") - 4;
        for (int i = 0; i < blocks.size(); ++i) {
            QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + gps + 16 + 8 * i), quint32(blocks[i]));
            QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + gps + 20 + 8 * i), quint32(blockBytes));
        }
    }
}

void TestDashcamFixture::playsInLibVlc()
{
    QFETCH_GLOBAL(FixtureOptions, options);
    const int frames = VlcFrames::framesPlayed(make(options), 10, 320, 240);
    // The message is the number of frames reached, which tells a recording that stalls from one
    // that never starts.
    QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDashcamFixture)
#include "tst_dashcamfixture.moc"
