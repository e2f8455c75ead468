// GPS logs beside a clip that has none of its own: files of the clip's
// name read by their content, and the card-root logs that name their clips.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "gpssidecarfixture.h"
#include "trackfixtures.h"
#include "track/gpsdatalogreader.h"
#include "track/gpsextraction.h"
#include "track/vofileinfomodel.h"

using namespace TrackFixtures;

namespace {

// A file on the card: its path from the card root, and its bytes.
struct CardFile {
    // Relative to the card root with forward slashes; sidecars() joins it to the root and creates
    // its missing folders.
    QString path;
    QByteArray bytes;
};
using CardFiles = QVector<CardFile>;

const QString clipOnCard = QStringLiteral("DCIM/Movie/FILE0001.MP4");

const QByteArray rmc = "$GPRMC,083045.000,A,3541.2500,N,13945.5000,E,12.25,90.00,150123,,,A*6A\r\n";
// The one-line form a reading is compared in: date and time run together, the position still in
// degrees and minutes, speed in knots, then course and three accelerometer values. NMEA carries no
// accelerometer data, so those three are 0.
const QByteArray rmcLine = "A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,0,0,0\n";
const QByteArray voidRmc = "$GPRMC,083046.000,V,,,,,0.00,0.00,150123,,,N*4E\r\n";
// A sentence without a fix still gives a line: its time is kept, while position, speed and course
// are zero and the hemispheres fall back to N and E.
const QByteArray voidLine = "V20230115083046,0.000000,N,0.000000,E,0.00,0.00,0,0,0\n";

// The namespace ends in the version with a slash for the dot, so "1.1" gives "1/1". The
// replacement works on a copy because replace() changes the array it is called on.
QByteArray gpx(const QByteArray &points, const QByteArray &version = "1.0")
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"" + version + "\" xmlns=\"http://www.topografix.com/GPX/1/"
        + QByteArray(version).replace('.', '/') + "\"><trk><trkseg>\n" + points + "</trkseg></trk></gpx>\n";
}

// Cue n runs from second n-1 to second n, so cue 1 spans 00:00:00,000 to 00:00:01,000. The seconds
// are one digit behind a fixed 0, so the numbers must stay within 1 to 9.
QByteArray srtCue(int number, const QByteArray &text)
{
    return QByteArray::number(number) + "\r\n00:00:0" + QByteArray::number(number - 1) + ",000 --> 00:00:0"
        + QByteArray::number(number) + ",000\r\n" + text + "\r\n\r\n";
}

// Unix seconds of 2023-01-15 08:30:45 UTC, as the card log's clock (8 h
// behind) writes them.
const QByteArray cardClock = "1673742645";

// The clip's name comes last, after the speed in cm/s, the course and three zero values. Rows pass
// another clock to tell lines apart: 1673742646 reads as 08:30:46 once the 8 hours are added.
QByteArray cardLine(const QByteArray &name, const QByteArray &clock = cardClock)
{
    return "$V02," + clock + ",A,3541.2500,N,13945.5000,E,631,90.00,0,0,0," + name + "\r\n";
}
// 631 cm/s is 12.2657 knots.
const QByteArray cardLineRead = "A20230115083045,3541.250000,N,13945.500000,E,12.27,90.00,0,0,0\n";

} // namespace

// Lets QTest::addColumn and QFETCH carry the list of files as a column. It specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CardFiles)

class TestGpsSidecar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs functions by name: sidecars_data() fills the table, then sidecars() runs once
    // for each row. The same holds for cardPaths.
    void sidecars_data();
    void sidecars();
    void cardPaths_data();
    void cardPaths();
    void changesShowAtTheNextReading();
    void cipheredLogGivesWayToTheFileBeside();
    void trackToolReadsEveryForm();

private:
    // A card with a clip without a GPS log at clipOnCard; its root.
    QString makeCard(const FixtureOptions &options = plainClip());
    // Static because makeCard() calls it as a default argument, where no object is available.
    static FixtureOptions plainClip();

    // Holds every card and the cache folder, and removes them when the test object is destroyed.
    QTemporaryDir m_dir;
    int m_cards = 0;
};

FixtureOptions TestGpsSidecar::plainClip()
{
    FixtureOptions options;
    options.layout = FixtureLayout::Plain;
    return options;
}

QString TestGpsSidecar::makeCard(const FixtureOptions &options)
{
    // The counter is raised first, so the cards are the folders 1, 2, 3 and so on. Each call gives
    // an empty card, and no test sees files left by another.
    const QString root = m_dir.filePath(QString::number(++m_cards));
    QDir().mkpath(root + "/DCIM/Movie");
    makeRecording(root + '/' + clipOnCard, {record('A', 3541.25f, 13945.5f)}, options);
    return root;
}

void TestGpsSidecar::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestGpsSidecar::sidecars_data()
{
    QTest::addColumn<CardFiles>("files");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("lines");
    // True where the reading must report an error. That covers a log cut short as well as no
    // usable log at all.
    QTest::addColumn<bool>("damaged");

    const QString nmeaFile = "DCIM/Movie/FILE0001.nmea";
    const QString gpxFile = "DCIM/Movie/FILE0001.gpx";
    const QString srtFile = "DCIM/Movie/FILE0001.srt";
    // The GGA sentence adds no line of its own; the two RMC sentences give one each.
    QTest::newRow("nmea") << CardFiles{{nmeaFile, "$GPGGA,083045.000,3541.2500,N,13945.5000,E,1,08,1.0,12.0,M,,,,*00\r\n"
                                                      + rmc + voidRmc}}
                          << QByteArray("NMEA sidecar") << rmcLine + voidLine << false;
    // With the line ends trimmed, the second sentence starts straight after the first one's
    // checksum. Both must be found, and equal sentences are kept twice.
    QTest::newRow("nmea, upper-case suffix, no line ends")
        << CardFiles{{"DCIM/Movie/FILE0001.NMEA", rmc.trimmed() + rmc.trimmed()}} << QByteArray("NMEA sidecar")
        << rmcLine + rmcLine << false;
    // The content decides the format, not the suffix: the file is named gpx but is reported as
    // NMEA. Its leading time line gives no output line.
    QTest::newRow("gpx holding nmea")
        << CardFiles{{gpxFile, "$GPSCAMTIME 2023 01 15 08 30 45\r\n" + rmc}} << QByteArray("NMEA sidecar") << rmcLine
        << false;
    QTest::newRow("gpx of nmea in the gps folder beside the clip's")
        << CardFiles{{"DCIM/203gps/FILE0001.gpx", "$GPSCAMTIME 2023 01 15 08 30 45\r\n" + rmc}}
        << QByteArray("NMEA sidecar") << rmcLine << false;
    // 35.6875 degrees is 35 degrees 41.25 minutes, and 6.30194 m/s is 12.25 knots, so the point
    // gives the same line as the RMC sentence. A fix of "none" makes the second point a void line.
    QTest::newRow("gpx 1.0, speed and course")
        << CardFiles{{gpxFile, gpx("<trkpt lat=\"35.6875\" lon=\"139.758333333\"><ele>12</ele>"
                                   "<time>2023-01-15T08:30:45Z</time><course>90</course><speed>6.30194</speed></trkpt>\n"
                                   "<trkpt lat=\"0\" lon=\"0\"><time>2023-01-15T08:30:46Z</time><fix>none</fix></trkpt>\n")}}
        << QByteArray("GPX sidecar") << rmcLine + voidLine << false;
    // 17:30:45 at +09:00 is 08:30:45 UTC. The first leg is 0.001 degree north, about 111.3 m, and
    // 216.39 knots is that length in 1 s: the quarter second is dropped before dividing. Both ends
    // of the leg get its speed. The third point has its own 1 m/s, 1.94 knots, found under a
    // foreign namespace prefix.
    QTest::newRow("gpx 1.1, speed and course from the legs, time zone and fractions")
        << CardFiles{{gpxFile, gpx("<trkpt lat=\"35\" lon=\"139\"><time>2023-01-15T17:30:45.250+09:00</time></trkpt>"
                                   "<trkpt lat=\"35.001\" lon=\"139\"><time>2023-01-15T08:30:46Z</time></trkpt>"
                                   "<trkpt lat=\"35.001\" lon=\"139\"><time>2023-01-15T08:30:46Z</time>"
                                   "<extensions><x:TrackPointExtension xmlns:x=\"urn:x\"><x:speed>1</x:speed>"
                                   "</x:TrackPointExtension></extensions></trkpt>",
                                   "1.1")}}
        << QByteArray("GPX sidecar")
        << QByteArray("A20230115083045,3500.000000,N,13900.000000,E,216.39,0.00,0,0,0\n"
                      "A20230115083046,3500.060000,N,13900.000000,E,216.39,0.00,0,0,0\n"
                      "A20230115083046,3500.060000,N,13900.000000,E,1.94,0.00,0,0,0\n")
        << false;
    // The first point has no time and the second no numeric latitude. The third remains; its
    // negative degrees become S and W, and with no other point to form a leg its speed and course
    // are 0.
    QTest::newRow("gpx, points without a time or a position are left out")
        << CardFiles{{gpxFile, gpx("<trkpt lat=\"35\" lon=\"139\"></trkpt><trkpt lat=\"x\" lon=\"139\"><time>"
                                   "2023-01-15T08:30:45Z</time></trkpt><trkpt lat=\"-35\" lon=\"-139\"><time>"
                                   "2023-01-15T08:30:45Z</time></trkpt>")}}
        << QByteArray("GPX sidecar") << QByteArray("A20230115083045,3500.000000,S,13900.000000,W,0.00,0.00,0,0,0\n")
        << false;
    // The first 200 bytes end inside the second point. The finished first point is still returned
    // together with an error, so lines and error are not exclusive.
    QTest::newRow("gpx cut short keeps the points before")
        << CardFiles{{gpxFile, gpx("<trkpt lat=\"-35\" lon=\"-139\"><time>2023-01-15T08:30:45Z</time></trkpt>"
                                   "<trkpt lat=\"36\" lon=\"139\"><time>2023-01-15T08:30:46Z</time></trkpt>")
                                   .left(200)}}
        << QByteArray("GPX sidecar") << QByteArray("A20230115083045,3500.000000,S,13900.000000,W,0.00,0.00,0,0,0\n")
        << true;
    // The first cue holds no sentence and is passed over without an error.
    QTest::newRow("srt of nmea cues")
        << CardFiles{{srtFile, srtCue(1, "Speed 23 km/h") + srtCue(2, rmc.trimmed()) + srtCue(3, voidRmc.trimmed())}}
        << QByteArray("SRT sidecar") << rmcLine + voidLine << false;
    // The sentence stands in the cue without its leading $. The last three sensor numbers, -512,
    // 1024 and 256, come out halved as -256, 512 and 128, which fits 512 units being written as
    // 256.
    QTest::newRow("srt of gsensori cues")
        << CardFiles{{srtFile, srtCue(1, "gsensori,4,512,-512,1024,256;" + rmc.mid(1).trimmed() + ";CAR,0,0,0")}}
        << QByteArray("SRT sidecar") << QByteArray(rmcLine).replace(",0,0,0", ",-256,512,128") << false;
    // The speed is in km/h here: 22.7 / 1.852 is 12.26 knots. The accelerations are in m/s2 and
    // written at 256 to one g, so 0.46 / 9.80665 * 256 gives 12 and -1.30 gives -34. The cue has
    // no course, hence 0.00.
    QTest::newRow("srt of comma cues")
        << CardFiles{{srtFile, srtCue(1, "A,150123,083045.000,3541.2500,N,13945.5000,E,022.7,12.0M,+00.46,-01.30,"
                                         "+09.81;")}}
        << QByteArray("SRT sidecar") << QByteArray("A20230115083045,3541.250000,N,13945.500000,E,12.26,0.00,12,-34,256\n")
        << false;
    QTest::newRow("srt of other text is no log")
        << CardFiles{{srtFile, srtCue(1, "Hello") + srtCue(2, "World")}} << QByteArray() << QByteArray() << true;
    QTest::newRow("nmea of another clip's name is not read")
        << CardFiles{{"DCIM/Movie/FILE0002.nmea", rmc}} << QByteArray() << QByteArray() << true;
    QTest::newRow("binary bytes in the nmea's place are no log")
        << CardFiles{{nmeaFile, QByteArray(4096, '\xff') + QByteArray(16, '\0')}} << QByteArray() << QByteArray()
        << true;
    // The speed tells the two sources apart: 12.25 from the sentence, 12.27 from the card log's
    // 631 cm/s.
    QTest::newRow("a file of the clip's name comes before the card log")
        << CardFiles{{nmeaFile, rmc}, {"GPSData000001.txt", cardLine("FILE0001.MP4")}} << QByteArray("NMEA sidecar")
        << rmcLine << false;
    // Once the card log is read, the failed attempt on the first file must leave no error behind.
    QTest::newRow("an unreadable file of the clip's name gives way to the card log")
        << CardFiles{{nmeaFile, "no sentence"}, {"GPSData000001.txt", cardLine("FILE0001.MP4")}}
        << QByteArray("GPSData card log") << cardLineRead << false;

    // The older models' pair of the free-box family; their decoder has its
    // own table, these rows find the files.
    const QByteArray timed = "[1673771445000]" + rmc + "[1673771445000]$GPGGA,083045.000,3541.2500,N,13945.5000,E,1\r\n";
    // The 16-bit values 0x0062, 0xff3c and 0x03d5 are 98, -196 and 981 when read as signed. The
    // first row below expects them as 256, -512 and 2561, a factor of about 2.61.
    const QByteArray reading = be32(0) + be32(0x0062ff3c) + QByteArray::fromHex("03d5") + be32(0xffffffff);
    const QByteArray gpsFiles = "gps/3gf files";
    QTest::newRow("gps file with its 3gf")
        << CardFiles{{"DCIM/Movie/FILE0001.gps", timed}, {"DCIM/Movie/FILE0001.3gf", reading}} << gpsFiles
        << QByteArray(rmcLine).replace(",0,0,0", ",256,-512,2561") << false;
    // The 3gf file belongs to FILE0002, so it must not be paired with this clip and the
    // accelerometer values stay 0.
    QTest::newRow("gps file in capitals, no 3gf")
        << CardFiles{{"DCIM/Movie/FILE0001.GPS", timed}, {"DCIM/Movie/FILE0002.3gf", reading}} << gpsFiles << rmcLine
        << false;
    QTest::newRow("3gf alone is no log")
        << CardFiles{{"DCIM/Movie/FILE0001.3gf", reading}} << QByteArray() << QByteArray() << true;

    // Card-root logs: 8 hours added to their clock, speeds in cm/s.
    const QByteArray card = "GPSData card log";
    // The line of FILE0002 is skipped, the lower-case name still matches, and the void line is
    // kept with its time, 1673742647 plus 8 hours being 08:30:47.
    QTest::newRow("card log, the lines of this clip")
        << CardFiles{{"GPSData000001.txt", cardLine("FILE0002.MP4", "1673742600") + cardLine("FILE0001.MP4")
                                               + cardLine("file0001.mp4", "1673742646")
                                               + "$V02,1673742647,V,0,N,0,E,0,0,0,0,0,FILE0001.MP4\r\n"}}
        << card
        << cardLineRead + QByteArray(cardLineRead).replace("083045", "083046")
            + "V20230115083047,0.000000,N,0.000000,E,0.00,0.00,0,0,0\n"
        << false;
    // Log 000002 is written to the card first, yet the lines of log 000001 must come first. Both
    // ways of writing the folder have to match the clip.
    QTest::newRow("card logs one after the other, the clip's folder named")
        << CardFiles{{"GPSData000002.txt", cardLine("DCIM/Movie/FILE0001.MP4", "1673742646")},
                     {"GPSData000001.txt", cardLine("\\DCIM\\Movie\\FILE0001.MP4")}}
        << card << cardLineRead + QByteArray(cardLineRead).replace("083045", "083046") << false;
    QTest::newRow("card log in the clip's own folder")
        << CardFiles{{"DCIM/Movie/GPSData000001.txt", cardLine("FILE0001.MP4")}} << card << cardLineRead << false;
    // In order: one value too few, a letter in the clock, an empty speed, a clock too large for 64
    // bits, one whole line, and a line cut after its longitude. Only the whole line is read, and
    // the bad ones raise no error.
    QTest::newRow("card log, damaged lines are left out")
        << CardFiles{{"GPSData000001.txt",
                      "$V02,1673742645,A,3541.2500,N,13945.5000,E,631,90.00,0,0,FILE0001.MP4\r\n"
                      "$V02,16737x2645,A,3541.2500,N,13945.5000,E,631,90.00,0,0,0,FILE0001.MP4\r\n"
                      "$V02,1673742645,A,3541.2500,N,13945.5000,E,,90.00,0,0,0,FILE0001.MP4\r\n"
                      "$V02,99999999999999999999,A,3541.2500,N,13945.5000,E,631,90.00,0,0,0,FILE0001.MP4\r\n"
                          + cardLine("FILE0001.MP4") + cardLine("FILE0001.MP4").left(40)}}
        << card << cardLineRead << false;
    // The log is recognised and names its format, but no line belongs to this clip. That is an
    // empty result without an error, unlike the last row, where the form itself is unknown.
    QTest::newRow("card log naming another folder's clip of that name")
        << CardFiles{{"GPSData000001.txt", cardLine("DCIM/Event/FILE0001.MP4")}} << card << QByteArray() << false;
    // makeCard() names its first card 1. When this row runs alone, the first name would therefore
    // lead back to the clip itself if climbing above the root were allowed.
    QTest::newRow("card log naming a path out of the card")
        << CardFiles{{"GPSData000001.txt", cardLine("../1/DCIM/Movie/FILE0001.MP4")
                                               + cardLine("DCIM/../../FILE0001.MP4")}}
        << card << QByteArray() << false;
    QTest::newRow("card log of another form is no log")
        << CardFiles{{"GPSData000001.txt", "$V01,something else\r\n"}} << QByteArray() << QByteArray() << true;
}

void TestGpsSidecar::sidecars()
{
    QFETCH(CardFiles, files);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, lines);
    QFETCH(bool, damaged);
    const QString root = makeCard();
    for (const CardFile &file : files) {
        // Some rows use a folder that makeCard() does not create, such as DCIM/203gps.
        QVERIFY(QDir().mkpath(QFileInfo(root + '/' + file.path).absolutePath()));
        writeFile(root + '/' + file.path, file.bytes);
    }
    // The encoded path is a temporary that lives until the end of this statement, long enough for
    // the call.
    const GpsReadResult read = readGpsLog(QFile::encodeName(root + '/' + clipOnCard).constData());
    QCOMPARE(QByteArray::fromStdString(read.format), format);
    QCOMPARE(QByteArray::fromStdString(read.lines), lines);
    // The two flags must differ: an error text is required where damaged is set and forbidden
    // where it is not. The text is shown on failure.
    QVERIFY2(read.error.empty() != damaged, read.error.c_str());
}

void TestGpsSidecar::cardPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    QTest::newRow("bare name") << "FILE0001.MP4" << "FILE0001.MP4";
    QTest::newRow("folders") << "DCIM/Movie/FILE0001.MP4" << "DCIM/Movie/FILE0001.MP4";
    QTest::newRow("backslashes from the root") << "\\DCIM\\Movie\\FILE0001.MP4" << "DCIM/Movie/FILE0001.MP4";
    QTest::newRow("drive letter") << "A:\\DCIM\\FILE0001.MP4" << "DCIM/FILE0001.MP4";
    // The single dot is dropped and ".." takes back Event, leaving DCIM/Movie.
    QTest::newRow("dots inside the card") << "DCIM/./Event/../Movie/FILE0001.MP4" << "DCIM/Movie/FILE0001.MP4";
    // An empty result stands for a name that is no path on the card.
    QTest::newRow("parent of the root") << "../FILE0001.MP4" << "";
    // The first ".." takes back DCIM and the second would leave the root, so the whole name is
    // refused and not shortened to etc/passwd.
    QTest::newRow("up past the root") << "DCIM/../../etc/passwd" << "";
    QTest::newRow("backslashes up") << "..\\..\\FILE0001.MP4" << "";
    QTest::newRow("only dots") << ".." << "";
    QTest::newRow("empty") << "" << "";
}

// Names inside a card log are compared as paths on the card, never beyond it.
void TestGpsSidecar::cardPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(cardRelativePath(name), path);
}

// The track cache is written from each reading and never read back, so
// every new reading of the clip (the list opened again, pelmora-track)
// shows the sidecar as it is then.
void TestGpsSidecar::changesShowAtTheNextReading()
{
    const QString root = makeCard();
    const QString clip = root + '/' + clipOnCard;
    const QString sidecar = root + "/DCIM/Movie/FILE0001.nmea";
    const QString cacheDir = m_dir.filePath("cache");
    QVERIFY(QDir().mkpath(cacheDir));
    // Each call builds a new model for the same clip and cache folder, which is what makes it a
    // new reading.
    auto read = [&] { return std::make_unique<VoFileInfoModel>("FILE0001.MP4", clip, cacheDir); };

    QCOMPARE(read()->trackStatus(), TrackStatus::NoGpsData);
    writeFile(sidecar, rmc);
    auto model = read();
    QCOMPARE(model->trackStatus(), TrackStatus::Read);
    QCOMPARE(model->trackFormat(), QStringLiteral("NMEA sidecar"));
    QCOMPARE(readAll(model->cachePath()), rmcLine);
    // The sentence of 08:30:46 stands before that of 08:30:45. The cache must show them in file
    // order, and the void one counts as a sample.
    writeFile(sidecar, voidRmc + rmc);
    model = read();
    QCOMPARE(model->samples().size(), 2);
    QCOMPARE(readAll(model->cachePath()), voidLine + rmcLine);
    // With the file gone, status, samples and format must all return to the empty state, although
    // a cache was written by the readings before.
    QVERIFY(QFile::remove(sidecar));
    model = read();
    QCOMPARE(model->trackStatus(), TrackStatus::NoGpsData);
    QCOMPARE(model->samples().size(), 0);
    QCOMPARE(model->trackFormat(), QString());
}

// GPS the clip holds in a layout no reader decodes is no better than none.
void TestGpsSidecar::cipheredLogGivesWayToTheFileBeside()
{
    FixtureOptions gpmd;
    gpmd.layout = FixtureLayout::Gpmf;
    const QString root = makeCard(gpmd);
    const QString clip = root + '/' + clipOnCard;
    // Both tags are four bytes long, so nothing in the file moves. readAll() has finished with the
    // clip before writeFile() replaces it.
    writeFile(clip, readAll(clip).replace("DEVC", "LIGO"));
    // Checked before the sidecar exists, so that the result further down can only come from the
    // file beside the clip.
    QCOMPARE(readGpsLog(QFile::encodeName(clip).constData()).status, TrackStatus::UnknownFormat);
    writeFile(root + "/DCIM/Movie/FILE0001.nmea", rmc);
    const GpsReadResult read = readGpsLog(QFile::encodeName(clip).constData());
    QCOMPARE(read.status, TrackStatus::Read);
    QCOMPARE(QByteArray::fromStdString(read.format), QByteArray("NMEA sidecar"));
    QCOMPARE(QByteArray::fromStdString(read.lines), rmcLine);
}

// The clips of a card read by the tool with their logs beside them; the
// logs themselves are no recordings, and a clip's own log wins.
void TestGpsSidecar::trackToolReadsEveryForm()
{
    const QVector<FixtureRecord> records{record('A', 3541.25f, 13945.5f, 12.25f), record('V', 0.0f, 0.0f)};
    const QString root = m_dir.filePath("tool");
    QVERIFY(QDir().mkpath(root + "/DCIM/Movie"));
    // The key is the clip's base name and, but for "own" and "gpsdata", also the suffix of its
    // log. The value is the format the tool must report.
    const QMap<QString, QByteArray> formats{{"nmea", "NMEA sidecar"}, {"gpx", "GPX sidecar"}, {"srt", "SRT sidecar"},
                                            {"gpsdata", "GPSData card log"}, {"gps", "gps/3gf files"},
                                            {"own", "freeGPS"}};
    for (auto it = formats.cbegin(); it != formats.cend(); ++it) {
        const QString clip = root + "/DCIM/Movie/" + it.key() + ".MP4";
        // Only "own" is made with the default options, which give the clip a log inside it; the
        // other clips have none.
        FixtureOptions options = it.key() == "own" ? FixtureOptions() : plainClip();
        makeRecording(clip, records, options);
        const SidecarForm form = it.key() == "gpx" ? SidecarForm::Gpx
            : it.key() == "srt"                    ? SidecarForm::Srt
            : it.key() == "gpsdata"                ? SidecarForm::GpsData
            : it.key() == "gps"                    ? SidecarForm::TimedNmea
                                                   : SidecarForm::Nmea;
        // The card log lies in the root, away from its clip; the others lie beside the clip under
        // its name, as in gpx.MP4 and gpx.gpx.
        const QString log = it.key() == "gpsdata" ? root + "/GPSData000001.txt"
            : it.key() == "own"                   ? root + "/DCIM/Movie/own.nmea"
                                                  : root + "/DCIM/Movie/" + it.key() + '.' + it.key();
        // The clip's own log holds the records; the file beside it another place.
        writeFile(log, gpsSidecar(it.key() == "own" ? QVector<FixtureRecord>{record('A', 100.0f, 100.0f)} : records,
                                  form, options, QFileInfo(clip).fileName()));
    }

    const Run run = runTool({"--format", "json", root});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray recordings = QJsonDocument::fromJson(run.out).array();
    // An equal count shows that no clip is missing and that no log was listed as a recording.
    QCOMPARE(recordings.size(), formats.size());
    for (const QJsonValue &value : recordings) {
        const QJsonObject recording = value.toObject();
        // Each result is matched to its format by name, so the order in which the tool lists the
        // clips does not matter.
        const QString name = QFileInfo(recording["file"].toString()).completeBaseName();
        QCOMPARE(recording["format"].toString().toLatin1(), formats.value(name));
        const QJsonArray samples = recording["samples"].toArray();
        // The second record is void and still has to appear as a sample.
        QCOMPARE(samples.size(), 2);
        QCOMPARE(samples.at(0).toObject()["time"].toString(), QStringLiteral("20230115083045"));
        // 3541.25 is 35 degrees 41.25 minutes, or 35.6875 degrees. The tolerance of 2e-5 degrees,
        // about 2 m, leaves room for rounding in the different forms.
        QVERIFY2(std::abs(samples.at(0).toObject()["wgsLat"].toDouble() - 35.6875) < 2e-5, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestGpsSidecar)

#include "tst_gpssidecar.moc"
