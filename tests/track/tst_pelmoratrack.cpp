#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(PELMORA_TRACK_TOOL), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

class TestPelmoraTrack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cacheFormat();
    void json();
    void gpx();
    void csv();
    void badFilesAreReportedAndSkipped();
    void outputFile();

private:
    QTemporaryDir m_dir;
    QString m_mp4;
    QString m_mov;
};

void TestPelmoraTrack::initTestCase()
{
    QVERIFY(m_dir.isValid());
    FixtureRecord second = record('A', 3541.5f, 13945.75f, 20.0f);
    second.second = 46;
    m_mp4 = makeRecording(m_dir.filePath("2023_0115_083045_001.MP4"),
                          {record('A', 3541.25f, 13945.5f, 12.25f), record('V', 0, 0), second});
    FixtureOptions mov;
    mov.layout = FixtureLayout::Mov;
    m_mov = makeRecording(m_dir.filePath("shenzhen.mov"),
                          {record('A', 2232.4f, 11403.6f, 30.0f), record('A', 2232.5f, 11403.7f, 31.0f)}, mov);
}

void TestPelmoraTrack::cacheFormat()
{
    const QString cachePath = m_dir.filePath("expected.txt");
    captureStdout([&] {
        extractGpsTrack(QFile::encodeName(m_mp4).constData(), QFile::encodeName(cachePath).constData(), FileKindMp4);
    });
    const QString cacheHome = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QStringList cachedBefore = filesBelow(cacheHome);

    const Run run = runTool({m_mp4});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, readAll(cachePath));
    QCOMPARE(run.out.count('\n'), 3);
    // The extraction's diagnostics go to standard error, never into the output.
    QVERIFY(run.err.contains("Filesize:"));
    QVERIFY(run.err.contains("is new gps info"));
    // The viewer's cache is left alone.
    QCOMPARE(filesBelow(cacheHome), cachedBefore);
}

void TestPelmoraTrack::json()
{
    const Run run = runTool({"--format", "json", m_mp4, m_mov});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonArray files = QJsonDocument::fromJson(run.out, &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(files.size(), 2);

    const QJsonObject kyoto = files[0].toObject();
    QCOMPARE(kyoto["file"].toString(), QDir::toNativeSeparators(m_mp4));
    const QJsonArray samples = kyoto["samples"].toArray();
    QCOMPARE(samples.size(), 3);
    const QJsonObject first = samples[0].toObject();
    QCOMPARE(first["status"].toString(), QStringLiteral("A"));
    QCOMPARE(first["time"].toString(), QStringLiteral("20230115083045"));
    QVERIFY(qAbs(first["wgsLat"].toDouble() - (35 + 41.25 / 60)) < 2e-5);
    QVERIFY(qAbs(first["wgsLng"].toDouble() - (139 + 45.5 / 60)) < 2e-5);
    QCOMPARE(first["bdLat"].toDouble(), first["wgsLat"].toDouble());
    QCOMPARE(first["speedKnot"].toDouble(), 12.25);
    QCOMPARE(first["speedKmh"].toDouble(), 22.687);
    QCOMPARE(first["heading"].toDouble(), 90.0);
    QCOMPARE(first["gy"].toInt(), -34);
    QCOMPARE(samples[1].toObject()["status"].toString(), QStringLiteral("V"));
    QCOMPARE(kyoto["averageSpeedKnot"].toDouble(), 32.25 / 3);
    QCOMPARE(kyoto["averageSpeedKnotText"].toString(), QStringLiteral("10 Knot"));
    QCOMPARE(kyoto["averageSpeedKmhText"].toString(), QStringLiteral("19 Km/h"));
    QVERIFY(kyoto["distanceKmText"].toString().endsWith(" Km"));
    QVERIFY(kyoto["distanceMileText"].toString().endsWith(" mile"));
    QVERIFY(kyoto["distanceMetres"].toDouble() > 1e7);
    QVERIFY(kyoto["googlePointList"].toString().startsWith("[{lng:139.7583"));
    QCOMPARE(kyoto["baiduPointList"].toString(), kyoto["googlePointList"].toString());
    QCOMPARE(kyoto["hasGsensor"].toBool(), true);

    const QJsonObject shenzhen = files[1].toObject();
    QVERIFY(shenzhen["baiduPointList"].toString() != shenzhen["googlePointList"].toString());
    const QJsonObject converted = shenzhen["samples"].toArray()[0].toObject();
    QVERIFY(converted["bdLat"].toDouble() > converted["wgsLat"].toDouble());
}

void TestPelmoraTrack::gpx()
{
    const Run run = runTool({"--format", "gpx", m_mp4, m_mov});
    QCOMPARE(run.exitCode, 0);
    QXmlStreamReader xml(run.out);
    int tracks = 0;
    int points = 0;
    QStringList times;
    QStringList speeds;
    QString firstLat;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("gpx")) {
            QCOMPARE(xml.attributes().value("version").toString(), QStringLiteral("1.1"));
            QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://www.topografix.com/GPX/1/1"));
        } else if (xml.name() == QLatin1String("trk")) {
            ++tracks;
        } else if (xml.name() == QLatin1String("trkpt")) {
            if (!points++)
                firstLat = xml.attributes().value("lat").toString();
        } else if (xml.name() == QLatin1String("time")) {
            times.append(xml.readElementText());
        } else if (xml.name() == QLatin1String("speed")) {
            speeds.append(xml.readElementText());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(tracks, 2);
    // The V sample is no point.
    QCOMPARE(points, 4);
    QCOMPARE(times.value(0), QStringLiteral("2023-01-15T08:30:45Z"));
    QCOMPARE(times.value(1), QStringLiteral("2023-01-15T08:30:46Z"));
    QVERIFY(qAbs(firstLat.toDouble() - 35.6875) < 2e-5);
    // Knots to metres per second.
    QCOMPARE(speeds.value(0), QStringLiteral("6.302"));
}

void TestPelmoraTrack::csv()
{
    const Run run = runTool({"--format", "csv", m_mp4});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QByteArray("file,status,time,wgs_lat,wgs_lng,bd_lat,bd_lng,speed_knot,speed_kmh,heading,gx,gy,gz"));
    const QList<QByteArray> first = lines[1].split(',');
    QCOMPARE(first.size(), 13);
    QCOMPARE(first[1], QByteArray("A"));
    QCOMPARE(first[2], QByteArray("20230115083045"));
    QVERIFY(qAbs(first[3].toDouble() - 35.6875) < 2e-5);
    QCOMPARE(first[7], QByteArray("12.25"));
    QCOMPARE(first[8], QByteArray("22.687"));
    QCOMPARE(first[12], QByteArray("256"));
    QCOMPARE(lines[2].split(',')[1], QByteArray("V"));
}

void TestPelmoraTrack::badFilesAreReportedAndSkipped()
{
    const QString ts = makeRecording(m_dir.filePath("night.ts"), {record('A', 3541.25f, 13945.5f)});
    const QString text = m_dir.filePath("notes.mp4");
    writeFile(text, "not a recording at all\n");
    const Run run = runTool({"--format", "json", m_dir.filePath("missing.mp4"), m_mp4, ts, text, m_dir.path(), m_mov});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QJsonDocument::fromJson(run.out).array().size(), 2);
    QVERIFY2(run.err.contains("missing.mp4: cannot read the file"), run.err.constData());
    QVERIFY(run.err.contains("night.ts: no GPS log found"));
    QVERIFY(run.err.contains("notes.mp4: no GPS log found"));
    QVERIFY(run.err.contains(QFile::encodeName(m_dir.path()) + ": cannot read the file"));

    const Run wrongFormat = runTool({"--format", "kml", m_mp4});
    QCOMPARE(wrongFormat.exitCode, 2);
    QVERIFY(wrongFormat.out.isEmpty());
}

void TestPelmoraTrack::outputFile()
{
    const QString out = m_dir.filePath("track.csv");
    const Run run = runTool({"--format", "csv", "-o", out, m_mp4});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(readAll(out).startsWith("file,status,time,"));
    QCOMPARE(readAll(out).count('\n'), 4);
}

QTEST_GUILESS_MAIN(TestPelmoraTrack)
#include "tst_pelmoratrack.moc"
