/*
 * Tests how recordings that lost their end are recognised and how their GPS lines are still read.
 * The first test puts small files together box by box and checks the verdict and the offsets of
 * the media data. The second makes complete fixtures in each form of GPS block, cuts them at
 * chosen places and expects the lines of just those records that survived. Its expected text comes
 * from reading the complete file first. All files are written to one temporary directory and
 * overwritten row by row.
 */
#include <QTemporaryDir>
#include <QTest>

#include "track/cutshortdetection.h"
#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

// Lets FixtureOptions be a column type for QTest; the declaration has to precede its use there.
Q_DECLARE_METATYPE(FixtureOptions)

namespace {

// 16 bytes in all: a header of eight and a payload of eight. The offsets expected below build on
// that.
const QByteArray ftyp = box("ftyp", "isom" + be32(0));

// The second test fetches a variable of the same name, which hides this function; it is called
// there as ::options.
FixtureOptions options(FixtureLayout layout, RecordForm form = RecordForm::New)
{
    FixtureOptions o;
    o.layout = layout;
    o.form = form;
    return o;
}

std::string gpsLines(const QString &path)
{
    return readGpsLog(QFile::encodeName(path).constData()).lines;
}

// The first `count` lines of text.
std::string firstLines(const std::string &text, int count)
{
    // Each step moves past the next line feed, so every line must end in one. Asking for more
    // lines than there are returns the whole text.
    size_t end = 0;
    for (int i = 0; i < count && end < text.size(); ++i)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

} // namespace

class TestCutShortDetection : public QObject
{
    Q_OBJECT

private slots:
    void detection_data();
    void detection();
    void gpsWithoutIndex_data();
    void gpsWithoutIndex();

private:
    QTemporaryDir m_dir;
};

void TestCutShortDetection::detection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<qint64>("mdatPayload");
    QTest::addColumn<qint64>("mdatEnd");

    const QByteArray media(100, 'm');
    const QByteArray moov = box("moov", box("mvhd", QByteArray(100, '\0')));
    // The media data starts after the ftyp box and the eight bytes of the mdat header, at 24. In
    // rows that expect false, both offsets are zero and are not compared.
    const qint64 payload = ftyp.size() + 8;
    QTest::newRow("complete recording") << ftyp + box("mdat", media) + moov << false << qint64(0) << qint64(0);
    // The index is already there, so a cut in the media behind it does not count as this kind of
    // damage.
    QTest::newRow("index first, media cut") << ftyp + moov + box("mdat", media).left(60) << false << qint64(0)
                                            << qint64(0);
    // The box claims 108 bytes but only 60 are left, so the end is that of the file, 76, not the
    // claimed 124.
    QTest::newRow("media cut inside") << ftyp + box("mdat", media).left(60) << true << payload << qint64(ftyp.size() + 60);
    QTest::newRow("media complete, no index") << ftyp + box("mdat", media) << true << payload
                                              << qint64(ftyp.size() + 108);
    QTest::newRow("index cut inside") << ftyp + box("mdat", media) + moov.left(50) << true << payload
                                      << qint64(ftyp.size() + 108);
    // Five bytes are too few for a box header of eight; the media still ends where its own size
    // says.
    QTest::newRow("index header cut") << ftyp + box("mdat", media) + moov.left(5) << true << payload
                                      << qint64(ftyp.size() + 108);
    // A size of 0 means that the box runs to the end of the file.
    QTest::newRow("media size 0, as while recording") << ftyp + be32(0) + "mdat" + media << true << payload
                                                      << qint64(ftyp.size() + 108);
    // A size of 1 announces a 64-bit size after the type, which makes the header 16 bytes long and
    // the payload start at 32.
    QTest::newRow("64-bit media size not yet written")
        << ftyp + be32(1) + "mdat" + QByteArray(8, '\0') + media << true << qint64(ftyp.size() + 16)
        << qint64(ftyp.size() + 116);
    QTest::newRow("no ftyp") << box("mdat", media).left(60) << false << qint64(0) << qint64(0);
    QTest::newRow("no media") << ftyp + moov.left(50) << false << qint64(0) << qint64(0);
    QTest::newRow("fragments") << ftyp + box("moof", media) + box("mdat", media) << false << qint64(0) << qint64(0);
    // A size of 3 is smaller than the header itself, so what follows cannot be a box and the file
    // is not taken for a cut recording.
    QTest::newRow("broken header after the media") << ftyp + box("mdat", media) + be32(3) + "junk" + media << false
                                                   << qint64(0) << qint64(0);
    QTest::newRow("empty file") << QByteArray() << false << qint64(0) << qint64(0);
}

void TestCutShortDetection::detection()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, cutShort);
    QFETCH(qint64, mdatPayload);
    QFETCH(qint64, mdatEnd);

    const QString path = m_dir.filePath("detect.mp4");
    writeFile(path, file);
    CutShortLayout layout;
    QCOMPARE(detectCutShort(path, &layout), cutShort);
    if (cutShort) {
        QCOMPARE(layout.mdatPayload, mdatPayload);
        QCOMPARE(layout.mdatEnd, mdatEnd);
        QCOMPARE(layout.fileSize, qint64(file.size()));
    }
}

void TestCutShortDetection::gpsWithoutIndex_data()
{
    QTest::addColumn<FixtureOptions>("options");
    // Where the cut falls: a share of the media data, or bytes from the end
    // of the record of the block nearest it.
    QTest::addColumn<double>("share");
    // When false, the cut stays at the share of the media and the next column is not used.
    QTest::addColumn<bool>("inBlock");
    QTest::addColumn<int>("fromRecordEnd");

    for (const auto &layout : {std::make_pair("mp4 new form", options(FixtureLayout::Mp4)),
                               std::make_pair("mp4 old form", options(FixtureLayout::Mp4, RecordForm::Old)),
                               std::make_pair("mp4 old form with doubles", options(FixtureLayout::Mp4, RecordForm::OldWithDoubles)),
                               std::make_pair("mp4 NMEA text blocks", options(FixtureLayout::Mp4, RecordForm::NmeaText)),
                               std::make_pair("mp4 $S records", options(FixtureLayout::Mp4, RecordForm::SRecords)),
                               std::make_pair("mov", options(FixtureLayout::Mov))}) {
        QTest::addRow("%s, cut at the index", layout.first) << layout.second << 1.0 << false << 0;
        QTest::addRow("%s, cut at two thirds", layout.first) << layout.second << 0.66 << false << 0;
        QTest::addRow("%s, cut inside a record", layout.first) << layout.second << 0.5 << true << -30;
        // One missing byte is enough to lose the record, while in the row below the cut falls
        // right behind it and the record counts.
        QTest::addRow("%s, cut just before a record's end", layout.first) << layout.second << 0.4 << true << -1;
        QTest::addRow("%s, cut just after a record", layout.first) << layout.second << 0.3 << true << 0;
    }
}

// The route of a recording cut short is its fixes up to the cut, found
// without the index, in every form of the blocks; the block whose record
// the cut splits gives none.
void TestCutShortDetection::gpsWithoutIndex()
{
    QFETCH(FixtureOptions, options);
    QFETCH(double, share);
    QFETCH(bool, inBlock);
    QFETCH(int, fromRecordEnd);

    const bool mov = options.layout == FixtureLayout::Mov;
    const QString full = makeRecording(m_dir.filePath(mov ? "full.mov" : "full.mp4"), movingRecords(30), options);
    const QByteArray bytes = readAll(full);
    const std::string all = gpsLines(full);
    // The complete file must give all 30 lines, or a comparison with its first lines would prove
    // little.
    QCOMPARE(int(std::count(all.begin(), all.end(), '\n')), 30);

    QVector<int> blocks;
    // The marker follows the block's four-byte size, so the block starts four bytes before it.
    for (int at = bytes.indexOf("freeGPS "); at >= 0; at = bytes.indexOf("freeGPS ", at + 1))
        blocks.append(at - 4);
    QCOMPARE(blocks.size(), 30);
    // Likewise four bytes before the type. A share of 1.0 thus keeps all the media and nothing of
    // the index.
    const int moovAt = bytes.lastIndexOf("moov") - 4;
    qint64 cut = qint64(moovAt * share);
    if (inBlock) {
        // The first block starting at or after the cut; the search needs the ascending order in
        // which the blocks were found. With a record end of 80 and -30, the file then stops 50
        // bytes into that block.
        const int nearest = *std::lower_bound(blocks.begin(), blocks.end(), int(cut));
        cut = nearest + recordEnd(bytes, nearest, options) + fromRecordEnd;
    }
    // Counts the records that end at or before the cut; one that ends exactly there is complete.
    const int expected = int(std::count_if(blocks.begin(), blocks.end(),
                                           [&](int b) { return b + recordEnd(bytes, b, options) <= cut; }));

    std::string lines = firstLines(all, expected);
    // A record whose doubles the cut splits is still given, as floats.
    const auto split = std::find_if(blocks.begin(), blocks.end(), [&](int b) { return b + 112 <= cut && b + 0x88 > cut; });
    if (options.form == RecordForm::OldWithDoubles && split != blocks.end()) {
        // The same drive in the form without doubles supplies the one extra line. Cutting off
        // lines.size() characters relies on the earlier lines being equally long in both forms.
        const std::string floats = gpsLines(
            makeRecording(m_dir.filePath("floats.mp4"), movingRecords(30), ::options(FixtureLayout::Mp4, RecordForm::Old)));
        lines += firstLines(floats, expected + 1).substr(lines.size());
    }

    const QString cutPath = cutRecording(full, m_dir.filePath(mov ? "cut.mov" : "cut.mp4"), cut);
    CutShortLayout layout;
    QVERIFY(detectCutShort(cutPath, &layout));
    const std::string recovered = gpsLines(cutPath);
    QCOMPARE(recovered, lines);
    // An empty result would match an empty expectation, so each row has to leave at least one
    // whole record.
    QVERIFY(expected > 0);
}

QTEST_GUILESS_MAIN(TestCutShortDetection)
#include "tst_cutshortdetection.moc"
