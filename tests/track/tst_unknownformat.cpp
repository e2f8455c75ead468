// Recordings that hold GPS in a layout no reader decodes (a cipher, or a
// track of a known name holding records of no published layout) are told
// apart from recordings without GPS.

#include <QTemporaryDir>
#include <QTest>

#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

Q_DECLARE_METATYPE(FixtureOptions)

namespace {

const QByteArray xorSignature = QByteArray::fromHex("aaaaf2e1f0ee5454");
const QByteArray shiftSignature = "4W`b]S<";

FixtureOptions layout(FixtureLayout l)
{
    FixtureOptions options;
    options.layout = l;
    return options;
}

} // namespace

class TestUnknownFormat : public QObject
{
    Q_OBJECT

private slots:
    void cipheredOrUnpublished_data();
    void cipheredOrUnpublished();

private:
    QTemporaryDir m_dir;
};

void TestUnknownFormat::cipheredOrUnpublished_data()
{
    QTest::addColumn<FixtureOptions>("options");
    // Bytes written over each GPS block (from its box start), or over each
    // "DEVC" key, and how many of them.
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<int>("patched");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");

    const int unknown = int(TrackStatus::UnknownFormat);
    QTest::newRow("freeGPS index, text XOR 0xAA") << layout(FixtureLayout::Mp4) << 18 << xorSignature << 3
                                                  << QByteArray("freeGPS") << unknown << 0;
    QTest::newRow("freeGPS index, text shifted by 16") << layout(FixtureLayout::Mp4) << 60 << shiftSignature << 3
                                                       << QByteArray("freeGPS") << unknown << 0;
    QTest::newRow("freeGPS index, one block ciphered of three")
        << layout(FixtureLayout::Mp4) << 18 << xorSignature << 1 << QByteArray("freeGPS") << int(TrackStatus::Read)
        << 2;
    QTest::newRow("freeGPS in MOV, text XOR 0xAA") << layout(FixtureLayout::Mov) << 18 << xorSignature << 3
                                                   << QByteArray("freeGPS/MOV") << unknown << 0;
    QTest::newRow("gpmd track without GPMF") << layout(FixtureLayout::Gpmf) << 0 << QByteArray("LIGO") << 3
                                             << QByteArray("gpmd (not GPMF)") << unknown << 0;
    // The first sample tells the family; a later key of another name nests
    // the same streams.
    QTest::newRow("gpmd track of GPMF, a later sample under another key")
        << layout(FixtureLayout::Gpmf) << 0 << QByteArray("LIGO") << -1 << QByteArray("GPMF")
        << int(TrackStatus::Read) << 3;
}

void TestUnknownFormat::cipheredOrUnpublished()
{
    QFETCH(FixtureOptions, options);
    QFETCH(int, at);
    QFETCH(QByteArray, patch);
    QFETCH(int, patched);
    QFETCH(QByteArray, format);
    QFETCH(int, status);
    QFETCH(int, lines);

    const QVector<FixtureRecord> records{record('A', 3541.25f, 13945.5f), record('A', 3541.5f, 13945.75f),
                                         record('A', 3541.75f, 13946.0f)};
    const QString path = makeRecording(m_dir.filePath(QTest::currentDataTag()), records, options);
    QByteArray bytes = readAll(path);
    const bool gpmf = options.layout == FixtureLayout::Gpmf;
    const QByteArray marker = gpmf ? "DEVC" : "freeGPS ";
    const int shift = gpmf ? 0 : -4;
    QVector<int> found;
    for (int i = bytes.indexOf(marker); i >= 0; i = bytes.indexOf(marker, i + 1))
        found.append(i + shift);
    QCOMPARE(found.size(), records.size());
    // -1: only the last one.
    for (int i = patched < 0 ? found.size() - 1 : 0; i < (patched < 0 ? found.size() : patched); ++i)
        bytes.replace(found[i] + at, patch.size(), patch);
    writeFile(path, bytes);

    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    QCOMPARE(QByteArray::fromStdString(result.format), format);
    QCOMPARE(int(result.status), status);
    QCOMPARE(int(std::count(result.lines.begin(), result.lines.end(), '\n')), lines);
}

QTEST_GUILESS_MAIN(TestUnknownFormat)
#include "tst_unknownformat.moc"
