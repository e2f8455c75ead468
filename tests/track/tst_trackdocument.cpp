#include "track/trackdocument.h"

#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"
#include "filesizelimit.h"
#include "readonlyfolder.h"
#include "trackfixtures.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

#include <unistd.h>

using namespace TrackFixtures;

namespace {

struct Position {
    double lat;
    double lng;
};

// The positions of the valid samples, as the export should hold them.
QVector<Position> validPositions(const VoFileInfoModel &model)
{
    QVector<Position> positions;
    for (const VoGPSModel *s : model.samples()) {
        if (s->m_status == 'A')
            positions.append({s->m_wgsLat, s->m_wgsLng});
    }
    return positions;
}

// Per track (GPX) or placemark (KML): its name and positions.
struct ParsedTrack {
    QString name;
    QVector<Position> positions;
};

QVector<ParsedTrack> parseGpx(const QByteArray &text, QString *error)
{
    QVector<ParsedTrack> tracks;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("trk"))
            tracks.append(ParsedTrack());
        else if (xml.name() == QLatin1String("name") && !tracks.isEmpty())
            tracks.last().name = xml.readElementText();
        else if (xml.name() == QLatin1String("trkpt") && !tracks.isEmpty())
            tracks.last().positions.append(
                {xml.attributes().value("lat").toDouble(), xml.attributes().value("lon").toDouble()});
    }
    *error = xml.hasError() ? xml.errorString() : QString();
    return tracks;
}

QVector<ParsedTrack> parseKml(const QByteArray &text, QString *error)
{
    QVector<ParsedTrack> placemarks;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("kml") && xml.namespaceUri() != QLatin1String("http://www.opengis.net/kml/2.2"))
            *error = QStringLiteral("not KML 2.2");
        if (xml.name() == QLatin1String("Placemark"))
            placemarks.append(ParsedTrack());
        else if (xml.name() == QLatin1String("name") && !placemarks.isEmpty())
            placemarks.last().name = xml.readElementText();
        else if (xml.name() == QLatin1String("coordinates") && !placemarks.isEmpty()) {
            for (const QString &tuple : xml.readElementText().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringList lngLat = tuple.split(QLatin1Char(','));
                placemarks.last().positions.append({lngLat.value(1).toDouble(), lngLat.value(0).toDouble()});
            }
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return placemarks;
}

// gpsbabel's reading of a track file as unicsv: its exit code and text.
QPair<int, QString> gpsbabelRead(const QString &format, const QString &path)
{
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"), {"-t", "-i", format, "-f", path, "-o", "unicsv", "-F", "-"});
    if (!babel.waitForFinished(30000))
        return {-1, QString()};
    return {babel.exitCode(), QString::fromUtf8(babel.readAllStandardOutput() + babel.readAllStandardError())};
}

} // namespace

class TestTrackDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsParseBack_data();
    void exportsParseBack();
    void csvHasEveryRow();
    void gpsbabelReadsThem_data();
    void gpsbabelReadsThem();
    void failedExportLeavesNothing_data();
    void failedExportLeavesNothing();
    void formatNames();

private:
    QList<const VoFileInfoModel *> recordings() const { return {m_kyoto.get(), m_shenzhen.get()}; }

    QTemporaryDir m_dir;
    std::unique_ptr<VoFileInfoModel> m_kyoto;
    std::unique_ptr<VoFileInfoModel> m_shenzhen;
};

void TestTrackDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir("cache"));
    FixtureRecord later = record('A', 3541.5f, 13945.75f, 20.0f);
    later.second = 47;
    const QString kyoto = makeRecording(m_dir.filePath("kyoto & co.MP4"),
                                        {record('A', 3541.25f, 13945.5f, 12.25f), record('V', 0, 0), later});
    FixtureOptions mov;
    mov.layout = FixtureLayout::Mov;
    const QString shenzhen = makeRecording(
        m_dir.filePath("shenzhen.mov"),
        {record('A', 2232.4f, 11403.6f, 30.0f), record('A', 2232.5f, 11403.7f, 31.0f), record('A', 2232.6f, 11403.8f)},
        mov);
    m_kyoto = std::make_unique<VoFileInfoModel>("kyoto & co.MP4", kyoto, m_dir.filePath("cache"));
    m_shenzhen = std::make_unique<VoFileInfoModel>("shenzhen.mov", shenzhen, m_dir.filePath("cache"));
    QCOMPARE(m_kyoto->samples().size(), 3);
    QCOMPARE(m_shenzhen->samples().size(), 3);
}

void TestTrackDocument::exportsParseBack_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("GPX 1.1") << int(TrackFormat::Gpx);
    QTest::newRow("KML 2.2") << int(TrackFormat::Kml);
}

void TestTrackDocument::exportsParseBack()
{
    QFETCH(int, format);
    const QString path = m_dir.filePath("both." + trackFormatSuffix(TrackFormat(format)));
    QString error;
    QVERIFY2(saveTrackFile(path, TrackFormat(format), recordings(), &error), qPrintable(error));
    const QByteArray text = readAll(path);

    QString parseError;
    const QVector<ParsedTrack> tracks = TrackFormat(format) == TrackFormat::Gpx ? parseGpx(text, &parseError)
                                                                                : parseKml(text, &parseError);
    QVERIFY2(parseError.isEmpty(), qPrintable(parseError));
    // One track per recording, in the order given, valid samples only.
    QCOMPARE(tracks.size(), 2);
    const QList<const VoFileInfoModel *> models = recordings();
    for (int t = 0; t < 2; ++t) {
        QCOMPARE(tracks[t].name, models[t]->fileName());
        const QVector<Position> expected = validPositions(*models[t]);
        QCOMPARE(tracks[t].positions.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY(qAbs(tracks[t].positions[i].lat - expected[i].lat) < 1e-6);
            QVERIFY(qAbs(tracks[t].positions[i].lng - expected[i].lng) < 1e-6);
        }
    }
    QCOMPARE(tracks[0].positions.size(), 2);
    if (TrackFormat(format) == TrackFormat::Gpx) {
        QVERIFY(text.contains("<time>2023-01-15T08:30:47Z</time>"));
        // 12.25 knots in metres per second, and the course.
        QVERIFY(text.contains("<gpxtpx:speed>6.302</gpxtpx:speed>"));
        QVERIFY(text.contains("<gpxtpx:course>90.00</gpxtpx:course>"));
    } else {
        QVERIFY(text.contains("<begin>2023-01-15T08:30:45Z</begin>"));
        QVERIFY(text.contains("<end>2023-01-15T08:30:47Z</end>"));
        QVERIFY(text.contains("<LineString>"));
    }
}

void TestTrackDocument::csvHasEveryRow()
{
    TrackDocument document(TrackFormat::Csv);
    document.add(*m_kyoto);
    document.add(*m_shenzhen);
    const QList<QByteArray> lines = document.finish().trimmed().split('\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QByteArray("file,status,time,wgs_lat,wgs_lng,bd_lat,bd_lng,speed_knot,speed_kmh,heading,gx,gy,gz"));
    // Every sample, void ones too; a name with a comma would be quoted.
    QCOMPARE(lines[2].split(',')[1], QByteArray("V"));
    QVERIFY(lines[4].startsWith(QFile::encodeName(m_shenzhen->filePath()) + ",A,"));

    // gpsbabel's CSV reader takes the times.
    const QString path = m_dir.filePath("babel.csv");
    QString error;
    QVERIFY2(saveTrackFile(path, TrackFormat::Csv, recordings(), &error), qPrintable(error));
    const QPair<int, QString> read = gpsbabelRead(QStringLiteral("unicsv"), path);
    QVERIFY2(read.first == 0, qPrintable(read.second));
    const QDateTime first = m_kyoto->samples().first()->utcTime();
    QVERIFY(first.isValid());
    QVERIFY2(read.second.contains(first.toString(QStringLiteral("yyyy/MM/dd,hh:mm:ss"))), qPrintable(read.second));
}

void TestTrackDocument::gpsbabelReadsThem_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("babelFormat");
    QTest::newRow("GPX") << int(TrackFormat::Gpx) << QStringLiteral("gpx");
    QTest::newRow("KML") << int(TrackFormat::Kml) << QStringLiteral("kml");
}

void TestTrackDocument::gpsbabelReadsThem()
{
    QFETCH(int, format);
    QFETCH(QString, babelFormat);
    if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty())
        QFAIL("gpsbabel is not installed (scripts/bootstrap installs it)");
    const QString path = m_dir.filePath("babel." + babelFormat);
    QString error;
    QVERIFY2(saveTrackFile(path, TrackFormat(format), recordings(), &error), qPrintable(error));
    const QPair<int, QString> read = gpsbabelRead(babelFormat, path);
    QVERIFY2(read.first == 0, qPrintable(read.second));
    // A header line and the five valid positions.
    const QStringList lines = read.second.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 6);
    const QString firstLat = QString::number(m_kyoto->samples().first()->m_wgsLat, 'f', 6);
    QVERIFY2(lines.at(1).contains(firstLat), qPrintable(lines.at(1)));
}

void TestTrackDocument::failedExportLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
    QTest::newRow("a folder in the way") << QStringLiteral("folder");
    QTest::newRow("disk full half way, over an older export") << QStringLiteral("full");
}

void TestTrackDocument::failedExportLeavesNothing()
{
    QFETCH(QString, kind);
    QTemporaryDir target;
    QString path = QDir(target.path()).filePath("out.gpx");
    // Whatever the outcome, the folder can be removed again.
    const auto writable = qScopeGuard([&] { setFolderReadOnly(target.path(), false); });
    if (kind == QLatin1String("read-only")) {
        if (!setFolderReadOnly(target.path(), true))
            QSKIP("root, and this file system has no immutable flag: the other rows fail the save instead");
    } else if (kind == QLatin1String("folder")) {
        // Written in full, then the rename fails: the temporary file goes.
        QVERIFY(QDir(target.path()).mkdir("out.gpx"));
    } else {
        writeFile(path, "older export");
    }
    const QStringList before = QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QString error;
    bool saved = false;
    if (kind == QLatin1String("full")) {
        {
            const FileSizeLimit full(200);
            QVERIFY(full.isSet());
            saved = saveTrackFile(path, TrackFormat::Gpx, recordings(), &error);
        }
        QCOMPARE(readAll(path), QByteArray("older export"));
    } else {
        saved = saveTrackFile(path, TrackFormat::Gpx, recordings(), &error);
    }
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestTrackDocument::formatNames()
{
    TrackFormat format = TrackFormat::Csv;
    QVERIFY(trackFormatFromName(QStringLiteral("KML"), &format));
    QCOMPARE(format, TrackFormat::Kml);
    QVERIFY(trackFormatFromName(QStringLiteral("gpx"), &format));
    QCOMPARE(format, TrackFormat::Gpx);
    QVERIFY(!trackFormatFromName(QStringLiteral("json"), &format));
    QCOMPARE(format, TrackFormat::Gpx);
}

QTEST_APPLESS_MAIN(TestTrackDocument)
#include "tst_trackdocument.moc"
