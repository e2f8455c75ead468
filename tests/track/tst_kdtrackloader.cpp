/*
 * Runs KdTrackLoader against real recordings written to a temporary folder and checks what it
 * promises its caller: load() returns a listed model at once, the track is built on a worker, and
 * trackLoaded comes later, once per model. Each recording is driven at its own speed, so a track
 * that ends up in the wrong model is noticed. The event loop has to run for the notices to arrive,
 * which the QTRY macros see to. Models that were not discarded are deleted by the test itself.
 */
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

// Recording number n drives at n knots throughout, so every sample tells
// which file it was read from.
QVector<FixtureRecord> driveAt(int knots, int count = 40)
{
    QVector<FixtureRecord> records;
    for (int i = 0; i < count; ++i)
        records << record('A', 3500.0f + 0.01f * i, 13545.0f, float(knots));
    return records;
}

// Every sample of model came from the recording driven at knots, and the
// model and its samples live on the calling thread.
bool readOwnTrack(VoFileInfoModel *model, int knots, int count = 40)
{
    // Checked before the samples are touched, since a model that is not ready or lives on another
    // thread may not be read here.
    if (!model->m_trackReady || model->thread() != QThread::currentThread())
        return false;
    const QVector<VoGPSModel> &samples = model->samples();
    if (samples.size() != count)
        return false;
    for (const VoGPSModel &sample : samples) {
        // An exact comparison of floats is fine here: the speeds are small whole numbers, which a
        // float holds exactly.
        if (sample.m_speedKnot != float(knots))
            return false;
    }
    return true;
}

} // namespace

class TestKdTrackLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadsEveryFileOnWorkers();
    void wantedTrackGoesFirst();
    void discardedModelsAreNotReported();
    void shutDownWaitsForRunningBuilds();

private:
    QString recording(const QString &folder, const QString &name, int knots, int count = 40);

    // Made anew by init() and removed by cleanup() around each test, so the cache starts empty.
    // The tests reuse names such as CLIP1.MP4, and a track cached by one must not serve another.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cacheDir;
};

void TestKdTrackLoader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_cacheDir = m_dir->filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(m_cacheDir));
}

void TestKdTrackLoader::cleanup()
{
    m_dir.reset();
}

QString TestKdTrackLoader::recording(const QString &folder, const QString &name, int knots, int count)
{
    const QString dir = m_dir->filePath(folder);
    // Succeeds as well when the folder is already there, which is so from the second recording on.
    QDir().mkpath(dir);
    return makeRecording(QDir(dir).filePath(name), driveAt(knots, count));
}

void TestKdTrackLoader::loadsEveryFileOnWorkers()
{
    QStringList paths;
    for (int i = 0; i < 50; ++i)
        paths << recording(QStringLiteral("card"), QStringLiteral("CLIP%1.MP4").arg(i, 4, 10, QLatin1Char('0')), i);

    KdTrackLoader loader(m_cacheDir);
    // Guards stepped: the workers add to it.
    QMutex steppedMutex;
    // Counted per model, so that a track built twice shows as 2 and one whose step ran on the
    // test's own thread, or before its samples were there, as 0.
    QHash<const VoFileInfoModel *, int> stepped;
    loader.setBuildStep([&](const VoFileInfoModel &model) {
        QMutexLocker locker(&steppedMutex);
        // Built already, on a worker.
        if (QThread::currentThread() != thread() && !model.samples().isEmpty())
            ++stepped[&model];
    });
    // The spies are attached before the first load(), as progress is already reported while files
    // are being added.
    QSignalSpy loaded(&loader, &KdTrackLoader::trackLoaded);
    QSignalSpy progress(&loader, &KdTrackLoader::progressChanged);
    QList<VoFileInfoModel *> models;
    for (const QString &path : qAsConst(paths)) {
        VoFileInfoModel *model = loader.load(path);
        // Listed at once, with what the list shows, before any track work.
        QCOMPARE(model->fileName(), QFileInfo(path).fileName());
        QCOMPARE(model->identityPath(), QDir::toNativeSeparators(path));
        QVERIFY(!model->m_trackReady);
        models << model;
    }
    // The arguments are done and total. The event loop has not run since the first load(), so none
    // of the 50 is expected to count as done, even if a worker has finished.
    QCOMPARE(progress.last(), (QList<QVariant>{0, 50}));

    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 50, 30000);
    // A set, because 50 notices alone prove little: one model reported twice and another left out
    // would give 49 entries here.
    QSet<VoFileInfoModel *> reported;
    for (const QList<QVariant> &arguments : qAsConst(loaded)) {
        reported.insert(arguments.at(0).value<VoFileInfoModel *>());
        // What reading gave comes with the notice.
        QCOMPARE(arguments.at(1).value<TrackStatus>(), TrackStatus::Read);
        QCOMPARE(arguments.at(2).toString(), QString());
    }
    QCOMPARE(reported.size(), 50);
    for (int i = 0; i < models.size(); ++i) {
        QVERIFY2(reported.contains(models.at(i)), qPrintable(paths.at(i)));
        // Model i belongs to the recording driven at i knots, so the index doubles as the expected
        // speed.
        QVERIFY2(readOwnTrack(models.at(i), i), qPrintable(paths.at(i)));
        QVERIFY(!loader.isLoading(models.at(i)));
        QCOMPARE(stepped.value(models.at(i)), 1);
    }
    QCOMPARE(progress.last(), (QList<QVariant>{50, 50}));
    // The batch is over: the next file starts a new one.
    VoFileInfoModel *next = loader.load(recording(QStringLiteral("card"), QStringLiteral("NEXT.MP4"), 51));
    // The total starts again at 1 instead of growing to 51.
    QCOMPARE(progress.last(), (QList<QVariant>{0, 1}));
    // A discarded model is no longer the test's to delete, so it is kept out of the list that
    // qDeleteAll() gets.
    loader.discard(next);
    qDeleteAll(models);
}

void TestKdTrackLoader::wantedTrackGoesFirst()
{
    // Many files with 2000 samples each keep the workers busy long enough for a queue to remain
    // when prioritise() is called.
    QStringList paths;
    for (int i = 0; i < 80; ++i)
        paths << recording(QStringLiteral("card"), QStringLiteral("CLIP%1.MP4").arg(i), i, 2000);

    KdTrackLoader loader(m_cacheDir);
    QSignalSpy loaded(&loader, &KdTrackLoader::trackLoaded);
    QList<VoFileInfoModel *> models;
    for (const QString &path : qAsConst(paths))
        models << loader.load(path);
    VoFileInfoModel *wanted = models.last();
    // Counts the models still queued or being built. With few of them left, an early place would
    // say nothing about priority, hence the check that follows.
    const int pending = int(std::count_if(models.begin(), models.end(),
                                          [&](VoFileInfoModel *m) { return loader.isLoading(m); }));
    QVERIFY2(pending > 40, qPrintable(QString::number(pending)));
    loader.prioritise(wanted);

    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 80, 30000);
    // Reported in the order the builds end: the wanted one started at once
    // beside the few running, not after all the others still waiting.
    int position = 0;
    while (loaded.at(position).at(0).value<VoFileInfoModel *>() != wanted)
        ++position;
    // The wanted model was added last, so in plain order it would end near position 79. With all
    // 80 pending it must come before position 40; with 60 pending, before 50.
    QVERIFY2(position < 80 - pending / 2, qPrintable(QStringLiteral("%1 of %2").arg(position).arg(pending)));
    QVERIFY(readOwnTrack(wanted, 79, 2000));
    qDeleteAll(models);
}

void TestKdTrackLoader::discardedModelsAreNotReported()
{
    QStringList paths;
    for (int i = 0; i < 30; ++i)
        paths << recording(QStringLiteral("card"), QStringLiteral("CLIP%1.MP4").arg(i), i, 400);

    KdTrackLoader loader(m_cacheDir);
    QSignalSpy loaded(&loader, &KdTrackLoader::trackLoaded);
    QSignalSpy progress(&loader, &KdTrackLoader::progressChanged);
    // Files 0, 3, 6 and so on up to 27 are kept, 10 in all; the other 20 are discarded right after
    // they were added.
    QList<VoFileInfoModel *> kept;
    for (int i = 0; i < paths.size(); ++i) {
        VoFileInfoModel *model = loader.load(paths.at(i));
        // The first ones are running by now, the later ones still queued.
        if (i % 3 == 0)
            kept << model;
        else
            loader.discard(model);
    }

    // Discarded files still count as done. Otherwise the progress would stop short of 30 and never
    // show the batch as finished.
    QTRY_COMPARE_WITH_TIMEOUT(progress.last(), (QList<QVariant>{30, 30}), 30000);
    QCOMPARE(loaded.size(), kept.size());
    // Entry i of the kept list came from file 3 * i: entry 4 is file 12, driven at 12 knots.
    for (int i = 0; i < kept.size(); ++i)
        QVERIFY(readOwnTrack(kept.at(i), 3 * i, 400));
    qDeleteAll(kept);
}

void TestKdTrackLoader::shutDownWaitsForRunningBuilds()
{
    QStringList paths;
    for (int i = 0; i < 20; ++i)
        paths << recording(QStringLiteral("card"), QStringLiteral("CLIP%1.MP4").arg(i), i, 2000);
    // Declared outside the block because the models outlive the loader, whose destructor runs at
    // the closing brace.
    QList<VoFileInfoModel *> models;
    {
        KdTrackLoader loader(m_cacheDir);
        for (int i = 0; i < paths.size(); ++i) {
            VoFileInfoModel *model = loader.load(paths.at(i));
            // The first model is discarded when its build may already be running, so the
            // destructor has to cope with such a build too.
            if (i == 0)
                loader.discard(model);
            else
                models << model;
        }
    }
    // Every model is back on this thread, built or never started, and can be deleted here.
    int built = 0;
    for (VoFileInfoModel *model : qAsConst(models)) {
        // A QObject may be deleted directly just on the thread it belongs to, so a model left on a
        // worker's thread would make the clean-up below invalid.
        QCOMPARE(model->thread(), QThread::currentThread());
        if (model->m_trackReady) {
            // Recording 0 is not in the list, so index 0 holds recording 1 and the speed is the
            // index plus one.
            QVERIFY(readOwnTrack(model, models.indexOf(model) + 1, 2000));
            ++built;
        }
    }
    // At least one build must not have been started: shutting down waits for what is running but
    // does not work off the queue.
    QVERIFY(built < models.size());
    qDeleteAll(models);
}

QTEST_GUILESS_MAIN(TestKdTrackLoader)
#include "tst_kdtrackloader.moc"
