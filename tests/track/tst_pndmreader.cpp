// "PNDM" samples in a text track: hand-built tracks of each shape, timed
// from the movie's creation, and a fixture recording.

#include <QTemporaryDir>
#include <QTest>

#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

QByteArray be16(quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 2);
}

// 35.6875 N, 139.7583 W as 2^31 / 180 units, 14 mph.
const QByteArray pndm = "PNDM" + QByteArray(4, '\0') + be16(14) + QByteArray(2, '\0') + be32(425768459)
    + be32(quint32(-1667381864));
// The latitude is stored as a whole number of units of 180/2^31 degree, about 0.000005 minute, so
// 35.6875 comes back as 41.249998 minutes and not 41.25. The negative longitude gives W, and 14
// mph is 12.17 knots.
const QByteArray line = "A20230115083045,3541.249998,N,13945.500000,W,12.17,0.00,0,0,0\n";
// replace() edits in place, so it works on a copy of the const line; the digits 083045 occur once
// in it.
const QByteArray lineLater = QByteArray(line).replace("083045", "083046");

// A text sample starts with its byte count as a 16-bit word: the 20 bytes of pndm become a 22-byte
// cue that begins 00 14.
QByteArray cue(const QByteArray &text)
{
    return be16(quint16(text.size())) + text;
}

// The defaults describe a track that is read; a row changes just the field it is about.
struct TextTrack {
    QByteArray handler = "text";
    QByteArray entry = "tx3g";
    quint32 timescale = 1000;
    // Time-to-sample runs (count, duration); one of 1500 each by default.
    QVector<QPair<quint32, quint32>> times;
};

// ftyp, mdat of the samples, moov created 2023-01-15 08:30:45 UTC with one
// text track holding them, one chunk each.
QByteArray textFile(const QVector<QByteArray> &samples, const TextTrack &t = TextTrack())
{
    const QByteArray ftyp = box("ftyp", "mp42" + be32(0));
    QByteArray media, sizes, offsets;
    for (const QByteArray &s : samples) {
        // Taken before the sample is appended, so media.size() is where the sample starts. ftyp is
        // 16 bytes and the mdat header 8, so three 22-byte cues lie at 24, 46 and 68.
        offsets += be32(quint32(ftyp.size() + 8 + media.size()));
        sizes += be32(quint32(s.size()));
        media += s;
    }
    const quint32 count = quint32(samples.size());
    QByteArray stts;
    // With no runs given, a single run covers all samples; at 1000 ticks a second, 1500 ticks are
    // 1.5 s.
    const QVector<QPair<quint32, quint32>> runs = t.times.isEmpty() ? QVector<QPair<quint32, quint32>>{{count, 1500}} : t.times;
    for (const auto &run : runs)
        stts += be32(run.first) + be32(run.second);
    // The one stsc run puts one sample in each chunk, so stco needs an offset per sample. The zero
    // before the count in stsz says that sizes differ and a table of them follows.
    const QByteArray stbl = box("stbl", box("stsd", be32(0) + be32(1) + box(t.entry, QByteArray(8, '\0')))
                                            + box("stts", be32(0) + be32(quint32(runs.size())) + stts)
                                            + box("stsc", be32(0) + be32(1) + be32(1) + be32(1) + be32(1))
                                            + box("stsz", be32(0) + be32(0) + be32(count) + sizes)
                                            + box("stco", be32(0) + be32(count) + offsets));
    const QByteArray mdia = box("mdia", box("mdhd", be32(0) + be32(0) + be32(0) + be32(t.timescale) + be32(0) + be32(0))
                                            + box("hdlr", be32(0) + be32(0) + t.handler + QByteArray(12, '\0'))
                                            + box("minf", stbl));
    // MP4 counts seconds from 1904-01-01, 2082844800 before the Unix epoch: 3756616245 is Unix
    // time 1673771445. The 92 zero bytes fill the box up to the 100 bytes of a version 0 header.
    const QByteArray mvhd = box("mvhd", be32(0) + be32(3756616245u) + QByteArray(92, '\0'));
    // mdat must directly follow ftyp, because the chunk offsets were computed for that order.
    return ftyp + box("mdat", media) + box("moov", mvhd + box("trak", mdia));
}

} // namespace

class TestPndmReader : public QObject
{
    Q_OBJECT

private slots:
    void tracks_data();
    void tracks();
    void fixtureRecording();

private:
    // Rows of tracks() overwrite the same pndm.mp4 here, one after the other.
    QTemporaryDir m_dir;
};

void TestPndmReader::tracks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("lines");

    const QByteArray family = "PNDM";
    QTest::newRow("cue with its length word") << textFile({cue(pndm)}) << family << line;
    QTest::newRow("bare sample") << textFile({pndm}) << family << line;
    // The 32-bit size word counts itself: 4 + 20 = 24 bytes, inside a cue whose own length word is
    // 24 too.
    QTest::newRow("size word before the signature") << textFile({cue(be32(24) + pndm)}) << family << line;
    // 1.5 s a sample: the second starts at 08:30:46.5, the third at 48.
    QTest::newRow("timed from the movie's creation, to the second below")
        << textFile({cue(pndm), cue(pndm), cue(pndm)}) << family
        << line + lineLater + QByteArray(line).replace("083045", "083048");
    // With no ticks per second a start time cannot be divided out, so both samples keep 08:30:45.
    TextTrack zero;
    zero.timescale = 0;
    QTest::newRow("time scale 0: every sample at the creation")
        << textFile({cue(pndm), cue(pndm)}, zero) << family << line + line;
    // The one run covers the first sample and ends at 1.0 s; the second and third both start
    // there, at 08:30:46.
    TextTrack shortRuns;
    shortRuns.times = {{1, 1000}};
    QTest::newRow("samples the time runs miss start where they end")
        << textFile({cue(pndm), cue(pndm), cue(pndm)}, shortRuns) << family << line + lineLater + lineLater;
    // left(12) keeps the signature and the speed, and both coordinates change sign: negative
    // latitude is south, positive longitude is east.
    QTest::newRow("south and west") << textFile({cue(pndm.left(12) + be32(quint32(-425768459)) + be32(1667381864))})
                                    << family << QByteArray(line).replace(",N,", ",S,").replace(",W,", ",E,");
    // The middle cue holds 19 of the 20 bytes. It gives no line but still takes its 1.5 s, so the
    // third sample stays at 3.0 s, which is 08:30:48.
    QTest::newRow("sample cut short is skipped") << textFile({cue(pndm), cue(pndm.left(19)), cue(pndm)})
                                                 << family << line + QByteArray(line).replace("083045", "083048");
    TextTrack subtitle;
    subtitle.handler = "sbtl";
    QTest::newRow("sbtl handler with a tx3g entry") << textFile({cue(pndm)}, subtitle) << family << line;
    subtitle.entry = "stpp";
    QTest::newRow("sbtl handler with another entry is not read") << textFile({cue(pndm)}, subtitle) << QByteArray()
                                                                 << QByteArray();
    TextTrack video;
    video.handler = "vide";
    QTest::newRow("video track is not read") << textFile({cue(pndm)}, video) << QByteArray() << QByteArray();
    // The first sample decides for the whole track: the valid second cue gives no line either.
    QTest::newRow("first sample of other text is not read") << textFile({cue("hello"), cue(pndm)}) << QByteArray()
                                                            << QByteArray();
}

void TestPndmReader::tracks()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, lines);
    const QString path = m_dir.filePath("pndm.mp4");
    writeFile(path, file);
    // The encoded name is a temporary that lives until the end of this statement, so its pointer
    // is valid for the whole call.
    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    QCOMPARE(QByteArray::fromStdString(result.format), format);
    QCOMPARE(QByteArray::fromStdString(result.lines), lines);
}

// The fixture's three cues share the base recording's three seconds.
void TestPndmReader::fixtureRecording()
{
    FixtureOptions options;
    options.layout = FixtureLayout::Pndm;
    const QString path = makeRecording(m_dir.filePath("fixture.mp4"),
                                       {record('A', 3541.25f, 13945.5f, 12.25f), record('A', 3541.25f, 13945.5f, 12.25f),
                                        record('A', 3541.25f, 13945.5f, 12.25f)},
                                       options);
    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    QCOMPARE(QByteArray::fromStdString(result.format), QByteArray("PNDM"));
    // 12.25 knots are 14.1 mph; stored as 14, they come back as 12.17 knots. The longitude is
    // positive here, hence E.
    const QByteArray east = "A20230115083045,3541.249998,N,13945.500000,E,12.17,0.00,0,0,0\n";
    QCOMPARE(QByteArray::fromStdString(result.lines),
             east + QByteArray(east).replace("083045", "083046") + QByteArray(east).replace("083045", "083047"));
}

QTEST_GUILESS_MAIN(TestPndmReader)
#include "tst_pndmreader.moc"
