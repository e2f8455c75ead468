#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "trackfixtures.h"
#include "track/trackstatus.h"
#include "track/vofileinfomodel.h"
#include "trips/tripbook.h"
#include "trips/tripcatalogue.h"

#include <thread>

using namespace TrackFixtures;

namespace {

// Three fixes a second apart from 08:mm:ss.
QVector<FixtureRecord> fixes(int minute, int second)
{
    QVector<FixtureRecord> records;
    for (int i = 0; i < 3; ++i) {
        FixtureRecord r = record('A', 3130.0f, 12100.0f + 0.01f * (second + i), 20.0f);
        r.minute = minute;
        r.second = second + i;
        records << r;
    }
    return records;
}

} // namespace

class TestTripBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placedAsTracksArrive();
    void watchedTripKeepsItsOrder();
    void watchedBeforeItsTrackWasRead();
    void reopenedFromTheCatalogue();
    void momentDrivenByTheChannelWithFixes();
    void preparedOnAWorker();

private:
    VoFileInfoModel *model(int i) { return m_models.at(i); }
    void readTrack(TripBook *book, int i)
    {
        QSignalSpy regrouped(book, &TripBook::tripsChanged);
        book->trackRead(*model(i));
        QVERIFY(regrouped.wait(2000));
    }

    QTemporaryDir m_dir;
    QStringList m_paths;
    QList<VoFileInfoModel *> m_models;
};

void TestTripBook::initTestCase()
{
    // Three clips of one drive, and one five minutes later.
    for (const QPoint &at : {QPoint(30, 0), QPoint(30, 3), QPoint(30, 6), QPoint(35, 0)}) {
        const QString name = QStringLiteral("20230115_08%1%2_F.MP4").arg(at.x()).arg(at.y(), 2, 10, QLatin1Char('0'));
        const QString path = makeRecording(m_dir.filePath(name), fixes(at.x(), at.y()));
        m_models << new VoFileInfoModel(QFileInfo(path).fileName(), path, m_dir.path(), this);
        m_paths << m_models.last()->identityPath();
    }
}

void TestTripBook::placedAsTracksArrive()
{
    TripBook book(nullptr);
    for (const QString &path : qAsConst(m_paths))
        book.add(path);
    QCOMPARE(book.tripOf(m_paths.at(0)), -1);
    readTrack(&book, 3);
    readTrack(&book, 2);
    QCOMPARE(book.grouping().trips.size(), 2);
    readTrack(&book, 0);
    readTrack(&book, 1);
    QCOMPARE(book.grouping().trips.size(), 2);
    QCOMPARE(book.playOrder(book.tripOf(m_paths.at(1))), m_paths.mid(0, 3));
    QCOMPARE(book.tripOf(m_paths.at(3)), 1);

    QSignalSpy regrouped(&book, &TripBook::tripsChanged);
    book.remove(m_paths.at(1));
    // Before the regrouping the trips already leave it out, and name the
    // clips after it by their new places.
    QCOMPARE(book.playOrder(0), (QStringList{m_paths.at(0), m_paths.at(2)}));
    QCOMPARE(book.tripOf(m_paths.at(3)), 1);
    QCOMPARE(book.playOrder(1), QStringList{m_paths.at(3)});
    QVERIFY(!book.clipOf(m_paths.at(1)));
    QCOMPARE(book.clipOf(m_paths.at(2))->path, m_paths.at(2));
    QVERIFY(regrouped.wait(2000));
    // Four seconds apart without the middle clip: still one drive.
    QCOMPARE(book.playOrder(0), (QStringList{m_paths.at(0), m_paths.at(2)}));
    TripRules wide;
    wide.maxGapSeconds = 3600;
    book.setRules(wide);
    QVERIFY(regrouped.wait(2000));
    QCOMPARE(book.playOrder(0), (QStringList{m_paths.at(0), m_paths.at(2), m_paths.at(3)}));
}

void TestTripBook::watchedTripKeepsItsOrder()
{
    TripBook book(nullptr);
    readTrack(&book, 0);
    readTrack(&book, 2);
    book.watch(m_paths.at(0));
    QCOMPARE(book.nextInTrip(m_paths.at(0)), m_paths.at(2));
    // The middle clip arrives while the first plays: the watched order stays.
    readTrack(&book, 1);
    QCOMPARE(book.playOrder(0), m_paths.mid(0, 3));
    QCOMPARE(book.watchedOrder(), (QStringList{m_paths.at(0), m_paths.at(2)}));
    QCOMPARE(book.nextInTrip(m_paths.at(0)), m_paths.at(2));
    QCOMPARE(book.nextInTrip(m_paths.at(2)), QString());
    // A clip that joins after the end is played on to.
    TripRules wide;
    wide.maxGapSeconds = 3600;
    book.setRules(wide);
    readTrack(&book, 3);
    QCOMPARE(book.nextInTrip(m_paths.at(2)), m_paths.at(3));
    QCOMPARE(book.nextInTrip(m_paths.at(3)), QString());
    // Watching anew takes the trip as it is now.
    book.watch(m_paths.at(1));
    QCOMPARE(book.watchedOrder(), m_paths);

    // Watched before its track placed it: its trip, once known, whole, the
    // clips before it too.
    TripBook early(nullptr);
    early.watch(m_paths.at(1));
    QCOMPARE(early.watchedOrder(), QStringList{m_paths.at(1)});
    QCOMPARE(early.nextInTrip(m_paths.at(1)), QString());
    readTrack(&early, 1);
    readTrack(&early, 0);
    QCOMPARE(early.watchedOrder(), m_paths.mid(0, 2));
    readTrack(&early, 2);
    QCOMPARE(early.watchedOrder(), m_paths.mid(0, 3));
    QCOMPARE(early.nextInTrip(m_paths.at(1)), m_paths.at(2));
}

// The first clip of a card plays before any track was read: its trip is
// found as the tracks arrive, and played on.
void TestTripBook::watchedBeforeItsTrackWasRead()
{
    TripBook book(nullptr);
    for (const QString &path : qAsConst(m_paths))
        book.add(path);
    book.watch(m_paths.at(0));
    QCOMPARE(book.watchedOrder(), QStringList{m_paths.at(0)});
    for (int i = 0; i < 3; ++i)
        readTrack(&book, i);
    QCOMPARE(book.nextInTrip(m_paths.at(0)), m_paths.at(1));
    QCOMPARE(book.watchedOrder(), m_paths.mid(0, 3));
}

void TestTripBook::reopenedFromTheCatalogue()
{
    const QString path = m_dir.filePath(QStringLiteral("trips.sqlite"));
    {
        TripCatalogue catalogue(path);
        TripBook book(&catalogue);
        for (int i = 0; i < 3; ++i)
            readTrack(&book, i);
    }
    TripCatalogue catalogue(path);
    QVERIFY(!catalogue.wasRebuilt());
    TripBook book(&catalogue);
    QSignalSpy regrouped(&book, &TripBook::tripsChanged);
    for (const QString &p : qAsConst(m_paths))
        book.add(p);
    QVERIFY(regrouped.wait(2000));
    QCOMPARE(regrouped.count(), 1);
    // Placed without their tracks; the fourth was never read.
    QCOMPARE(book.playOrder(0), m_paths.mid(0, 3));
    QCOMPARE(book.tripOf(m_paths.at(3)), -1);
    QCOMPARE(book.grouping().trips.first().distanceM, groupTrips({tripClipOf(*model(0), 0.5), tripClipOf(*model(1), 0.5),
                                                                 tripClipOf(*model(2), 0.5)},
                                                                TripRules())
                                                          .trips.first()
                                                          .distanceM);
}

// Two moments of a card whose front keeps no log and whose rear does: one
// trip of the fronts, driven by the rears' fixes; the rears are no trip of
// their own.
void TestTripBook::momentDrivenByTheChannelWithFixes()
{
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("moments"))));
    QList<VoFileInfoModel *> models;
    QStringList paths;
    for (int second : {0, 3}) {
        const QString stem = m_dir.filePath(QStringLiteral("moments/20230115_0830%1").arg(second, 2, 10, QLatin1Char('0')));
        QFile::remove(stem + QStringLiteral("F.MP4"));
        QVERIFY(QFile::copy(baseRecording(FixtureLayout::Mp4), stem + QStringLiteral("F.MP4")));
        makeRecording(stem + QStringLiteral("R.MP4"), fixes(30, second));
        for (const QString &channel : {QStringLiteral("F.MP4"), QStringLiteral("R.MP4")}) {
            models << new VoFileInfoModel(QFileInfo(stem + channel).fileName(), stem + channel, m_dir.path(), this);
            paths << models.last()->identityPath();
        }
    }
    QVERIFY(models.at(0)->trackStatus() != TrackStatus::Read);
    QCOMPARE(models.at(1)->trackStatus(), TrackStatus::Read);

    TripBook book(nullptr);
    for (const QString &path : qAsConst(paths))
        book.add(path);
    for (VoFileInfoModel *recording : qAsConst(models)) {
        QSignalSpy regrouped(&book, &TripBook::tripsChanged);
        book.trackRead(*recording);
        QVERIFY(regrouped.wait(2000));
    }

    QCOMPARE(book.moments().size(), 2);
    QCOMPARE(book.momentOf(paths.at(3)), (QStringList{paths.at(2), paths.at(3)}));
    QCOMPARE(book.grouping().trips.size(), 1);
    QCOMPARE(book.playOrder(0), (QStringList{paths.at(0), paths.at(2)}));
    for (const QString &path : qAsConst(paths))
        QCOMPARE(book.tripOf(path), 0);
    QVERIFY(book.clipOf(paths.at(0))->hasFix());
    const TripGrouping rears = groupTrips({tripClipOf(*models.at(1), 0.5), tripClipOf(*models.at(3), 0.5)}, TripRules());
    QCOMPARE(rears.trips.size(), 1);
    QVERIFY(rears.trips.first().distanceM > 0.0);
    QCOMPARE(book.grouping().trips.first().distanceM, rears.trips.first().distanceM);
    QCOMPARE(book.grouping().trips.first().startUtc, rears.trips.first().startUtc);

    // Without its rear, the first front is a moment of its own again.
    QSignalSpy regrouped(&book, &TripBook::tripsChanged);
    book.remove(paths.at(1));
    QCOMPARE(book.playOrder(0), (QStringList{paths.at(0), paths.at(2)}));
    QVERIFY(regrouped.wait(2000));
    QCOMPARE(book.moments().size(), 1);
    QCOMPARE(book.momentOf(paths.at(0)), QStringList{paths.at(0)});
    QVERIFY(!book.clipOf(paths.at(0))->hasFix());
}

// The loader's workers work out each clip as its track is built: what is
// placed then is what trackRead works out itself, as the file was when it
// was read, with the G threshold in force when it is placed.
void TestTripBook::preparedOnAWorker()
{
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("gone"))));
    const QString gonePath = m_dir.filePath(QStringLiteral("gone/20230115_083000_F.MP4"));
    QVERIFY(QFile::copy(m_paths.at(0), gonePath));
    VoFileInfoModel gone(QFileInfo(gonePath).fileName(), gonePath, m_dir.path());

    TripBook prepared(nullptr);
    std::thread worker([&] {
        for (int i = 0; i < m_models.size(); ++i)
            prepared.prepare(*model(i));
        prepared.prepare(gone);
    });
    worker.join();
    TripBook direct(nullptr);
    for (int i = m_models.size() - 1; i >= 0; --i) {
        readTrack(&prepared, i);
        readTrack(&direct, i);
    }
    for (const QString &path : qAsConst(m_paths)) {
        const TripClip *got = prepared.clipOf(path);
        const TripClip *expected = direct.clipOf(path);
        QVERIFY2(got, qPrintable(path));
        QCOMPARE(got->path, path);
        QCOMPARE(got->firstFix, expected->firstFix);
        QCOMPARE(got->lastFix, expected->lastFix);
        QCOMPARE(got->clockStart, expected->clockStart);
        QCOMPARE(got->durationMs, expected->durationMs);
        QCOMPARE(got->distanceM, expected->distanceM);
        QCOMPARE(got->gEvents, expected->gEvents);
    }
    QCOMPARE(prepared.playOrder(0), m_paths.mid(0, 3));
    QCOMPARE(prepared.playOrder(1), QStringList{m_paths.at(3)});

    // Its movie header was read before it went.
    QVERIFY(QFile::remove(gonePath));
    QSignalSpy regrouped(&prepared, &TripBook::tripsChanged);
    prepared.trackRead(gone);
    QVERIFY(regrouped.wait(2000));
    QVERIFY(direct.clipOf(m_paths.at(0))->durationMs > 0);
    QCOMPARE(prepared.clipOf(gone.identityPath())->durationMs, direct.clipOf(m_paths.at(0))->durationMs);

    // The fixture reads about 1.01 g: an event only below 0.01 g.
    TripBook changed(nullptr);
    changed.prepare(*model(0));
    changed.setGThreshold(0.001);
    readTrack(&changed, 0);
    QVERIFY(!direct.clipOf(m_paths.at(0))->gEvents);
    QVERIFY(changed.clipOf(m_paths.at(0))->gEvents);
}

QTEST_GUILESS_MAIN(TestTripBook)
#include "tst_tripbook.moc"
