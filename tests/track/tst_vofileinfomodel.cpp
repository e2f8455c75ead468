#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

Q_DECLARE_METATYPE(QVector<FixtureRecord>)

namespace {

// Raw ddmm.mmmm values: 0 degrees 30 minutes north, then 1 and 2 degrees east.
FixtureRecord at(char status, float rawLat, float rawLng, float knots = 10.0f, int gx = 128, int gy = -64,
                 int gz = 256)
{
    FixtureRecord r = record(status, rawLat, rawLng, knots);
    r.gx = gx;
    r.gy = gy;
    r.gz = gz;
    return r;
}

} // namespace

class TestVoFileInfoModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileKindsAndCacheNames_data();
    void fileKindsAndCacheNames();
    void pointLists_data();
    void pointLists();
    void statisticsAndTexts();
    void gsensorSeries_data();
    void gsensorSeries();
    void fewerThanTwoSamples_data();
    void fewerThanTwoSamples();
    void onlyOwnExtractionIsShown_data();
    void onlyOwnExtractionIsShown();
    void defaultCacheLocationIsCreated();
    void chinaTrackIsConverted();

private:
    VoFileInfoModel *build(const QString &name, const QVector<FixtureRecord> &records,
                           const FixtureOptions &options = FixtureOptions());

    QTemporaryDir m_dir;
    QString m_cacheDir;
};

void TestVoFileInfoModel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_cacheDir = m_dir.filePath("cache");
    QVERIFY(QDir().mkpath(m_cacheDir));
}

VoFileInfoModel *TestVoFileInfoModel::build(const QString &name, const QVector<FixtureRecord> &records,
                                            const FixtureOptions &options)
{
    const QString path = makeRecording(m_dir.filePath(name), records, options);
    VoFileInfoModel *model = nullptr;
    captureStdout([&] { model = new VoFileInfoModel(name, path, m_cacheDir, this); });
    return model;
}

void TestVoFileInfoModel::fileKindsAndCacheNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cacheName");
    QTest::newRow("recorder name in capitals") << "2023_0115_083045_001.MP4" << int(FileKindMp4)
                                               << "2023_0115_083045_001.txt";
    QTest::newRow("first match wins") << "trip.mov.mp4" << int(FileKindMp4) << "trip.txt";
    QTest::newRow("mov") << "clip.MOV" << int(FileKindMov) << "clip.txt";
    QTest::newRow("other names run the mov walk") << "trip.avi" << int(FileKindMov) << "trip.txt";
    QTest::newRow("ts") << "night.ts" << int(FileKindTs) << "night.txt";
    QTest::newRow("no dot at all") << "recording" << int(FileKindMov) << "recording.txt";
}

void TestVoFileInfoModel::fileKindsAndCacheNames()
{
    QFETCH(QString, fileName);
    QFETCH(int, kind);
    QFETCH(QString, cacheName);
    QCOMPARE(int(VoFileInfoModel::fileKindOf(fileName)), kind);
    QCOMPARE(VoFileInfoModel::cacheFileName(fileName), cacheName);
}

void TestVoFileInfoModel::pointLists_data()
{
    QTest::addColumn<QVector<FixtureRecord>>("records");
    QTest::addColumn<QString>("google");

    QTest::newRow("A, V, A: the V sample is left out")
        << QVector<FixtureRecord>{at('A', 30, 100), at('V', 0, 0), at('A', 30, 200)}
        << "[{lng:1.000000,lat:0.500000},{lng:2.000000,lat:0.500000}]";
    QTest::newRow("last sample V leaves a trailing comma")
        << QVector<FixtureRecord>{at('A', 30, 100), at('A', 30, 200), at('V', 30, 300)}
        << "[{lng:1.000000,lat:0.500000},{lng:2.000000,lat:0.500000},]";
    QTest::newRow("every sample V") << QVector<FixtureRecord>{at('V', 30, 100), at('V', 30, 200)} << "[]";
    QTest::newRow("A with a zero coordinate turns V")
        << QVector<FixtureRecord>{at('A', 30, 100), at('A', 0, 200), at('A', 30, 200)}
        << "[{lng:1.000000,lat:0.500000},{lng:2.000000,lat:0.500000}]";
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
    QCOMPARE(model->googlePointList(), google);
    // Outside China both lists carry the same positions.
    QCOMPARE(model->baiduPointList(), google);
}

void TestVoFileInfoModel::statisticsAndTexts()
{
    // A, V at 0,0, A: the route length includes both legs to and from 0,0,
    // and the average counts every sample.
    QScopedPointer<VoFileInfoModel> viaNullIsland(
        build("legs.mp4", {at('A', 30, 100, 10), at('V', 0, 0, 0), at('A', 30, 200, 20)}));
    QVERIFY2(viaNullIsland->distance() > 2 * 111000.0f, qPrintable(viaNullIsland->distanceKmText()));
    QCOMPARE(viaNullIsland->averageSpeed(), 10.0f);

    QScopedPointer<VoFileInfoModel> model(build("stats.mp4", {at('A', 30, 100, 10.0f), at('A', 30, 200, 20.5f)}));
    QCOMPARE(model->averageSpeed(), 15.25f);
    QCOMPARE(model->averageSpeedKnotText(), QStringLiteral("15 Knot"));
    // 15.25 knots are 28.243 km/h, truncated.
    QCOMPARE(model->averageSpeedKmhText(), QStringLiteral("28 Km/h"));
    // One degree of longitude at 0.5 degrees north: 111.3 km, 60.1 nautical miles.
    QVERIFY2(qAbs(model->distance() - 111315.0f) < 5.0f, qPrintable(QString::number(model->distance())));
    QCOMPARE(model->distanceKmText(), QStringLiteral("111.3 Km"));
    QCOMPARE(model->distanceMileText(), QStringLiteral("60.1 mile"));
    // 15.25 knots are 17.55 mph; 111.3 km are 69.2 statute miles.
    QCOMPARE(model->averageSpeedMphText(), QStringLiteral("17 mph"));
    QCOMPARE(model->distanceStatuteMileText(), QStringLiteral("69.2 mi"));
    QCOMPARE(model->fileName(), QStringLiteral("stats.mp4"));
    QCOMPARE(model->filePath(), QDir::toNativeSeparators(m_dir.filePath("stats.mp4")));
    QCOMPARE(model->identityPath(), model->filePath());
    QCOMPARE(model->fileInfo().size(), QFileInfo(m_dir.filePath("stats.mp4")).size());
    QCOMPARE(model->cachePath(), QDir::toNativeSeparators(m_cacheDir + "/stats.txt"));
    QVERIFY(!model->m_isCurrent);
    QVERIFY(!model->m_listIndex.isValid());
    QCOMPARE(model->m_videoWidth, 0u);
    for (VoGPSModel *sample : model->samples())
        QCOMPARE(sample->parent(), model.data());
}

void TestVoFileInfoModel::gsensorSeries_data()
{
    QTest::addColumn<QVector<FixtureRecord>>("records");
    QTest::addColumn<QList<float>>("x");
    QTest::addColumn<QList<float>>("y");
    QTest::addColumn<QList<float>>("z");
    QTest::addColumn<bool>("hasGsensor");

    QTest::newRow("counts in g") << QVector<FixtureRecord>{at('A', 30, 100, 0, 128, -64, 256), at('A', 30, 100, 0, 0, 0, 512)}
                                 << QList<float>{0.5f, 0.0f} << QList<float>{-0.25f, 0.0f}
                                 << QList<float>{1.0f, 2.0f} << true;
    QTest::newRow("no G-sensor") << QVector<FixtureRecord>{at('A', 30, 100, 0, 0, 0, 0), at('V', 30, 100, 0, 0, 0, 0)}
                                 << QList<float>{0, 0} << QList<float>{0, 0} << QList<float>{0, 0} << false;
    QTest::newRow("one axis of one sample") << QVector<FixtureRecord>{at('A', 30, 100, 0, 0, 0, 0), at('A', 30, 100, 0, 0, 1, 0)}
                                            << QList<float>{0, 0} << QList<float>{0, 1 / 256.0f}
                                            << QList<float>{0, 0} << true;
}

void TestVoFileInfoModel::gsensorSeries()
{
    QFETCH(QVector<FixtureRecord>, records);
    QFETCH(QList<float>, x);
    QFETCH(QList<float>, y);
    QFETCH(QList<float>, z);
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

void TestVoFileInfoModel::fewerThanTwoSamples()
{
    QFETCH(QVector<FixtureRecord>, records);
    QScopedPointer<VoFileInfoModel> model(build("single.mp4", records));
    QCOMPARE(model->samples().size(), records.size());
    QVERIFY(model->googlePointList().isEmpty());
    QVERIFY(model->baiduPointList().isEmpty());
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
    QTest::newRow("ts recording") << "2023_0115_083045_001.ts" << "";
    QTest::newRow("file that cannot be opened") << "2023_0115_083045_001.mp4" << "deleted";
}

void TestVoFileInfoModel::onlyOwnExtractionIsShown()
{
    QFETCH(QString, name);
    QFETCH(QString, damage);

    // An earlier recording of the same name left its track in the cache.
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
    QScopedPointer<VoFileInfoModel> model;
    captureStdout([&] { model.reset(new VoFileInfoModel(name, path, m_cacheDir)); });
    QCOMPARE(model->cachePath(), earlier->cachePath());
    QVERIFY(model->samples().isEmpty());
    QVERIFY(model->googlePointList().isEmpty());
    QCOMPARE(model->distance(), 0.0f);
    QCOMPARE(readAll(model->cachePath()), earlierTrack);
}

void TestVoFileInfoModel::defaultCacheLocationIsCreated()
{
    // The track cache lives in the application's cache location, which a
    // first start has not made yet.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir(location).removeRecursively();
    const QString path = makeRecording(m_dir.filePath("first.mp4"), {at('A', 30, 100), at('A', 30, 200)});
    QScopedPointer<VoFileInfoModel> model;
    captureStdout([&] { model.reset(new VoFileInfoModel("first.mp4", path)); });
    QCOMPARE(model->cachePath(), QDir::toNativeSeparators(location + "/first.txt"));
    QCOMPARE(model->samples().size(), 2);
    QVERIFY(QFile::exists(model->cachePath()));
}

void TestVoFileInfoModel::chinaTrackIsConverted()
{
    // Shenzhen, 22 deg 32.4 min N, 114 deg 3.6 min E.
    QScopedPointer<VoFileInfoModel> model(build("shenzhen.mp4", {at('A', 2232.4f, 11403.6f), at('A', 2232.4f, 11403.6f)}));
    const VoGPSModel *sample = model->samples().value(0);
    QVERIFY(sample);
    QVERIFY(sample->m_bdLat > sample->m_wgsLat);
    QVERIFY(sample->m_bdLng > sample->m_wgsLng + 0.01);
    QVERIFY(model->baiduPointList() != model->googlePointList());
    QVERIFY(qAbs(sample->m_wgsLng - 114.06) < 2e-5 && qAbs(sample->m_wgsLat - 22.54) < 2e-5);
    QVERIFY2(model->googlePointList().startsWith(QStringLiteral("[{lng:%1,lat:%2}")
                                                     .arg(sample->m_wgsLng, 0, 'f', 6)
                                                     .arg(sample->m_wgsLat, 0, 'f', 6)),
             qPrintable(model->googlePointList()));
}

QTEST_GUILESS_MAIN(TestVoFileInfoModel)
#include "tst_vofileinfomodel.moc"
