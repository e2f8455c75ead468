/*
 * Builds recordings with known GPS records, loads each through VoFileInfoModel and checks what
 * comes out: samples, point lists, distance, speeds, G-sensor series and the cache file. The plain
 * constructor reads the track at once; the DeferTrack one waits for loadTrack(), which lets a test
 * put something at the cache path first. The point lists are made from the model's samples by
 * routePointList, in WGS-84 or Baidu positions. Expected figures are worked out from the raw
 * ddmm.mmmm values, with tolerances where single precision limits them.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <QDir>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "track/vofileinfomodel.h"
#include "track/routepoints.h"
#include "track/vogpsmodel.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

// Lets QTest::addColumn and QFETCH carry whole record lists through QVariant.
Q_DECLARE_METATYPE(QVector<FixtureRecord>)

namespace {

// Raw ddmm.mmmm values: 0 degrees 30 minutes north, then 1 and 2 degrees east.
FixtureRecord at(char status, float rawLat, float rawLng, float knots = 10.0f, int gx = 128, int gy = -64,
                 int gz = 256)
{
    FixtureRecord r = record(status, rawLat, rawLng, knots);
    // 256 counts make 1 g, so the default axes read back as 0.5, -0.25 and 1.0 g.
    r.gx = gx;
    r.gy = gy;
    r.gz = gz;
    return r;
}

// rawMinutes of arc from the meridian (negative west) or the equator
// (negative south), as the recorder logs them: unsigned, with a letter.
FixtureRecord eastOf(float rawLat, float rawMinutes)
{
    FixtureRecord r = record('A', rawLat, std::fabs(rawMinutes), 10.0f);
    r.eastWest = rawMinutes < 0 ? 'W' : 'E';
    return r;
}

FixtureRecord northOf(float rawMinutes, float rawLng, char eastWest)
{
    // The sign moves into the letter: -0.0150 is logged as 0.0150 with 'S', and the model has to
    // put it back.
    FixtureRecord r = record('A', std::fabs(rawMinutes), rawLng, 10.0f);
    r.northSouth = rawMinutes < 0 ? 'S' : 'N';
    r.eastWest = eastWest;
    return r;
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

} // namespace

// The tests share one temporary folder and one cache folder. Rows of a test mostly reuse one
// recording name, so each row builds its file again before loading it.
class TestVoFileInfoModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cacheNames_data();
    void cacheNames();
    void sameNameOnTwoCards();
    void pointLists_data();
    void pointLists();
    void statisticsAndTexts();
    void gsensorSeries_data();
    void gsensorSeries();
    void fewerThanTwoSamples_data();
    void fewerThanTwoSamples();
    void onlyOwnExtractionIsShown_data();
    void onlyOwnExtractionIsShown();
    void drives_data();
    void drives();
    void nothingNonFinite();
    void unwritableCacheFolder_data();
    void unwritableCacheFolder();
    void cacheReplacesAPlantedLink();
    void noCacheFolderWritesNoCache();
    void tracingIsOffByDefault();
    void pointListsAsQStringNumberWritesThem();
    void chinaTrackIsConverted();

private:
    VoFileInfoModel *build(const QString &name, const QVector<FixtureRecord> &records,
                           const FixtureOptions &options = FixtureOptions());

    QTemporaryDir m_dir;
    QString m_cacheDir;
};

// When a check here fails, Qt Test runs none of the test functions, so they can rely on both
// folders.
void TestVoFileInfoModel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_cacheDir = m_dir.filePath("cache");
    QVERIFY(QDir().mkpath(m_cacheDir));
}

// Writes the recording and loads it in one go, with the cache in the shared folder. The test
// object is the parent, but callers hold the model in a QScopedPointer, which deletes it at the
// end of the row; a QObject deleted early leaves its parent's child list by itself.
VoFileInfoModel *TestVoFileInfoModel::build(const QString &name, const QVector<FixtureRecord> &records,
                                            const FixtureOptions &options)
{
    const QString path = makeRecording(m_dir.filePath(name), records, options);
    return new VoFileInfoModel(name, path, m_cacheDir, this);
}

void TestVoFileInfoModel::cacheNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("shared");
    QTest::newRow("one name on two cards") << "/media/a/DCIM/FILE0001.MP4" << "/media/b/DCIM/FILE0001.MP4" << false;
    QTest::newRow("one stem, two kinds") << "/media/a/trip.mov" << "/media/a/trip.mp4" << false;
    QTest::newRow("names that differ in case") << "/media/a/clip.MOV" << "/media/a/clip.mov" << false;
    QTest::newRow("the same recording") << "/media/a/DCIM/FILE0001.MP4" << "/media/a/DCIM/FILE0001.MP4" << true;
    QTest::newRow("no dot at all") << "/media/a/recording" << "/media/a/recording" << true;
}

// The name is computed from the path text alone, so these paths need not exist. It must be 32
// lowercase hex digits plus .txt, equal for equal paths and different when the folder, the
// extension or just its case differs.
void TestVoFileInfoModel::cacheNames()
{
    QFETCH(QString, path);
    QFETCH(QString, other);
    QFETCH(bool, shared);
    const QString name = VoFileInfoModel::cacheFileName(path);
    QVERIFY2(QRegularExpression("^[0-9a-f]{32}\\.txt$").match(name).hasMatch(), qPrintable(name));
    QCOMPARE(name == VoFileInfoModel::cacheFileName(other), shared);
}

// Two cards' FILE0001.MP4: each keeps its own cache, built one after the other.
void TestVoFileInfoModel::sameNameOnTwoCards()
{
    QVERIFY(QDir().mkpath(m_dir.filePath("a")) && QDir().mkpath(m_dir.filePath("b")));
    const QString first = makeRecording(m_dir.filePath("a/FILE0001.MP4"), {at('A', 30, 100), at('A', 30, 200)});
    const QString second = makeRecording(m_dir.filePath("b/FILE0001.MP4"), {at('A', 60, 300), at('A', 60, 400), at('A', 60, 500)});
    const QScopedPointer<VoFileInfoModel> a(new VoFileInfoModel("FILE0001.MP4", first, m_cacheDir));
    const QScopedPointer<VoFileInfoModel> b(new VoFileInfoModel("FILE0001.MP4", second, m_cacheDir));
    QVERIFY(a->cachePath() != b->cachePath());
    QCOMPARE(readAll(a->cachePath()).count('\n'), 2);
    QCOMPARE(readAll(b->cachePath()).count('\n'), 3);
    // The first 30 bytes of a cache line reach past the status and time into the latitude. That is
    // 30 on one card and 60 on the other, so finding them in the second cache would mean the
    // tracks were mixed.
    QVERIFY(!readAll(b->cachePath()).contains(readAll(a->cachePath()).left(30)));
}

void TestVoFileInfoModel::pointLists_data()
{
    QTest::addColumn<QVector<FixtureRecord>>("records");
    QTest::addColumn<QString>("google");

    QTest::newRow("A, V, A: the V sample is left out")
        << QVector<FixtureRecord>{at('A', 30, 100), at('V', 0, 0), at('A', 30, 200)}
        << "[{lng:1.000000,lat:0.500000},{lng:2.000000,lat:0.500000}]";
    // A valid sample is followed by a comma unless it is the very last sample of the track. Here
    // the second A is not the last, so its comma stays although the V after it adds nothing.
    QTest::newRow("last sample V leaves a trailing comma")
        << QVector<FixtureRecord>{at('A', 30, 100), at('A', 30, 200), at('V', 30, 300)}
        << "[{lng:1.000000,lat:0.500000},{lng:2.000000,lat:0.500000},]";
    QTest::newRow("every sample V") << QVector<FixtureRecord>{at('V', 30, 100), at('V', 30, 200)} << "[]";
    // The middle record claims a fix at latitude 0. It is still kept as a sample, but as V, so the
    // list jumps from 1 to 2 degrees as if it had been logged void.
    QTest::newRow("A with a zero coordinate turns V")
        << QVector<FixtureRecord>{at('A', 30, 100), at('A', 0, 200), at('A', 30, 200)}
        << "[{lng:1.000000,lat:0.500000},{lng:2.000000,lat:0.500000}]";
    // Raw values carry no sign, so the letters alone must turn 0.5 and 1 degree into -0.5 and -1.
    FixtureRecord southWest = at('A', 30, 100);
    southWest.northSouth = 'S';
    southWest.eastWest = 'W';
    QTest::newRow("south and west") << QVector<FixtureRecord>{southWest, southWest}
                                    << "[{lng:-1.000000,lat:-0.500000},{lng:-1.000000,lat:-0.500000}]";
}

void TestVoFileInfoModel::pointLists()
{
    QFETCH(QVector<FixtureRecord>, records);
    QFETCH(QString, google);
    QScopedPointer<VoFileInfoModel> model(build("points.mp4", records));
    QCOMPARE(model->samples().size(), records.size());
    QCOMPARE(routePointList(model->samples(), RouteDatum::Wgs84), google);
    // Outside China both lists carry the same positions.
    QCOMPARE(routePointList(model->samples(), RouteDatum::Baidu), google);
}

void TestVoFileInfoModel::statisticsAndTexts()
{
    // A, V at 0,0, A: one leg bridges the void sample, which the average
    // leaves out.
    QScopedPointer<VoFileInfoModel> viaNullIsland(
        build("legs.mp4", {at('A', 30, 100, 10), at('V', 0, 0, 0), at('A', 30, 200, 20)}));
    // The one leg runs from 1 to 2 degrees east. Going by way of 0,0 would add two legs and a far
    // longer distance.
    QCOMPARE(viaNullIsland->distanceKmText(), QStringLiteral("111.3 Km"));
    // (10 + 20) / 2 = 15; counting the void sample's 0 knots as well would give 10.
    QCOMPARE(viaNullIsland->averageSpeed(), 15.0f);

    QScopedPointer<VoFileInfoModel> model(build("stats.mp4", {at('A', 30, 100, 10.0f), at('A', 30, 200, 20.5f)}));
    QCOMPARE(model->averageSpeed(), 15.25f);
    QCOMPARE(model->averageSpeedKnotText(), QStringLiteral("15 Knot"));
    // 15.25 knots are 28.243 km/h, truncated.
    QCOMPARE(model->averageSpeedKmhText(), QStringLiteral("28 Km/h"));
    // One degree of longitude at 0.5 degrees north: 111.3 km, 60.1 nautical miles.
    QVERIFY2(qAbs(model->distance() - 111315.0f) < 5.0f, qPrintable(QString::number(model->distance())));
    QCOMPARE(model->distanceKmText(), QStringLiteral("111.3 Km"));
    // This text counts nautical miles: 111.315 km / 1.852 = 60.1. The statute text below divides
    // by 1.609344 instead and gives 69.2.
    QCOMPARE(model->distanceMileText(), QStringLiteral("60.1 mile"));
    // 15.25 knots are 17.55 mph; 111.3 km are 69.2 statute miles.
    QCOMPARE(model->averageSpeedMphText(), QStringLiteral("17 mph"));
    QCOMPARE(model->distanceStatuteMileText(), QStringLiteral("69.2 mi"));
    QCOMPARE(model->fileName(), QStringLiteral("stats.mp4"));
    QCOMPARE(model->filePath(), QDir::toNativeSeparators(m_dir.filePath("stats.mp4")));
    QCOMPARE(model->identityPath(), model->filePath());
    QCOMPARE(model->fileInfo().size(), QFileInfo(m_dir.filePath("stats.mp4")).size());
    QCOMPARE(model->cachePath(),
             QDir::toNativeSeparators(m_cacheDir + '/' + VoFileInfoModel::cacheFileName(m_dir.filePath("stats.mp4"))));
}

// The series hold one value per sample, the raw count divided by 256: 128 gives 0.5 g, -64 gives
// -0.25 g and 512 gives 2 g.
void TestVoFileInfoModel::gsensorSeries_data()
{
    QTest::addColumn<QVector<FixtureRecord>>("records");
    QTest::addColumn<QVector<float>>("x");
    QTest::addColumn<QVector<float>>("y");
    QTest::addColumn<QVector<float>>("z");
    QTest::addColumn<bool>("hasGsensor");

    QTest::newRow("counts in g") << QVector<FixtureRecord>{at('A', 30, 100, 0, 128, -64, 256), at('A', 30, 100, 0, 0, 0, 512)}
                                 << QVector<float>{0.5f, 0.0f} << QVector<float>{-0.25f, 0.0f}
                                 << QVector<float>{1.0f, 2.0f} << true;
    // All counts at zero mean that the recorder has no G-sensor. The series still has two entries,
    // one of them for the V sample, which the point lists would leave out.
    QTest::newRow("no G-sensor") << QVector<FixtureRecord>{at('A', 30, 100, 0, 0, 0, 0), at('V', 30, 100, 0, 0, 0, 0)}
                                 << QVector<float>{0, 0} << QVector<float>{0, 0} << QVector<float>{0, 0} << false;
    // A single count on one axis of one sample, 1/256 g, is enough to show that there is a sensor.
    QTest::newRow("one axis of one sample") << QVector<FixtureRecord>{at('A', 30, 100, 0, 0, 0, 0), at('A', 30, 100, 0, 0, 1, 0)}
                                            << QVector<float>{0, 0} << QVector<float>{0, 1 / 256.0f}
                                            << QVector<float>{0, 0} << true;
}

void TestVoFileInfoModel::gsensorSeries()
{
    QFETCH(QVector<FixtureRecord>, records);
    QFETCH(QVector<float>, x);
    QFETCH(QVector<float>, y);
    QFETCH(QVector<float>, z);
    QFETCH(bool, hasGsensor);
    QScopedPointer<VoFileInfoModel> model(build("gsensor.mp4", records));
    QCOMPARE(model->gsensorXList(), x);
    QCOMPARE(model->gsensorYList(), y);
    QCOMPARE(model->gsensorZList(), z);
    QCOMPARE(model->m_hasGsensor, hasGsensor);
}

void TestVoFileInfoModel::fewerThanTwoSamples_data()
{
    QTest::addColumn<QVector<FixtureRecord>>("records");
    QTest::newRow("one sample") << QVector<FixtureRecord>{at('A', 30, 100, 12)};
    QTest::newRow("no sample") << QVector<FixtureRecord>();
}

// A track needs two samples before anything is derived from it. The single sample stays in
// samples(), yet its 12 knots do not reach the average, which remains 0.
void TestVoFileInfoModel::fewerThanTwoSamples()
{
    QFETCH(QVector<FixtureRecord>, records);
    QScopedPointer<VoFileInfoModel> model(build("single.mp4", records));
    QCOMPARE(model->samples().size(), records.size());
    // The list is an empty string here, not the "[]" that a track of two or more void samples
    // gives.
    QVERIFY(routePointList(model->samples(), RouteDatum::Wgs84).isEmpty());
    QVERIFY(routePointList(model->samples(), RouteDatum::Baidu).isEmpty());
    QVERIFY(model->gsensorXList().isEmpty());
    QCOMPARE(model->averageSpeed(), 0.0f);
    QCOMPARE(model->distanceKmText(), QStringLiteral("0.0 Km"));
    QVERIFY(!model->m_hasGsensor);
}

void TestVoFileInfoModel::onlyOwnExtractionIsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("damage");
    QTest::newRow("walk ends before the GPS index") << "2023_0115_083045_001.mp4" << "free before moov";
    QTest::newRow("transport stream without GPS") << "2023_0115_083045_001.ts" << "transport stream";
    QTest::newRow("file that cannot be opened") << "2023_0115_083045_001.mp4" << "deleted";
}

// A track left in the cache must not be shown for a recording whose own extraction finds nothing.
// Each row spoils the recording in another way, plants an earlier track at its cache path and then
// loads it.
void TestVoFileInfoModel::onlyOwnExtractionIsShown()
{
    QFETCH(QString, name);
    QFETCH(QString, damage);

    // An earlier file at this path left its track in the cache.
    QScopedPointer<VoFileInfoModel> earlier(build("2023_0115_083045_001.mov",
                                                  {at('A', 30, 100), at('A', 30, 200)},
                                                  FixtureOptions{FixtureLayout::Mov}));
    QCOMPARE(earlier->samples().size(), 2);
    const QByteArray earlierTrack = readAll(earlier->cachePath());

    FixtureOptions options;
    options.freeBeforeMoov = damage == "free before moov";
    const QString path = makeRecording(m_dir.filePath(name), {at('A', 30, 300)}, options);
    if (damage == "deleted")
        QVERIFY(QFile::remove(path));
    // Four transport stream packets of 188 bytes: the sync byte 0x47 and 187 bytes of filler. They
    // replace the recording written above, so no GPS record is left in it.
    if (damage == "transport stream")
        writeFile(path, ('\x47' + QByteArray(187, '\xff')).repeated(4));
    const QScopedPointer<VoFileInfoModel> model(
        new VoFileInfoModel(name, path, m_cacheDir, VoFileInfoModel::DeferTrack{}));
    // The cache path is known as soon as the model exists, while the track is still unread.
    // Planting the file between the constructor and loadTrack() makes sure that it lies there
    // during the extraction.
    writeFile(model->cachePath(), earlierTrack);
    model->loadTrack();
    QVERIFY(!model->hasGpsLog());
    QVERIFY(model->samples().isEmpty());
    QVERIFY(routePointList(model->samples(), RouteDatum::Wgs84).isEmpty());
    QCOMPARE(model->distance(), 0.0f);
    // A failed extraction leaves the cache file as it was, so a file lying there tells nothing
    // about whether this recording has a track.
    QCOMPARE(readAll(model->cachePath()), earlierTrack);
}

// Each row gives a drive, the positions expected of its valid samples, and its length and average
// speed. Crossing the meridian or the equator shows up lost signs, and the void runs show up legs
// drawn to 0,0.
void TestVoFileInfoModel::drives_data()
{
    QTest::addColumn<QVector<FixtureRecord>>("records");
    QTest::addColumn<QVector<double>>("lats"); // of the valid samples
    QTest::addColumn<QVector<double>>("lngs");
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<float>("knots");

    // Every 0.0108 minutes (12.5 m) east across the meridian at 51 deg 28.77 min N.
    const QVector<float> meridian{-0.0282f, -0.0174f, -0.0066f, 0.0042f, 0.0150f, 0.0258f, 0.0366f};
    QVector<FixtureRecord> greenwich;
    QVector<double> greenwichLngs;
    for (float minutes : meridian) {
        greenwich << eastOf(5128.77f, minutes);
        greenwichLngs << minutes / 60.0;
    }
    // Six legs cover 0.0648 minutes, or 0.00108 degrees: 0.00108 * 111319.5 * cos(51.4795) = 74.88
    // m. With the sign lost, the leg from -0.0066 to 0.0042 would shrink from 0.0108 to 0.0024
    // minutes.
    QTest::newRow("east across the meridian") << greenwich << QVector<double>(7, 51 + 28.77 / 60)
                                              << greenwichLngs << 74.8755 << 0.05 << 10.0f;

    // From -0.0150 to 0.0150 minutes of latitude is 0.0005 degrees, so both drives are 0.0005 *
    // 111319.5 = 55.66 m long.
    const QVector<float> equator{-0.0150f, -0.0075f, 0.0075f, 0.0150f};
    QVector<FixtureRecord> macapa;
    QVector<FixtureRecord> victoria;
    QVector<double> lats;
    for (float minutes : equator) {
        macapa << northOf(minutes, 5104.0f, 'W');
        // Prepending turns the same points round, so this drive starts in the north and ends in
        // the south.
        victoria.prepend(northOf(minutes, 3236.0f, 'E'));
        lats << minutes / 60.0;
    }
    QTest::newRow("north across the equator, west") << macapa << lats << QVector<double>(4, -(51 + 4 / 60.0))
                                                    << 55.6597 << 0.05 << 10.0f;
    // Must come after the row above has taken its copy of the latitudes; the southward drive needs
    // them from north to south.
    std::reverse(lats.begin(), lats.end());
    QTest::newRow("south across the equator, east") << victoria << lats << QVector<double>(4, 32.6)
                                                    << 55.6597 << 0.05 << 10.0f;

    // Three void samples at 0,0 inside a drive: one leg bridges them.
    QVector<FixtureRecord> gap;
    QVector<double> gapLngs;
    // Six valid samples 0.01 minutes apart make five legs: 0.05 minutes at 35 degrees north, 75.99
    // m. The void run sits between the third and the fourth, so the middle leg has to span it.
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            gap << at('V', 0, 0, 0) << at('V', 0, 0, 0) << at('V', 0, 0, 0);
        gap << at('A', 3500.0f, 13545.0f + 0.01f * i, 20.0f);
        gapLngs << 135.75 + 0.01 * i / 60;
    }
    // The degrees of 135.75 run in single precision: 1.5e-5 degrees a step.
    QTest::newRow("void run at 0,0") << gap << QVector<double>(6, 35.0) << gapLngs << 75.99 << 2.0 << 20.0f;
    QVector<FixtureRecord> voidFirst{at('V', 0, 0, 0), at('V', 0, 0, 0)};
    voidFirst << gap.mid(0, 2);
    // Two void samples, then the first two of the drive. The one leg is 0.01 minutes, 15.2 m, and
    // the tolerance of 1.5 m allows for a single precision step, about 1.4 m here.
    QTest::newRow("void samples first") << voidFirst << QVector<double>(2, 35.0) << gapLngs.mid(0, 2) << 15.2
                                        << 1.5 << 20.0f;
}

void TestVoFileInfoModel::drives()
{
    QFETCH(QVector<FixtureRecord>, records);
    QFETCH(QVector<double>, lats);
    QFETCH(QVector<double>, lngs);
    QFETCH(double, metres);
    QFETCH(double, tolerance);
    QFETCH(float, knots);

    QScopedPointer<VoFileInfoModel> model(build("drive.mp4", records));
    QVector<double> validLats;
    QVector<double> validLngs;
    for (const VoGPSModel &sample : model->samples()) {
        if (sample.m_status == 'A') {
            validLats << sample.wgsLat();
            validLngs << sample.wgsLng();
        }
    }
    QCOMPARE(validLats.size(), lats.size());
    for (int i = 0; i < lats.size(); ++i) {
        // The limit for longitudes below is wider, just above the step of 1.5e-5 degrees that
        // single precision leaves near 135.75.
        QVERIFY2(qAbs(validLats[i] - lats[i]) < 5e-6, qPrintable(QString::number(validLats[i], 'f', 7)));
        QVERIFY2(qAbs(validLngs[i] - lngs[i]) < 1.6e-5, qPrintable(QString::number(validLngs[i], 'f', 7)));
        // The text is formatted from the sample's own position, not from the expected one, because
        // the two may differ in the sixth decimal.
        QVERIFY2(routePointList(model->samples(), RouteDatum::Wgs84).contains(QStringLiteral("{lng:%1,lat:%2}")
                                                       .arg(validLngs[i], 0, 'f', 6)
                                                       .arg(validLats[i], 0, 'f', 6)),
                 qPrintable(routePointList(model->samples(), RouteDatum::Wgs84)));
    }
    QVERIFY2(qAbs(model->distance() - metres) < tolerance, qPrintable(QString::number(model->distance())));
    // The void samples log 0 knots, so 20 shows that they are left out: 120 / 6 = 20, whereas 120
    // / 9 would give 13.3.
    QCOMPARE(model->averageSpeed(), knots);
}

void TestVoFileInfoModel::nothingNonFinite()
{
    FixtureRecord wild = at('A', 3500.0f, 13545.05f);
    // The position of this record is good, so it must stay valid; just its speed and course have
    // to be made finite.
    wild.speedKnot = notANumber;
    wild.course = -infinity;
    QScopedPointer<VoFileInfoModel> model(
        build("nan.mp4", {at('A', 3500.0f, 13545.0f), at('A', notANumber, 13545.01f), at('A', 3500.0f, infinity),
                          at('A', 9500.0f, 13545.02f), at('A', 3500.0f, 18100.0f), at('V', -infinity, notANumber), wild,
                          at('A', 3500.0f, 13545.1f)}));
    // Bad records are kept and marked V instead of being dropped, so the sample count still equals
    // the record count.
    QCOMPARE(model->samples().size(), 8);
    QString statuses;
    for (const VoGPSModel &sample : model->samples()) {
        statuses += QLatin1Char(sample.m_status);
        // This holds for the void samples too, so a caller may read their numbers without looking
        // at the status first.
        QVERIFY(std::isfinite(sample.wgsLat()) && std::isfinite(sample.wgsLng()));
        QVERIFY(std::isfinite(sample.speedKmh()) && std::isfinite(sample.m_heading));
    }
    // Five records turn or stay V: a nan latitude, an infinite longitude, 95 degrees north, 181
    // degrees east and the one logged void. The record with the bad speed and course keeps its A.
    QCOMPARE(statuses, QStringLiteral("AVVVVVAA"));
    const QString texts = routePointList(model->samples(), RouteDatum::Wgs84) + routePointList(model->samples(), RouteDatum::Baidu) + model->distanceKmText()
        + model->distanceMileText() + model->averageSpeedKmhText() + model->averageSpeedKnotText()
        + readAll(model->cachePath());
    QVERIFY2(!texts.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(texts));
    QVERIFY2(!texts.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(texts));
    QCOMPARE(routePointList(model->samples(), RouteDatum::Wgs84).count(QLatin1String("{lng:")), 3);
    // 0.1 minutes of longitude at 35 deg N; the nan speed counts as 0.
    QVERIFY2(qAbs(model->distance() - 152.0f) < 2.0f, qPrintable(QString::number(model->distance())));
    // Three valid samples with 10, 0 and 10 knots.
    QCOMPARE(model->averageSpeed(), 20.0f / 3);
}

void TestVoFileInfoModel::unwritableCacheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("inPlaceOfCache"); // a folder where the cache file would be
    QTest::newRow("folder below a file") << "file/cache" << "";
    QTest::newRow("cache file name taken by a folder") << "taken" << "taken/%1";
}

// A cache that cannot be written costs one log line and nothing else: samples, point list and
// distance come out as usual.
void TestVoFileInfoModel::unwritableCacheFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, inPlaceOfCache);
    // An ordinary file named "file" makes it impossible to create the folder "file/cache" below
    // it.
    writeFile(m_dir.filePath("file"), "a file, not a folder\n");
    const QString path = makeRecording(m_dir.filePath("unwritable.mp4"), {at('A', 30, 100), at('A', 30, 200)});
    const QString cacheName = VoFileInfoModel::cacheFileName(path);
    // The folder can be made just now, because its name is the cache name, which depends on the
    // recording's path. %1 stands for that name.
    if (!inPlaceOfCache.isEmpty())
        QVERIFY(QDir().mkpath(m_dir.filePath(inPlaceOfCache.arg(cacheName))));
    const QString cacheDir = m_dir.filePath(folder);
    QScopedPointer<VoFileInfoModel> model;
    const QByteArray logged
        = captureTrace([&] { model.reset(new VoFileInfoModel("unwritable.mp4", path, cacheDir)); }, false);
    // The whole log must equal this line, so the failure is told once, and it is told although
    // tracing is off.
    QCOMPARE(logged, "cannot write the track cache "
                         + QFile::encodeName(QDir::toNativeSeparators(cacheDir + '/' + cacheName)) + '\n');
    QCOMPARE(model->samples().size(), 2);
    QCOMPARE(routePointList(model->samples(), RouteDatum::Wgs84), QStringLiteral("[{lng:1.000000,lat:0.500000},{lng:2.000000,lat:0.500000}]"));
    QCOMPARE(model->distanceKmText(), QStringLiteral("111.3 Km"));
}

// Without a cache folder the samples and figures are the same, and no cache
// file is written anywhere (not at the root, where a null folder would put it).
void TestVoFileInfoModel::noCacheFolderWritesNoCache()
{
    const QString path = makeRecording(m_dir.filePath("uncached.mp4"), {at('A', 30, 100), at('V', 0, 0), at('A', 30, 200)});
    const VoFileInfoModel cached("uncached.mp4", path, m_cacheDir);
    const VoFileInfoModel uncached("uncached.mp4", path, QString());
    QCOMPARE(uncached.cachePath(), QString());
    QVERIFY(!QFile::exists(QStringLiteral("/") + VoFileInfoModel::cacheFileName(path)));
    // With a null folder a path could also end up relative, which would put the file in the
    // working directory.
    QVERIFY(!QFile::exists(QDir::current().filePath(VoFileInfoModel::cacheFileName(path))));
    QCOMPARE(uncached.trackStatus(), cached.trackStatus());
    QVERIFY(uncached.hasGpsLog());
    QCOMPARE(uncached.samples().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const VoGPSModel &a = uncached.samples().at(i);
        const VoGPSModel &b = cached.samples().at(i);
        QCOMPARE(a.m_status, b.m_status);
        // Wrapped in QByteArray so that the characters are compared and not their addresses.
        QCOMPARE(QByteArray(a.m_timeText), QByteArray(b.m_timeText));
        QCOMPARE(a.wgsLat(), b.wgsLat());
        QCOMPARE(a.wgsLng(), b.wgsLng());
    }
    QCOMPARE(uncached.distance(), cached.distance());
    QCOMPARE(uncached.averageSpeed(), cached.averageSpeed());
}

// A link planted at the cache file's name is replaced, and what it points
// to stays as it was.
void TestVoFileInfoModel::cacheReplacesAPlantedLink()
{
    const QString path = makeRecording(m_dir.filePath("linked.mp4"), {at('A', 30, 100), at('A', 30, 200)});
    // Loading is deferred so that the link is already in place when the cache is first written.
    VoFileInfoModel model("linked.mp4", path, m_cacheDir, VoFileInfoModel::DeferTrack{});
    const QString precious = m_dir.filePath("precious");
    writeFile(precious, "precious\n");
    QVERIFY(QFile::link(precious, model.cachePath()));
    model.loadTrack();
    QCOMPARE(readAll(precious), QByteArray("precious\n"));
    // Writing through the link would have overwritten its target and left the link standing, so
    // both are checked.
    QVERIFY(!QFileInfo(model.cachePath()).isSymLink());
    QCOMPARE(readAll(model.cachePath()).count('\n'), 2);
    const QString cacheName = QFileInfo(model.cachePath()).fileName();
    // The pattern matches names that begin with the cache name, so a temporary file left beside it
    // under a longer name would be found, hidden or not.
    QCOMPARE(QDir(m_cacheDir).entryList({cacheName + '*'}, QDir::Files | QDir::Hidden | QDir::System),
             QStringList{cacheName});
}

void TestVoFileInfoModel::tracingIsOffByDefault()
{
    const QString path = makeRecording(m_dir.filePath("quiet.mp4"),
                                       {at('A', 2232.4f, 11403.6f), at('V', 0, 0), at('A', 3500.0f, 13545.0f)});
    QByteArray logged;
    // One capture is nested in the other, so the load must keep both the trace output and standard
    // output silent.
    const QByteArray printed = captureStdout([&] {
        logged = captureTrace([&] { VoFileInfoModel model("quiet.mp4", path, m_cacheDir); }, false);
    });
    QCOMPARE(logged, QByteArray());
    QCOMPARE(printed, QByteArray());

    // Switched on: one line per cache line, the region test of every
    // conversion and the distance of every leg. Positions are converted
    // when asked for, here for the valid samples' distances only.
    const QByteArray traced = captureTrace([&] { VoFileInfoModel model("quiet.mp4", path, m_cacheDir); });
    QVERIFY2(traced.contains("atom 'moov'\n") && traced.contains("is new gps info\n"), traced.constData());
    // The raw fields keep their single precision values, so 2232.4 appears as 2232.399902. The
    // line breaks at both ends make sure that it stands as a line of its own.
    QVERIFY(traced.contains("\nA20230115083045,2232.399902,N,11403.599609,E,10.00,90.00,128,-64,256\n"));
    QCOMPARE(traced.count("in region rectange\n"), 2);
    QCOMPARE(traced.count("out of region rectange\n"), 2);
    // Of the two valid positions, the one at 135.75 degrees east lies outside China and is left
    // unconverted.
    QCOMPARE(traced.count("convert_wgs84_to_gcj02 is out of china\n"), 1);
    // Two valid samples with a void one between them make a single leg, so one distance is traced.
    QCOMPARE(traced.count(") to ("), 1);
}

// The point lists are written without QString::number, to the same digits:
// positions of every range, and exact halves at the seventh decimal, which
// it rounds away from zero.
void TestVoFileInfoModel::pointListsAsQStringNumberWritesThem()
{
    // The fixed seed gives the same records on each run. The last check below relies on it, as it
    // needs the third record to be drawn west.
    QRandomGenerator random(5);
    QVector<FixtureRecord> records;
    for (int i = 0; i < 300; ++i) {
        // Each seventh record is void, starting with the first. The values begin at 1 because a
        // zero coordinate would turn a sample V, and end below 8959 and 17959, inside 90 and 180
        // degrees.
        FixtureRecord r = at(i % 7 ? 'A' : 'V', float(1 + random.bounded(8958.0)), float(1 + random.bounded(17958.0)));
        // (2i + 1) / 128 degrees: 15 (2i + 1) / 32 minutes.
        if (i < 20)
            r.lng = 15.0f * float(2 * i + 1) / 32;
        r.northSouth = "NS"[random.bounded(2)];
        r.eastWest = "EW"[random.bounded(2)];
        // Every tenth inside the China region, for the BD-09 list.
        if (i % 10 == 0) {
            // This replaces whatever was drawn above, for 30 records in all. Five of them, the
            // multiples of 70, are void, which leaves 25 positions that the Baidu list has to
            // convert.
            r.lat = float(2200 + random.bounded(1500.0));
            r.lng = float(10500 + random.bounded(1500.0));
            r.northSouth = 'N';
            r.eastWest = 'E';
        }
        records << r;
    }
    QScopedPointer<VoFileInfoModel> model(build("digits.mp4", records));
    QString google = QStringLiteral("[");
    QString baidu = QStringLiteral("[");
    const QVector<VoGPSModel> &samples = model->samples();
    for (const VoGPSModel &s : samples) {
        if (s.m_status != 'A')
            continue;
        // The comma depends on the last sample of the whole track, void or not, as in the
        // pointLists rows. Record 299 is valid, so this track ends without one.
        const QString comma = &s == &samples.last() ? QString() : QStringLiteral(",");
        google += "{lng:" + QString::number(s.wgsLng(), 'f', 6) + ",lat:" + QString::number(s.wgsLat(), 'f', 6)
            + "}" + comma;
        baidu += "{lng:" + QString::number(s.bdPosition().lng, 'f', 6) + ",lat:" + QString::number(s.bdPosition().lat, 'f', 6) + "}"
            + comma;
    }
    QCOMPARE(routePointList(model->samples(), RouteDatum::Wgs84), google + "]");
    QCOMPARE(routePointList(model->samples(), RouteDatum::Baidu), baidu + "]");
    // Record 2 lies at 5/128 = 0.0390625 degrees west, exactly halfway between two six-decimal
    // values. Away from zero gives 0.039063, where rounding half to even would give 0.039062.
    QVERIFY2(google.contains(QLatin1String("lng:-0.039063,")), qPrintable(google.left(400)));
}

// Inside China the two lists must differ. The recording has two equal records because a single
// sample would give two empty lists, which could not be told apart.
void TestVoFileInfoModel::chinaTrackIsConverted()
{
    // Shenzhen, 22 deg 32.4 min N, 114 deg 3.6 min E.
    QScopedPointer<VoFileInfoModel> model(build("shenzhen.mp4", {at('A', 2232.4f, 11403.6f), at('A', 2232.4f, 11403.6f)}));
    QVERIFY(!model->samples().isEmpty());
    const VoGPSModel *sample = &model->samples().first();
    QVERIFY(sample->bdPosition().lat > sample->wgsLat());
    // The shift to Baidu's coordinates is more than 0.01 degrees here, far beyond what rounding
    // could cause.
    QVERIFY(sample->bdPosition().lng > sample->wgsLng() + 0.01);
    QVERIFY(routePointList(model->samples(), RouteDatum::Baidu) != routePointList(model->samples(), RouteDatum::Wgs84));
    // The WGS-84 position must stay unshifted: 114 + 3.6 / 60 = 114.06 and 22 + 32.4 / 60 = 22.54.
    // The tolerance covers the single precision of the raw values.
    QVERIFY(qAbs(sample->wgsLng() - 114.06) < 2e-5 && qAbs(sample->wgsLat() - 22.54) < 2e-5);
    QVERIFY2(routePointList(model->samples(), RouteDatum::Wgs84).startsWith(QStringLiteral("[{lng:%1,lat:%2}")
                                                     .arg(sample->wgsLng(), 0, 'f', 6)
                                                     .arg(sample->wgsLat(), 0, 'f', 6)),
             qPrintable(routePointList(model->samples(), RouteDatum::Wgs84)));
}

QTEST_GUILESS_MAIN(TestVoFileInfoModel)
#include "tst_vofileinfomodel.moc"
