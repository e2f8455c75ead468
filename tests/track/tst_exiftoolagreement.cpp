// ExifTool, the reference reader of dash-cam GPS logs, must read our demo
// drives and fixture recordings fix by fix as pelmora-track does.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "trackfixtures.h"

using namespace TrackFixtures;

Q_DECLARE_METATYPE(FixtureOptions)

namespace {

// The test's return code when ExifTool is missing, which CTest reports as
// a skipped test.
const int skipped = 77;

struct Fix {
    QString time;
    double lat = 0.0;
    double lng = 0.0;
    double speedKmh = 0.0;
    double heading = 0.0;
};

struct Reading {
    QVector<Fix> fixes;
    int samples = 0;
    QString error;
};

QByteArray run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    // Four-digit years in the new record form are local time to ExifTool.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", "UTC");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = program + " failed: " + QString::fromLocal8Bit(process.readAllStandardError().left(500));
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// ExifTool writes some numbers as JSON strings ("0.00999999977648258").
double number(const QJsonValue &value)
{
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

// ExifTool's fixes: one embedded document per GPS record it accepts.
// speedToKmh converts its speeds (m/s for GPMF, km/h for the others).
Reading exifTool(const QString &path, double speedToKmh)
{
    Reading reading;
    // Our transport streams carry their GPS on a PID the program map leaves
    // out, as the recorders do; ExifTool looks for such PIDs at level 3.
    const QString embedded = path.endsWith(QLatin1String(".ts")) ? "-ee3" : "-ee";
    const QByteArray out = run("exiftool", {embedded, "-n", "-j", "-G3", path}, &reading.error);
    const QJsonObject tags = QJsonDocument::fromJson(out).array().at(0).toObject();
    // Documents are numbered from 1, with gaps where a record gave none.
    QList<int> docs;
    const QRegularExpression latitudeKey(QStringLiteral("^Doc(\\d+):GPSLatitude$"));
    for (const QString &key : tags.keys()) {
        const QRegularExpressionMatch match = latitudeKey.match(key);
        if (match.hasMatch())
            docs.append(match.captured(1).toInt());
    }
    std::sort(docs.begin(), docs.end());
    for (int doc : qAsConst(docs)) {
        const QString prefix = QStringLiteral("Doc%1:").arg(doc);
        // A void NMEA fix gives a document with a position of 0, 0 but no
        // time; a GPMF stream says it has no fix by its measure mode.
        if (!tags.contains(prefix + "GPSDateTime")
            || (tags.contains(prefix + "GPSMeasureMode") && number(tags[prefix + "GPSMeasureMode"]) < 2))
            continue;
        Fix fix;
        // "2024:04:12 01:15:03Z" (or "03.000Z") as our "20240412011503".
        fix.time = tags[prefix + "GPSDateTime"].toString().remove(QRegularExpression("\\.\\d+|[: Z]"));
        fix.lat = number(tags[prefix + "GPSLatitude"]);
        fix.lng = number(tags[prefix + "GPSLongitude"]);
        fix.speedKmh = number(tags[prefix + "GPSSpeed"]) * speedToKmh;
        fix.heading = number(tags[prefix + "GPSTrack"]);
        // camm gives velocities: speed and course as the reader derives them.
        if (tags.contains(prefix + "GPSVelocityEast")) {
            const double east = number(tags[prefix + "GPSVelocityEast"]);
            const double north = number(tags[prefix + "GPSVelocityNorth"]);
            fix.speedKmh = std::hypot(east, north) * 3.6;
            fix.heading = std::fmod(std::atan2(east, north) * 180.0 / M_PI + 360.0, 360.0);
        }
        reading.fixes.append(fix);
    }
    return reading;
}

// pelmora-track's samples with a fix ('A'); the others are counted only.
Reading pelmoraTrack(const QString &path)
{
    Reading reading;
    const QByteArray out = run(PELMORA_TRACK_TOOL, {"--format", "json", path}, &reading.error);
    const QJsonArray samples = QJsonDocument::fromJson(out).array().at(0).toObject()["samples"].toArray();
    reading.samples = samples.size();
    for (const QJsonValue &value : samples) {
        const QJsonObject s = value.toObject();
        if (s["status"].toString() != QLatin1String("A"))
            continue;
        reading.fixes.append(Fix{s["time"].toString(), s["wgsLat"].toDouble(), s["wgsLng"].toDouble(),
                                 s["speedKmh"].toDouble(), s["heading"].toDouble()});
    }
    return reading;
}

double headingDifference(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

FixtureRecord fix(char status, char northSouth, float lat, char eastWest, float lng, float knots, float course,
                  int year, int second)
{
    FixtureRecord r = record(status, lat, lng, knots, year);
    r.northSouth = northSouth;
    r.eastWest = eastWest;
    r.course = course;
    r.second = second;
    return r;
}

// Every hemisphere, longitudes up to 180 degrees, courses either side of
// north, both ways of writing the year, and records without a fix: no fix
// yet ('V', with and without coordinates) and, where asked, a damaged status
// letter (which would turn the MP4 reader to the new form for good).
QVector<FixtureRecord> worldRecords(bool damagedLetter = true)
{
    QVector<FixtureRecord> records{
        fix('V', 'N', 0.0f, 'E', 0.0f, 0.0f, 0.0f, 23, 0),
        fix('V', 'N', 3541.25f, 'E', 13945.5f, 0.0f, 0.0f, 23, 1),
        fix('A', 'N', 3541.25f, 'E', 13945.5f, 12.25f, 90.0f, 23, 2),
        fix('A', 'N', 3541.2734f, 'E', 13945.5312f, 54.87f, 359.99f, 2023, 3),
        fix('A', 'S', 3436.6172f, 'W', 5822.9531f, 0.0f, 0.0f, 23, 4),
        fix('X', 'S', 3436.6172f, 'W', 5822.9531f, 3.0f, 10.0f, 23, 5),
        fix('A', 'N', 4042.7686f, 'W', 7400.3594f, 150.5f, 180.01f, 2023, 6),
        fix('A', 'S', 3351.8906f, 'E', 15112.4219f, 0.01f, 0.01f, 23, 7),
        fix('A', 'N', 6459.9922f, 'W', 17959.9844f, 33.33f, 271.5f, 23, 8),
        fix('A', 'S', 100.0078f, 'E', 17959.9922f, 7.77f, 45.55f, 23, 9),
        fix('V', 'N', 3541.25f, 'E', 13945.5f, 0.0f, 0.0f, 23, 10),
        fix('A', 'N', 2232.4f, 'E', 11403.6f, 30.0f, 89.99f, 2023, 11),
    };
    if (!damagedLetter)
        records.removeAt(5);
    return records;
}

} // namespace

class TestExifToolAgreement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameFixes_data();
    void sameFixes();

private:
    QTemporaryDir m_dir;
};

void TestExifToolAgreement::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestExifToolAgreement::sameFixes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("withoutFix");
    QTest::addColumn<double>("speedToKmh");

    const QString demo = QStringLiteral(PELMORA_DEMO_DIR);
    QTest::newRow("kyoto demo drive, mp4 new form") << demo + "/2024_0412_101500_kyoto.MP4" << 3 << 1.0;
    QTest::newRow("shenzhen demo drive, mov") << demo + "/2024_0520_103000_shenzhen.MOV" << 2 << 1.0;
    QTest::newRow("kyoto demo drive, subtitles") << demo + "/2024_0412_101500_kyoto_subtitles.MP4" << 3 << 1.0;

    // The MP4 reader drops the record with a damaged letter itself; the MOV
    // reader keeps it with its letter.
    FixtureOptions options;
    QTest::newRow("mp4 new form") << makeRecording(m_dir.filePath("new.mp4"), worldRecords(), options) << 3 << 1.0;
    options.form = RecordForm::Old;
    QTest::newRow("mp4 old form") << makeRecording(m_dir.filePath("old.mp4"), worldRecords(false), options) << 3 << 1.0;
    options.boxBeforeGps = "skip";
    QTest::newRow("mp4 old form, skip box before gps")
        << makeRecording(m_dir.filePath("skip.mp4"), worldRecords(false), options) << 3 << 1.0;
    options = FixtureOptions();
    options.layout = FixtureLayout::Mov;
    QTest::newRow("mov video first") << makeRecording(m_dir.filePath("video-first.mov"), worldRecords(), options)
                                     << 4 << 1.0;
    options.soundFirst = true;
    QTest::newRow("mov sound first") << makeRecording(m_dir.filePath("sound-first.mov"), worldRecords(), options)
                                     << 4 << 1.0;
    options.doubledGpsOffset = true;
    QTest::newRow("mov doubled gps offset")
        << makeRecording(m_dir.filePath("doubled.mov"), worldRecords(), options) << 4 << 1.0;

    // freeGPS dialects of other models.
    options = FixtureOptions();
    options.form = RecordForm::OldWithDoubles;
    QTest::newRow("mp4 old form with doubles")
        << makeRecording(m_dir.filePath("doubles.mp4"), worldRecords(false), options) << 3 << 1.0;
    options.form = RecordForm::NmeaText;
    QTest::newRow("mp4 nmea text") << makeRecording(m_dir.filePath("nmea.mp4"), worldRecords(false), options) << 3 << 1.0;
    // The "$S" records have no status: every one is a fix.
    QVector<FixtureRecord> fixes = worldRecords(false);
    fixes.erase(std::remove_if(fixes.begin(), fixes.end(), [](const FixtureRecord &r) { return r.status != 'A'; }),
                fixes.end());
    options.layout = FixtureLayout::Mov;
    options.form = RecordForm::SRecords;
    QTest::newRow("mov s-records") << makeRecording(m_dir.filePath("s-records.mov"), fixes, options) << 0 << 1.0;
    // Nor has the "GPS " box; its times count from the movie's creation.
    options = FixtureOptions();
    options.layout = FixtureLayout::GpsBox;
    QTest::newRow("gps box") << makeRecording(m_dir.filePath("gps-box.mp4"), fixes, options) << 0 << 1.0;
    // ExifTool reads NMEA subtitles of a "text" handler only, and no void RMC.
    options.layout = FixtureLayout::SubtitleNmea;
    QTest::newRow("nmea subtitles") << makeRecording(m_dir.filePath("subtitles.mp4"), worldRecords(false), options)
                                    << 3 << 1.0;
    // Nor comma text of a void fix; the comma text has no course, ExifTool none either.
    options.commaCues = true;
    QTest::newRow("comma-text subtitles")
        << makeRecording(m_dir.filePath("comma.mp4"), worldRecords(false), options) << 3 << 1.0;
    options.commaCues = false;
    // ExifTool gives GPMF speeds in m/s.
    options.layout = FixtureLayout::Gpmf;
    QTest::newRow("gpmf") << makeRecording(m_dir.filePath("gpmf.mp4"), worldRecords(false), options) << 3 << 3.6;
    options.layout = FixtureLayout::Camm;
    QTest::newRow("camm") << makeRecording(m_dir.filePath("camm.mp4"), worldRecords(false), options) << 3 << 1.0;
    // No status in the uuid box either; its speeds are whole mph.
    options.layout = FixtureLayout::UuidGps;
    QTest::newRow("uuid box") << makeRecording(m_dir.filePath("uuid.mp4"), fixes, options) << 0 << 1.609344;
    // ExifTool reads no void RMC of the timed log either.
    options.layout = FixtureLayout::FreeBox;
    QTest::newRow("free box of gps and 3gf") << makeRecording(m_dir.filePath("free-box.mp4"), worldRecords(false), options)
                                             << 3 << 1.0;
    // PNDM samples have no status, no time and no course of their own.
    options.layout = FixtureLayout::Pndm;
    QTest::newRow("pndm text track") << makeRecording(m_dir.filePath("pndm.mp4"), fixes, options) << 0 << 1.0;
    // ExifTool stops reading a PID at its first void record.
    options.layout = FixtureLayout::TransportStream;
    QTest::newRow("transport stream") << makeRecording(m_dir.filePath("stream.ts"), fixes, options) << 0 << 1.0;
}

void TestExifToolAgreement::sameFixes()
{
    QFETCH(QString, path);
    QFETCH(int, withoutFix);
    QFETCH(double, speedToKmh);

    const Reading ours = pelmoraTrack(path);
    QVERIFY2(ours.error.isEmpty(), qPrintable(ours.error));
    const Reading theirs = exifTool(path, speedToKmh);
    QVERIFY2(theirs.error.isEmpty(), qPrintable(theirs.error));

    // ExifTool gives no document at all to a record without a fix.
    QCOMPARE(ours.samples - ours.fixes.size(), withoutFix);
    QVERIFY(!ours.fixes.isEmpty());
    QCOMPARE(theirs.fixes.size(), ours.fixes.size());

    // Our degrees are single precision; speeds and courses went through the
    // track cache's two decimals (0.005 knots is 0.00926 km/h).
    double lat = 0.0, lng = 0.0, speed = 0.0, heading = 0.0;
    for (int i = 0; i < ours.fixes.size(); ++i) {
        const Fix &a = ours.fixes[i];
        const Fix &b = theirs.fixes[i];
        const QByteArray where = QStringLiteral("fix %1 at %2").arg(i).arg(a.time).toLatin1();
        QVERIFY2(a.time == b.time, where + " against " + b.time.toLatin1());
        lat = std::max(lat, std::fabs(a.lat - b.lat));
        lng = std::max(lng, std::fabs(a.lng - b.lng));
        speed = std::max(speed, std::fabs(a.speedKmh - b.speedKmh));
        heading = std::max(heading, headingDifference(a.heading, b.heading));
        QVERIFY2(std::fabs(a.lat - b.lat) <= 2e-5, where + " latitude");
        QVERIFY2(std::fabs(a.lng - b.lng) <= 2e-5, where + " longitude");
        QVERIFY2(std::fabs(a.speedKmh - b.speedKmh) <= 0.0093, where + " speed");
        QVERIFY2(headingDifference(a.heading, b.heading) <= 0.0051, where + " heading");
    }
    qInfo("%d fixes of %d samples agree; largest differences: latitude %.2g deg, longitude %.2g deg, "
          "speed %.2g km/h, heading %.2g deg",
          int(ours.fixes.size()), ours.samples, lat, lng, speed, heading);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable("exiftool").isEmpty()) {
        fprintf(stderr, "SKIPPED: ExifTool is not installed (Debian package libimage-exiftool-perl, "
                        "installed by scripts/bootstrap): our track data was not compared with it\n");
        return skipped;
    }
    TestExifToolAgreement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exiftoolagreement.moc"
