/*
 * Runs export jobs over small generated recordings and compares the files they leave with what a
 * TrackDocument writes into a buffer from the same models. One set of models, loaded once, feeds
 * the export and cancel tests, while the last test builds a model of its own to destroy. Each test
 * attaches its spies before start() and waits in an event loop for finished, whose arguments tell
 * success, cancellation and an error text in that order.
 */
#include "track/trackexportjob.h"

#include "track/vofileinfomodel.h"
#include "trackfixtures.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace TrackFixtures;

class TestTrackExportJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesOnItsThread_data();
    void writesOnItsThread();
    void cancelledLeavesNothing_data();
    void cancelledLeavesNothing();
    void modelsMayGoMeanwhile();

private:
    QList<const VoFileInfoModel *> recordings() const;

    // Declared before m_models, so it is destroyed after them and the recordings outlive the
    // models that name them.
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<VoFileInfoModel>> m_models;
};

void TestTrackExportJob::initTestCase()
{
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("cache")));
    // The recordings hold 20, 21 and 22 samples. A failed size check here makes Qt Test skip the
    // test functions, which would otherwise compare exports of unread tracks.
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("drive%1.MP4").arg(i);
        const QString path = makeRecording(m_dir.filePath(name), movingRecords(20 + i));
        m_models.push_back(std::make_unique<VoFileInfoModel>(name, path, m_dir.filePath(QStringLiteral("cache"))));
        QCOMPARE(m_models.back()->samples().size(), 20 + i);
    }
}

QList<const VoFileInfoModel *> TestTrackExportJob::recordings() const
{
    QList<const VoFileInfoModel *> all;
    for (const auto &model : m_models)
        all << model.get();
    return all;
}

void TestTrackExportJob::writesOnItsThread_data()
{
    QTest::addColumn<QString>("tripName");
    QTest::newRow("a track per recording") << QString();
    QTest::newRow("a trip") << QStringLiteral("2023-01-15 08:30:45");
}

// The file holds what the writer makes of the recordings, and each
// recording written is told once, in order.
void TestTrackExportJob::writesOnItsThread()
{
    QFETCH(QString, tripName);
    const QString path = m_dir.filePath(QStringLiteral("out.gpx"));
    TrackExportJob job(path, TrackFormat::Gpx, recordings(), tripName);
    QSignalSpy progress(&job, &TrackExportJob::progressChanged);
    QSignalSpy finished(&job, &TrackExportJob::finished);
    job.start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first(), (QVariantList{true, false, QString()}));
    QList<int> told;
    for (const QVariantList &signal : qAsConst(progress))
        told << signal.first().toInt();
    QCOMPARE(told, (QList<int>{1, 2, 3}));

    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    TrackDocument document(TrackFormat::Gpx, &buffer);
    // An empty trip name must give one track per recording, any other name a single trip joined
    // from all three.
    if (tripName.isEmpty()) {
        for (const VoFileInfoModel *model : recordings())
            document.add(*model);
    } else {
        document.addTrip(tripName, trackSources(recordings()));
    }
    QVERIFY(document.finish());
    QCOMPARE(readAll(path), expected);
}

void TestTrackExportJob::cancelledLeavesNothing_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("a new file") << QByteArray();
    QTest::newRow("a file exported earlier") << QByteArray("earlier");
}

// Cancelled before its first recording is done: no file, no temporary
// file, an earlier one as it was, and no error to show.
void TestTrackExportJob::cancelledLeavesNothing()
{
    QFETCH(QByteArray, before);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tracks.csv"));
    if (!before.isEmpty())
        writeFile(path, before);
    TrackExportJob job(path, TrackFormat::Csv, recordings());
    QSignalSpy finished(&job, &TrackExportJob::finished);
    // Cancelling before start() makes the outcome certain, where a cancel during the run could
    // come after the file was done. It also requires start() to keep an earlier cancel.
    job.cancel();
    job.start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first(), (QVariantList{false, true, QString()}));
    // Hidden and system entries are listed too, so that a leftover temporary file shows up even
    // under a dotted name.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(left, before.isEmpty() ? QStringList() : QStringList{QStringLiteral("tracks.csv")});
    if (!before.isEmpty())
        QCOMPARE(readAll(path), before);
}

// The window may drop a recording from its list while the export runs.
void TestTrackExportJob::modelsMayGoMeanwhile()
{
    const QString source = m_models.front()->filePath();
    auto model = std::make_unique<VoFileInfoModel>(QStringLiteral("gone.MP4"), source, m_dir.filePath("cache"));
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    TrackDocument document(TrackFormat::Csv, &buffer);
    document.add(*model);
    QVERIFY(document.finish());

    const QString path = m_dir.filePath(QStringLiteral("gone.csv"));
    TrackExportJob job(path, TrackFormat::Csv, {model.get()});
    // The model is gone before the job starts, so the job must take what it needs in its
    // constructor; a pointer kept for later would dangle. The expected text is written above,
    // while the model still lives.
    model.reset();
    QSignalSpy finished(&job, &TrackExportJob::finished);
    job.start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(readAll(path), expected);
}

QTEST_GUILESS_MAIN(TestTrackExportJob)
#include "tst_trackexportjob.moc"
