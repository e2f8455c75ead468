/*
 * Runs the pelmora-track command line tool as a user would and checks its exit code, standard
 * output and standard error for each format, for bad input and for output that cannot be written.
 * Two small recordings made in initTestCase(), one MP4 and one MOV, serve most tests, which read
 * them and do not change them; damaged variants are written beside them. Across the tests the exit
 * code is 0 when all went well, 1 when some recording gave no complete track and 2 when the
 * arguments or the output failed.
 */
#include <cstring>
#include <limits>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "fullfolder.h"
#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

float randomFloat(QRandomGenerator *random)
{
    // Any bit pattern can come out, NaN, infinities and denormals included, which a random number
    // from a range would not give. Copying the bytes avoids reading an integer through a float
    // pointer.
    const quint32 bits = random->generate();
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// Records of random bytes; the status letter is never 'A', so none is a
// valid fix by chance.
QVector<FixtureRecord> garbageRecords(quint32 seed, int count)
{
    // The fixed seed gives the same records on each run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QVector<FixtureRecord> records;
    for (int i = 0; i < count; ++i) {
        FixtureRecord r;
        // The generator gives 32 unsigned bits, so about half of these become negative, far
        // outside any calendar or clock.
        r.hour = int(random.generate());
        r.minute = int(random.generate());
        r.second = int(random.generate());
        r.year = int(random.generate());
        r.month = int(random.generate());
        r.day = int(random.generate());
        r.status = char(random.bounded(256));
        if (r.status == 'A')
            r.status = 'a';
        r.northSouth = char(random.bounded(256));
        r.eastWest = char(random.bounded(256));
        r.lat = randomFloat(&random);
        r.lng = randomFloat(&random);
        r.speedKnot = randomFloat(&random);
        r.course = randomFloat(&random);
        r.gx = int(random.generate());
        r.gy = int(random.generate());
        r.gz = int(random.generate());
        records.append(r);
    }
    return records;
}

// The GPS index of an MP4 pointed at random places of the file.
void scrambleGpsIndex(const QString &path, quint32 seed)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The last match is taken because the same four bytes might also turn up earlier, in the
    // recorded data.
    const int index = bytes.lastIndexOf("gps ");
    QVERIFY(index > 4);
    // Counted from the tag, the number of entries is at byte 8, big-endian, and the entries follow
    // from byte 12, 8 bytes each.
    const quint32 count = qFromBigEndian<quint32>(bytes.constData() + index + 8);
    QVERIFY(count > 0);
    QRandomGenerator random(seed);
    // Just the first four bytes of an entry, its position, are replaced, by as many bytes, so
    // nothing in the file moves. Entry 2, for example, starts at index + 28.
    for (quint32 i = 0; i < count; ++i)
        bytes.replace(index + 12 + 8 * int(i), 4, be32(random.bounded(quint32(bytes.size()))));
    // Reading left the position at the end of the file; without going back the changed bytes would
    // be appended instead of replacing the old ones.
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QStringList filesBelow(const QString &dir)
{
    QStringList files;
    // A folder that does not exist gives an empty list, so the comparison in cacheFormat() also
    // works on a machine without a cache folder.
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
    void jsonText();
    void gpx();
    void csv();
    void kml();
    void badFilesAreReportedAndSkipped();
    void noValidSampleIsAFailure();
    void cutShortIsNamed();
    void nothingNonFinite();
    void outputFile();
    void folders_data();
    void folders();
    void unwritableOutput_data();
    void unwritableOutput();

private:
    // Lives as long as the test object, so the recordings made once in initTestCase() are there
    // for each test, and the folder goes away with the object.
    QTemporaryDir m_dir;
    QString m_mp4;
    QString m_mov;
};

void TestPelmoraTrack::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Positions are degrees times 100 plus minutes: 3541.5 is 35 degrees 41.5 minutes, or 35.6917
    // degrees.
    FixtureRecord second = record('A', 3541.5f, 13945.75f, 20.0f);
    second.second = 46;
    // A void record between two valid ones, so that each format shows whether it keeps or drops
    // it. The second valid one is a second later, which tells the two apart in the output.
    m_mp4 = makeRecording(m_dir.filePath("2023_0115_083045_001.MP4"),
                          {record('A', 3541.25f, 13945.5f, 12.25f), record('V', 0, 0), second});
    FixtureOptions mov;
    mov.layout = FixtureLayout::Mov;
    // These positions lie where the map conversion applies, so the bd values differ from the wgs
    // ones; for the MP4 both are equal.
    m_mov = makeRecording(m_dir.filePath("shenzhen.mov"),
                          {record('A', 2232.4f, 11403.6f, 30.0f), record('A', 2232.5f, 11403.7f, 31.0f)}, mov);
}

void TestPelmoraTrack::cacheFormat()
{
    const QString cachePath = m_dir.filePath("expected.txt");
    // The expected text comes from calling the extraction directly in this process. What it prints
    // meanwhile is not used; the file it writes is what counts.
    captureStdout([&] {
        extractGpsTrack(QFile::encodeName(m_mp4).constData(), QFile::encodeName(cachePath).constData());
    });
    const QString cacheHome = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Taken before the tool runs, to be compared with the same listing afterwards.
    const QStringList cachedBefore = filesBelow(cacheHome);

    const Run run = runTool({m_mp4});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, readAll(cachePath));
    // One line per record, the void one included.
    QCOMPARE(run.out.count('\n'), 3);
    QCOMPARE(run.err, QByteArray());
    // The extraction's tracing on demand, on standard error, never in the output.
    const Run verbose = runTool({"--verbose", m_mp4});
    QCOMPARE(verbose.exitCode, 0);
    QCOMPARE(verbose.out, run.out);
    QVERIFY(verbose.err.contains("Filesize:"));
    QVERIFY(verbose.err.contains("is new gps info"));
    // Two region tests for every valid sample, converted for the distance.
    QCOMPARE(verbose.err.count("out of region rectange"), 4);
    // The viewer's cache is left alone.
    QCOMPARE(filesBelow(cacheHome), cachedBefore);
}

void TestPelmoraTrack::json()
{
    // Two recordings in one run must give a single JSON array, in the order of the arguments.
    const Run run = runTool({"--format", "json", m_mp4, m_mov});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonArray files = QJsonDocument::fromJson(run.out, &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(files.size(), 2);

    const QJsonObject kyoto = files[0].toObject();
    QCOMPARE(kyoto["file"].toString(), QDir::toNativeSeparators(m_mp4));
    QCOMPARE(kyoto["format"].toString(), QStringLiteral("freeGPS"));
    const QJsonArray samples = kyoto["samples"].toArray();
    QCOMPARE(samples.size(), 3);
    const QJsonObject first = samples[0].toObject();
    QCOMPARE(first["status"].toString(), QStringLiteral("A"));
    QCOMPARE(first["time"].toString(), QStringLiteral("20230115083045"));
    // 41.25 minutes are 0.6875 degrees. The tolerance is there because positions are kept as
    // floats, whose steps are about 0.000004 near 35 and 0.000015 near 139.
    QVERIFY(qAbs(first["wgsLat"].toDouble() - (35 + 41.25 / 60)) < 2e-5);
    QVERIFY(qAbs(first["wgsLng"].toDouble() - (139 + 45.5 / 60)) < 2e-5);
    // Exactly equal, since a position outside the conversion's region is passed on unchanged.
    QCOMPARE(first["bdLat"].toDouble(), first["wgsLat"].toDouble());
    QCOMPARE(first["speedKnot"].toDouble(), 12.25);
    // 12.25 knots times 1.852.
    QCOMPARE(first["speedKmh"].toDouble(), 22.687);
    QCOMPARE(first["heading"].toDouble(), 90.0);
    QCOMPARE(first["gy"].toInt(), -34);
    QCOMPARE(samples[1].toObject()["status"].toString(), QStringLiteral("V"));
    // The void sample counts neither in the average nor in the route.
    QCOMPARE(kyoto["averageSpeedKnot"].toDouble(), 32.25 / 2);
    // The speed texts are cut, not rounded: the average of 16.125 knots is 29.86 km/h and is shown
    // as 29. The distance in km is rounded, from 0.599 to 0.6.
    QCOMPARE(kyoto["averageSpeedKnotText"].toString(), QStringLiteral("16 Knot"));
    QCOMPARE(kyoto["averageSpeedKmhText"].toString(), QStringLiteral("29 Km/h"));
    QCOMPARE(kyoto["distanceKmText"].toString(), QStringLiteral("0.6 Km"));
    QCOMPARE(kyoto["distanceMileText"].toString(), QStringLiteral("0.3 mile"));
    QVERIFY(qAbs(kyoto["distanceMetres"].toDouble() - 598.9) < 0.1);
    // Longitude comes before latitude in these lists.
    QVERIFY(kyoto["googlePointList"].toString().startsWith("[{lng:139.7583"));
    QCOMPARE(kyoto["baiduPointList"].toString(), kyoto["googlePointList"].toString());
    QCOMPARE(kyoto["hasGsensor"].toBool(), true);

    const QJsonObject shenzhen = files[1].toObject();
    QCOMPARE(shenzhen["format"].toString(), QStringLiteral("freeGPS/MOV"));
    QVERIFY(shenzhen["baiduPointList"].toString() != shenzhen["googlePointList"].toString());
    const QJsonObject converted = shenzhen["samples"].toArray()[0].toObject();
    // The conversion moves this point north, from 22.5400 to 22.5430, so a plain copy of the
    // position would fail here.
    QVERIFY(converted["bdLat"].toDouble() > converted["wgsLat"].toDouble());
}

// The text as it has always been written, to the byte: layout, key order,
// shortest numbers (doubles for positions, floats for what the record
// holds as floats, whole G counts), a void sample and a converted one.
void TestPelmoraTrack::jsonText()
{
    // Complements json(), which parses the output and so cannot see spacing, key order or how a
    // number is spelt.
    const Run run = runTool({"--format", "json", m_mp4, m_mov});
    QCOMPARE(run.exitCode, 0);
    QByteArray expected =
        "[\n"
        "    {\n"
        "        \"averageSpeedKmhText\": \"29 Km/h\",\n"
        "        \"averageSpeedKnot\": 16.125,\n"
        "        \"averageSpeedKnotText\": \"16 Knot\",\n"
        "        \"baiduPointList\": \"[{lng:139.758331,lat:35.687496},{lng:139.762512,lat:35.691669}]\",\n"
        "        \"distanceKmText\": \"0.6 Km\",\n"
        "        \"distanceMetres\": 598.9254,\n"
        "        \"distanceMileText\": \"0.3 mile\",\n"
        "        \"file\": \"@MP4@\",\n"
        "        \"format\": \"freeGPS\",\n"
        "        \"googlePointList\": \"[{lng:139.758331,lat:35.687496},{lng:139.762512,lat:35.691669}]\",\n"
        "        \"hasGsensor\": true,\n"
        "        \"samples\": [\n"
        "            {\n"
        "                \"bdLat\": 35.687496185302734,\n"
        "                \"bdLng\": 139.75833129882812,\n"
        "                \"gx\": 12,\n"
        "                \"gy\": -34,\n"
        "                \"gz\": 256,\n"
        "                \"heading\": 90,\n"
        "                \"speedKmh\": 22.687,\n"
        "                \"speedKnot\": 12.25,\n"
        "                \"status\": \"A\",\n"
        "                \"time\": \"20230115083045\",\n"
        "                \"wgsLat\": 35.687496185302734,\n"
        "                \"wgsLng\": 139.75833129882812\n"
        "            },\n"
        "            {\n"
        "                \"bdLat\": 0,\n"
        "                \"bdLng\": 0,\n"
        "                \"gx\": 12,\n"
        "                \"gy\": -34,\n"
        "                \"gz\": 256,\n"
        "                \"heading\": 90,\n"
        "                \"speedKmh\": 0,\n"
        "                \"speedKnot\": 0,\n"
        "                \"status\": \"V\",\n"
        "                \"time\": \"20230115083045\",\n"
        "                \"wgsLat\": 0,\n"
        "                \"wgsLng\": 0\n"
        "            },\n"
        "            {\n"
        "                \"bdLat\": 35.69166946411133,\n"
        "                \"bdLng\": 139.76251220703125,\n"
        "                \"gx\": 12,\n"
        "                \"gy\": -34,\n"
        "                \"gz\": 256,\n"
        "                \"heading\": 90,\n"
        "                \"speedKmh\": 37.04,\n"
        "                \"speedKnot\": 20,\n"
        "                \"status\": \"A\",\n"
        "                \"time\": \"20230115083046\",\n"
        "                \"wgsLat\": 35.69166946411133,\n"
        "                \"wgsLng\": 139.76251220703125\n"
        "            }\n"
        "        ]\n"
        "    },\n"
        "    {\n"
        "        \"averageSpeedKmhText\": \"56 Km/h\",\n"
        "        \"averageSpeedKnot\": 30.5,\n"
        "        \"averageSpeedKnotText\": \"30 Knot\",\n"
        "        \"baiduPointList\": \"[{lng:114.071653,lat:22.542952},{lng:114.073332,lat:22.544633}]\",\n"
        "        \"distanceKmText\": \"0.3 Km\",\n"
        "        \"distanceMetres\": 254.6168,\n"
        "        \"distanceMileText\": \"0.1 mile\",\n"
        "        \"file\": \"@MOV@\",\n"
        "        \"format\": \"freeGPS/MOV\",\n"
        "        \"googlePointList\": \"[{lng:114.059990,lat:22.539999},{lng:114.061668,lat:22.541668}]\",\n"
        "        \"hasGsensor\": true,\n"
        "        \"samples\": [\n"
        "            {\n"
        "                \"bdLat\": 22.54295157373139,\n"
        "                \"bdLng\": 114.07165307238296,\n"
        "                \"gx\": 12,\n"
        "                \"gy\": -34,\n"
        "                \"gz\": 256,\n"
        "                \"heading\": 90,\n"
        "                \"speedKmh\": 55.56,\n"
        "                \"speedKnot\": 30,\n"
        "                \"status\": \"A\",\n"
        "                \"time\": \"20230115083045\",\n"
        "                \"wgsLat\": 22.53999900817871,\n"
        "                \"wgsLng\": 114.05998992919922\n"
        "            },\n"
        "            {\n"
        "                \"bdLat\": 22.544632725546606,\n"
        "                \"bdLng\": 114.07333228762667,\n"
        "                \"gx\": 12,\n"
        "                \"gy\": -34,\n"
        "                \"gz\": 256,\n"
        "                \"heading\": 90,\n"
        "                \"speedKmh\": 57.412,\n"
        "                \"speedKnot\": 31,\n"
        "                \"status\": \"A\",\n"
        "                \"time\": \"20230115083045\",\n"
        "                \"wgsLat\": 22.541667938232422,\n"
        "                \"wgsLng\": 114.0616683959961\n"
        "            }\n"
        "        ]\n"
        "    }\n"
        "]\n";
    // The recordings lie in a temporary folder whose name changes with each run, so the expected
    // text has marks in place of the two paths.
    expected.replace("@MP4@", QFile::encodeName(m_mp4)).replace("@MOV@", QFile::encodeName(m_mov));
    QCOMPARE(run.out, expected);
}

void TestPelmoraTrack::gpx()
{
    const Run run = runTool({"--format", "gpx", m_mp4, m_mov});
    QCOMPARE(run.exitCode, 0);
    // A real XML parser is used, so output that is not well formed fails at hasError() below,
    // whatever elements were found before.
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
            // Counts each point and keeps the latitude of the first one, when the counter is still
            // zero.
            if (!points++)
                firstLat = xml.attributes().value("lat").toString();
        } else if (xml.name() == QLatin1String("time")) {
            times.append(xml.readElementText());
        } else if (xml.name() == QLatin1String("speed")) {
            // The first should be 12.25 * 1852 / 3600 = 6.30194 metres per second, written with
            // three decimals as 6.302.
            speeds.append(xml.readElementText());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // One track per recording, in one document.
    QCOMPARE(tracks, 2);
    // The V sample is no point.
    QCOMPARE(points, 4);
    // The recorded clock time is written with a Z and without any shift. value() gives an empty
    // string for a list that is too short, so a missing time fails the comparison instead of
    // stopping the program.
    QCOMPARE(times.value(0), QStringLiteral("2023-01-15T08:30:45Z"));
    // The second point is the recording's third sample, one second later, because the void sample
    // between them was dropped.
    QCOMPARE(times.value(1), QStringLiteral("2023-01-15T08:30:46Z"));
    QVERIFY(qAbs(firstLat.toDouble() - 35.6875) < 2e-5);
    // Knots to metres per second.
    QCOMPARE(speeds.value(0), QStringLiteral("6.302"));
}

void TestPelmoraTrack::csv()
{
    const Run run = runTool({"--format", "csv", m_mp4});
    QCOMPARE(run.exitCode, 0);
    // The final newline is trimmed first, as it would add an empty entry. What remains is the
    // header and three samples.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QByteArray("file,status,time,wgs_lat,wgs_lng,bd_lat,bd_lng,speed_knot,speed_kmh,heading,gx,gy,gz"));
    // Splitting at commas works because the path in the first column holds none. The numbers below
    // follow the header: 7 is speed_knot, 8 is speed_kmh and 12 is gz.
    const QList<QByteArray> first = lines[1].split(',');
    QCOMPARE(first.size(), 13);
    QCOMPARE(first[1], QByteArray("A"));
    QCOMPARE(first[2], QByteArray("2023-01-15T08:30:45Z"));
    QVERIFY(qAbs(first[3].toDouble() - 35.6875) < 2e-5);
    QCOMPARE(first[7], QByteArray("12.25"));
    QCOMPARE(first[8], QByteArray("22.687"));
    QCOMPARE(first[12], QByteArray("256"));
    // Unlike GPX and KML, the table keeps the void sample, marked by its status.
    QCOMPARE(lines[2].split(',')[1], QByteArray("V"));
}

void TestPelmoraTrack::kml()
{
    const Run run = runTool({"--format", "kml", m_mp4, m_mov});
    QCOMPARE(run.exitCode, 0);
    QXmlStreamReader xml(run.out);
    QStringList names;
    QStringList coordinates;
    // A Placemark adds an empty entry that the name element after it fills in. A name that comes
    // before the first Placemark, such as one for the whole document, is passed over, and a
    // Placemark without a name would show as an empty string.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("kml"))
            QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://www.opengis.net/kml/2.2"));
        else if (xml.name() == QLatin1String("Placemark"))
            names.append(QString());
        else if (xml.name() == QLatin1String("name") && !names.isEmpty())
            names.last() = xml.readElementText();
        else if (xml.name() == QLatin1String("coordinates"))
            coordinates.append(xml.readElementText());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The names are the bare file names without their folder, in the order of the arguments.
    QCOMPARE(names, (QStringList{"2023_0115_083045_001.MP4", "shenzhen.mov"}));
    // Longitude first; the V sample is no position.
    QCOMPARE(coordinates.value(0).split(QLatin1Char(' ')).size(), 2);
    // The order matters: KML readers take the first number as longitude, so swapped values would
    // put the route elsewhere.
    QVERIFY2(coordinates.value(0).startsWith(QStringLiteral("139.7583")), qPrintable(coordinates.value(0)));
}

void TestPelmoraTrack::badFilesAreReportedAndSkipped()
{
    const QString ts = m_dir.filePath("night.ts");
    // Four packets of 188 bytes, each starting with the sync byte 0x47 of an MPEG transport
    // stream: the file can pass for such a stream but carries no GPS data.
    writeFile(ts, ('\x47' + QByteArray(187, '\xff')).repeated(4));
    const QString text = m_dir.filePath("notes.mp4");
    // The name ends like a recording but the content is plain text, so the message has to come
    // from reading the file, not from its suffix.
    writeFile(text, "not a recording at all\n");
    const QString empty = m_dir.filePath("empty");
    QVERIFY(QDir().mkpath(empty));
    // The bad arguments stand before, between and beside the good ones, which shows that the tool
    // goes on after each failure.
    const Run run = runTool({"--format", "json", m_dir.filePath("missing.mp4"), m_mp4, ts, text, empty, m_mov});
    // 1 although two recordings were written: a script can tell from it that something was left
    // out.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QJsonDocument::fromJson(run.out).array().size(), 2);
    QVERIFY2(run.err.contains("missing.mp4: cannot read the file"), run.err.constData());
    QVERIFY(run.err.contains("night.ts: No GPS data in this recording"));
    QVERIFY(run.err.contains("notes.mp4: Cannot read this recording"));
    QVERIFY(run.err.contains(QFile::encodeName(empty) + ": no recordings in this folder"));

    // An unknown format is an error in the call itself. It gives 2, and nothing may be written
    // even though the recording is good.
    const Run wrongFormat = runTool({"--format", "shp", m_mp4});
    QCOMPARE(wrongFormat.exitCode, 2);
    QVERIFY(wrongFormat.out.isEmpty());
}

void TestPelmoraTrack::noValidSampleIsAFailure()
{
    // Here the index is sound but the records it leads to are random bytes.
    const QString bodies = makeRecording(m_dir.filePath("bodies.mp4"), garbageRecords(1, 40));
    // The opposite case: the records are good, but the index no longer leads to them.
    const QString positions = makeRecording(m_dir.filePath("positions.mp4"),
                                            QVector<FixtureRecord>(40, record('A', 3541.25f, 13945.5f)));
    scrambleGpsIndex(positions, 2);
    FixtureOptions mov;
    mov.layout = FixtureLayout::Mov;
    const QString garbageChunks = makeRecording(m_dir.filePath("chunks.mov"), garbageRecords(3, 40), mov);
    const QString untagged = makeRecording(m_dir.filePath("untagged.mov"),
                                           QVector<FixtureRecord>(40, record('A', 3541.25f, 13945.5f)), mov);
    QByteArray bytes = readAll(untagged);
    // Makes sure that each of the 40 records carries the tag; otherwise the replacement below
    // might change nothing and the test would prove little.
    QVERIFY(bytes.count("freeGPS") >= 40);
    // The new tag is as long as the old one, so the chunk positions stored in the file remain
    // correct and only the recognition of the blocks fails.
    writeFile(untagged, bytes.replace("freeGPS", "freeXYZ"));
    // A record marked valid at latitude 0 and longitude 0 is not taken as a fix either. The
    // records themselves can be read, which is why the message differs from that of the other
    // three.
    const QString voidOnly = makeRecording(m_dir.filePath("void.mp4"), {record('V', 0, 0), record('A', 0, 0)});

    // Each is named as the window names it: blocks that hold no GPS record
    // (garbage, or an index pointing elsewhere), or records without a fix.
    const QStringList garbage{bodies, positions, garbageChunks, voidOnly};
    const QStringList why{"No GPS data in this recording", "No GPS data in this recording",
                          "No GPS data in this recording", "No GPS fix in this recording"};
    for (const QString &format : {"cache", "json", "gpx", "csv"}) {
        // The good recording comes last, after four failures, so it is also shown that none of
        // them ends the run.
        const Run run = runTool(QStringList{"--format", format} + garbage + QStringList{m_mp4});
        QCOMPARE(run.exitCode, 1);
        QStringList expected;
        for (int i = 0; i < garbage.size(); ++i)
            expected << "pelmora-track: " + garbage.at(i) + ": " + why.at(i);
        // The whole of standard error is compared: one line per bad recording, in the order given,
        // and none about the good one.
        QCOMPARE(QString::fromLocal8Bit(run.err).trimmed().split('\n'), expected);
        // The good recording is still written, and only it.
        QCOMPARE(run.out, runTool({"--format", format, m_mp4}).out);
    }
    // Alone, the same failure.
    const Run alone = runTool({bodies});
    // With nothing to write, the output stays empty; the format's frame is not written on its own.
    QCOMPARE(alone.exitCode, 1);
    QVERIFY(alone.out.isEmpty());
    // Sound chunks without a single block beside them hold no GPS log at all.
    const Run withoutBlocks = runTool({untagged});
    QCOMPARE(withoutBlocks.exitCode, 1);
    QVERIFY2(withoutBlocks.err.contains("untagged.mov: No GPS data in this recording"), withoutBlocks.err.constData());
}

// A recording cut short is named so, and the route its blocks still hold
// is written; one without any block gives no track.
void TestPelmoraTrack::cutShortIsNamed()
{
    const QByteArray whole = readAll(m_mp4);
    // A box in an MP4 starts with its size in four bytes, followed by its name. Going back 4 from
    // the name therefore cuts exactly before the moov box and leaves all the recorded data in
    // place.
    const QString cut = cutRecording(m_mp4, m_dir.filePath("cut.mp4"), whole.lastIndexOf("moov") - 4);
    const QString empty = m_dir.filePath("empty.mp4");
    // Keeps the start of the file up to and including the name mdat and fills up with zeros, so
    // there is neither an index nor a GPS block to find.
    writeFile(empty, whole.left(whole.indexOf("mdat") + 4) + QByteArray(1000, '\0'));
    const Run run = runTool({cut, empty});
    // The cut recording counts as a failure although its route is written, since the file is not
    // complete.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromLocal8Bit(run.err).trimmed().split('\n'),
             (QStringList{"pelmora-track: " + cut + ": Recording cut short: its index is missing",
                          "pelmora-track: " + empty + ": Recording cut short: its index is missing"}));
    // Identical to the output for the whole file: the blocks lie before the cut, so no sample is
    // lost, and the file without blocks adds nothing.
    QCOMPARE(run.out, runTool({m_mp4}).out);
    // Without this the comparison above would also hold if both outputs were empty.
    QVERIFY(!run.out.isEmpty());
}

void TestPelmoraTrack::nothingNonFinite()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The position is good and just the speed and course are not finite, so the sample has to stay
    // in the route with those values made harmless.
    FixtureRecord wild = record('A', 3541.5f, 13945.75f, nan);
    wild.course = -inf;
    // Besides the values that are not finite, two are out of range: 9100 is 91 degrees of latitude
    // and 18100 is 181 degrees of longitude. The first record and the last are the two that give a
    // usable position.
    const QString path = makeRecording(m_dir.filePath("wild.mp4"),
                                       {record('A', 3541.25f, 13945.5f, 12.0f), record('A', nan, 13945.5f),
                                        record('A', 3541.25f, inf), record('V', -inf, nan),
                                        record('A', 9100.0f, 13945.5f), record('A', 3541.25f, 18100.0f), wild});
    const QRegularExpression nonFinite(QStringLiteral("nan|inf"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &format : {"cache", "json", "gpx", "csv"}) {
        const Run run = runTool({"--format", format, path});
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(!out.contains(nonFinite), qPrintable(out));
        // Qt's JSON writer turns a number that is not finite into null, so the search for nan and
        // inf alone would miss it.
        QVERIFY2(!out.contains(QLatin1String("null")), qPrintable(out));
    }
    const QJsonObject file = QJsonDocument::fromJson(runTool({"--format", "json", path}).out).array()[0].toObject();
    // The first record and the one with the wild speed; the four between them that are marked or
    // placed wrongly and the void one are no part of the route.
    QCOMPARE(file["googlePointList"].toString().count("{lng:"), 2);
    // The speed that was not a number counts as 0: (12 + 0) / 2 = 6. Leaving that sample out would
    // give 12.
    QCOMPARE(file["averageSpeedKnot"].toDouble(), 6.0);
}

void TestPelmoraTrack::outputFile()
{
    const QString out = m_dir.filePath("track.csv");
    const Run run = runTool({"--format", "csv", "-o", out, m_mp4});
    QCOMPARE(run.exitCode, 0);
    // With -o everything goes to the file, so nothing may appear on standard output.
    QVERIFY(run.out.isEmpty());
    QVERIFY(readAll(out).startsWith("file,status,time,"));
    // The header and three samples, the void one included.
    QCOMPARE(readAll(out).count('\n'), 4);
}

void TestPelmoraTrack::folders_data()
{
    QTest::addColumn<QStringList>("formatArguments");
    QTest::addColumn<bool>("listOrder"); // trips order their clips by their own times
    // Both rows print JSON, so folders() can look for the file names in the text without knowing
    // how tracks or trips are arranged.
    QTest::newRow("tracks") << QStringList{"--format", "json"} << true;
    QTest::newRow("trips") << QStringList{"--trips", "--format", "json"} << false;
}

// A card's folder gives the recordings below it in the viewer's order
// (oldest first), with what is not a recording left out.
void TestPelmoraTrack::folders()
{
    QFETCH(QStringList, formatArguments);
    QFETCH(bool, listOrder);
    QTemporaryDir card;
    QVERIFY(QDir(card.path()).mkpath("DCIM/Normal") && QDir(card.path()).mkpath("DCIM/Event"));
    // The recording that is to come last is copied first, and the two lie in different folders
    // below the card, so the tool has to search the subfolders.
    const QStringList order{"DCIM/Normal/later.MP4", "DCIM/Event/earlier.MP4"};
    for (const QString &name : order)
        QVERIFY(QFile::copy(m_mp4, card.filePath(name)));
    // Both copies are made within moments of each other, so one is moved ten minutes ahead to give
    // a clear order by modification time. The file has to be open for setFileTime().
    QFile newer(card.filePath(order.first()));
    QVERIFY(newer.open(QIODevice::ReadWrite)
            && newer.setFileTime(QDateTime::currentDateTime().addSecs(600), QFileDevice::FileModificationTime));
    // Closed before the tool runs, so that the new time is in place and the file is not held open
    // meanwhile.
    newer.close();
    writeFile(card.filePath("DCIM/notes.txt"), "not a recording\n");

    const Run run = runTool(formatArguments + QStringList{card.path()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QByteArray out = run.out;
    const int earlier = out.indexOf("earlier.MP4");
    const int later = out.indexOf("later.MP4");
    QVERIFY2(earlier >= 0 && later >= 0, out.constData());
    // Both files are copies of one recording, so their clips hold the same times and the order
    // within a trip is left open.
    if (listOrder)
        QVERIFY2(later > earlier, out.constData());
    QVERIFY(!out.contains("notes.txt"));
}

void TestPelmoraTrack::unwritableOutput_data()
{
    QTest::addColumn<QString>("where"); // "full": a file system that fills part way through
    QTest::addColumn<QString>("reason");
    // A Linux device that can be opened but refuses each write for lack of space, so the failure
    // comes while writing and not on opening.
    QTest::newRow("device that is full") << "/dev/full" << "No space left on device";
    QTest::newRow("full file system") << "full" << "No space left on device";
    // Here the failure comes earlier: there is no folder in which to create the file.
    QTest::newRow("missing folder") << "missing" << "No such file or directory";
}

// The output is replaced only when all of it was written, and the message
// gives the system's reason.
void TestPelmoraTrack::unwritableOutput()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    // A page for the old output, one for the start of the new one.
    FullFolder full(8192);
    QString out = where;
    if (where == "full") {
        // Mounting needs rights that an ordinary user lacks, so the row is skipped rather than
        // failed. The other two rows run without them.
        if (!full.isValid())
            QSKIP("a full file system is mounted only by root");
        out = full.filePath("tracks.json");
        // Local to this block, so the file is closed and its three bytes are written out before
        // the tool starts.
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    } else if (where == "missing") {
        out = m_dir.filePath("missing/tracks.json");
    }
    // The text for this recording is roughly 2 KB, so 40 times that is about 80 KB against a file
    // system of 8 KB: the write is sure to fail part way.
    QStringList arguments{"--format", "json", "-o", out};
    // Well beyond the room left.
    for (int i = 0; i < 40; ++i)
        arguments << m_mp4;
    const Run run = runTool(arguments);
    // 2 and not 1: the recordings are all good, but there is no output to use.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromLocal8Bit(run.err), QString("pelmora-track: cannot write %1: %2\n").arg(out, reason));
    if (where == "full") {
        // The old content must still be there, which rules out opening the target itself for
        // writing and emptying it at the start.
        QCOMPARE(readAll(out), QByteArray("old"));
        // Hidden files are listed too, so that a partly written temporary file left behind by the
        // failed run would be noticed.
        QCOMPARE(QDir(full.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tracks.json"});
    }
}

QTEST_GUILESS_MAIN(TestPelmoraTrack)
#include "tst_pelmoratrack.moc"
