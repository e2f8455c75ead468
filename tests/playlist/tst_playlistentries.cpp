/*
 * Runs a playlist against small files in a temporary folder and checks what it lists, in which
 * order, and which signals it sends. The helper file() writes them with a chosen modification
 * time, and that time decides the row an added entry gets. Several tests attach signal spies after
 * their setup, so the counts cover only the calls under test. Entries are compared by pointer,
 * since the same path must give back the same entry. Track loading ends later, through the event
 * loop, so the test for it waits, while the others check right after a call.
 */
#include "playlist/playlist.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The playlist on its own: no window, no view, real files whose
// modification times give the order.
class TestPlaylistEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void orderByModificationTime_data();
    void orderByModificationTime();
    void samePathListedOnce();
    void currentLastAndNext();
    void removeSignalsAndForgets();
    void unplayableMarkedOnce();
    void trackLoadedChangesItsRow();
    void openPaths_data();
    void openPaths();

private:
    // A recording of minute 10:<minute> in the test folder.
    QString file(const QString &name, int minute);
    QStringList names(const Playlist &playlist) const;

    // Replaced in init(), which deletes the previous folder with its files; m_cache lives for the
    // whole run.
    std::unique_ptr<QTemporaryDir> m_dir;
    QTemporaryDir m_cache;
};

void TestPlaylistEntries::initTestCase()
{
    // The sparse files hold no GPS log, and each build says so.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.track.warning=false"));
}

// Runs before each test and each data row, so files written for one row do not reach the next.
void TestPlaylistEntries::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns the full path, or an empty string if a step fails. Two files given the same minute get
// the same time, which the row about ties relies on.
QString TestPlaylistEntries::file(const QString &name, int minute)
{
    const QString path = QDir(m_dir->path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // The byte is flushed before the time is set, because a write that reached the disk only on
    // close would move the modification time to now.
    if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1 || !f.flush()
        || !f.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, minute)), QFileDevice::FileModificationTime))
        return QString();
    return path;
}

QStringList TestPlaylistEntries::names(const Playlist &playlist) const
{
    QStringList list;
    for (VoFileInfoModel *f : playlist.files())
        list << f->fileName();
    return list;
}

void TestPlaylistEntries::orderByModificationTime_data()
{
    QTest::addColumn<QStringList>("added"); // name@minute, in the order added
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QList<int>>("rows"); // the row each insertion went to

    QTest::newRow("already in order") << QStringList{"a.mp4@1", "b.mp4@2", "c.mp4@3"}
                                      << QStringList{"a.mp4", "b.mp4", "c.mp4"} << QList<int>{0, 1, 2};
    // Each file is older than the ones before it, so every insertion goes to row 0.
    QTest::newRow("newest first") << QStringList{"c.mp4@3", "b.mp4@2", "a.mp4@1"}
                                  << QStringList{"a.mp4", "b.mp4", "c.mp4"} << QList<int>{0, 0, 0};
    // b belongs between a at row 0 and c at row 1, so it takes row 1 and pushes c to 2.
    QTest::newRow("into the middle") << QStringList{"a.mp4@1", "c.mp4@3", "b.mp4@2"}
                                     << QStringList{"a.mp4", "b.mp4", "c.mp4"} << QList<int>{0, 1, 1};
    // z takes row 0 and a, equally old, goes below it to 1; m is older and goes to 0; b ties with
    // z and a, now at 1 and 2, and goes to 3.
    QTest::newRow("ties keep the order they came in") << QStringList{"z.mp4@2", "a.mp4@2", "m.mp4@1", "b.mp4@2"}
                                                      << QStringList{"m.mp4", "z.mp4", "a.mp4", "b.mp4"}
                                                      << QList<int>{0, 1, 0, 3};
}

void TestPlaylistEntries::orderByModificationTime()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    QFETCH(QList<int>, rows);
    Playlist playlist(m_cache.path());
    QSignalSpy before(&playlist, &Playlist::entryAboutToBeAdded);
    QSignalSpy after(&playlist, &Playlist::entryAdded);
    for (const QString &entry : added) {
        const QString path = file(entry.section('@', 0, 0), entry.section('@', 1).toInt());
        QVERIFY(!path.isEmpty());
        // Between the two signals the entry is not listed yet.
        const int count = playlist.count();
        QMetaObject::Connection check = connect(&playlist, &Playlist::entryAboutToBeAdded, this,
                                                [&] { QCOMPARE(playlist.count(), count); });
        playlist.add(path);
        // The lambda refers to count, which ends with this pass of the loop, so the connection
        // must end too.
        disconnect(check);
        QCOMPARE(playlist.count(), count + 1);
    }
    QCOMPARE(names(playlist), listed);
    QList<int> seen;
    // The nth signal of each kind belongs to the same insertion, so the rows must agree.
    for (int i = 0; i < before.count(); ++i) {
        seen << before.at(i).at(0).toInt();
        QCOMPARE(after.at(i).at(0).toInt(), seen.last());
    }
    QCOMPARE(seen, rows);
    for (int row = 0; row < playlist.count(); ++row)
        QCOMPARE(playlist.rowOf(playlist.at(row)), row);
}

void TestPlaylistEntries::samePathListedOnce()
{
    Playlist playlist(m_cache.path());
    const QString a = file("a.mp4", 1);
    VoFileInfoModel *first = playlist.add(a);
    // Attached after the first add, so a count of 0 means the repeats announced nothing.
    QSignalSpy added(&playlist, &Playlist::entryAdded);
    QCOMPARE(playlist.add(a), first);
    QCOMPARE(playlist.add(m_dir->path() + "/./a.mp4"), first);
    // There is no sub folder on disk, so this spelling matches only if the path is cleaned as
    // text.
    playlist.add(QStringList{a, m_dir->path() + "/sub/../a.mp4"});
    QCOMPARE(playlist.count(), 1);
    QCOMPARE(added.count(), 0);
    QCOMPARE(playlist.find(a), first);
    QCOMPARE(playlist.find(m_dir->path() + "/b.mp4"), nullptr);
}

void TestPlaylistEntries::currentLastAndNext()
{
    Playlist playlist(m_cache.path());
    VoFileInfoModel *a = playlist.add(file("a.mp4", 1));
    VoFileInfoModel *b = playlist.add(file("b.mp4", 2));
    // Adding entries does not pick one, and without a current entry there is no next.
    QCOMPARE(playlist.current(), nullptr);
    QCOMPARE(playlist.next(), nullptr);

    QSignalSpy changed(&playlist, &Playlist::entryChanged);
    QSignalSpy current(&playlist, &Playlist::currentChanged);
    playlist.setCurrent(a);
    QCOMPARE(playlist.next(), b);
    playlist.setCurrent(b);
    // b is at the bottom of the list, and next() does not wrap round to a.
    QCOMPARE(playlist.next(), nullptr);
    // The old row and the new one repaint; no row for none.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    QCOMPARE(changed.at(1).at(0).toInt(), 0);
    QCOMPARE(changed.at(2).at(0).toInt(), 1);
    // Setting the same entry again is no change, so the count stays at the two earlier calls.
    playlist.setCurrent(b);
    QCOMPARE(current.count(), 2);

    // Stop keeps the last entry to play again.
    playlist.setCurrent(nullptr);
    QCOMPARE(playlist.current(), nullptr);
    QCOMPARE(playlist.last(), b);
    QCOMPARE(playlist.next(), nullptr);
}

void TestPlaylistEntries::removeSignalsAndForgets()
{
    Playlist playlist(m_cache.path());
    VoFileInfoModel *a = playlist.add(file("a.mp4", 1));
    VoFileInfoModel *b = playlist.add(file("b.mp4", 2));
    const QString c = file("c.mp4", 3);
    playlist.add(c);
    // b is now both current and last, so its removal must clear both, unlike a stop, which keeps
    // last.
    playlist.setCurrent(b);
    QSignalSpy before(&playlist, &Playlist::entryAboutToBeRemoved);
    QSignalSpy after(&playlist, &Playlist::entryRemoved);
    QSignalSpy current(&playlist, &Playlist::currentChanged);
    playlist.remove(b);
    QCOMPARE(before.count(), 1);
    QCOMPARE(before.at(0).at(0).toInt(), 1);
    QCOMPARE(after.at(0).at(0).toInt(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(playlist.current(), nullptr);
    QCOMPARE(playlist.last(), nullptr);
    QCOMPARE(names(playlist), (QStringList{"a.mp4", "c.mp4"}));
    // c moves up from row 2 to fill the gap.
    QCOMPARE(playlist.rowOf(playlist.find(c)), 1);
    // A path removed may be listed again.
    QVERIFY(playlist.add(m_dir->path() + "/b.mp4"));
    QCOMPARE(names(playlist), (QStringList{"a.mp4", "b.mp4", "c.mp4"}));
    // An entry that is not listed is left alone.
    VoFileInfoModel stranger("x.mp4", m_dir->path() + "/x.mp4", m_cache.path(), VoFileInfoModel::DeferTrack());
    playlist.remove(&stranger);
    QCOMPARE(playlist.count(), 3);
    QCOMPARE(playlist.rowOf(&stranger), -1);
    QCOMPARE(playlist.rowOf(a), 0);
}

void TestPlaylistEntries::unplayableMarkedOnce()
{
    Playlist playlist(m_cache.path());
    playlist.add(file("a.mp4", 1));
    VoFileInfoModel *b = playlist.add(file("b.mp4", 2));
    QSignalSpy changed(&playlist, &Playlist::entryChanged);
    QVERIFY(!playlist.isUnplayable(b));
    playlist.setUnplayable(b);
    playlist.setUnplayable(b);
    QVERIFY(playlist.isUnplayable(b));
    QVERIFY(!playlist.isUnplayable(playlist.at(0)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
}

void TestPlaylistEntries::trackLoadedChangesItsRow()
{
    Playlist playlist(m_cache.path());
    playlist.add(file("a.mp4", 1));
    VoFileInfoModel *b = playlist.add(file("b.mp4", 2));
    QSignalSpy changed(&playlist, &Playlist::entryChanged);
    QSignalSpy loaded(&playlist, &Playlist::trackLoaded);
    playlist.loader()->prioritise(b);
    // Loading finishes through the event loop, which this keeps running until both entries have
    // reported or the wait times out.
    QTRY_COMPARE(loaded.count(), 2);
    QVERIFY(b->m_trackReady);
    QList<int> rows;
    for (const QList<QVariant> &args : changed)
        rows << args.at(0).toInt();
    // The order in which the two tracks finish is not under test, so the rows are sorted before
    // comparing.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (QList<int>{0, 1}));
}

void TestPlaylistEntries::openPaths_data()
{
    QTest::addColumn<QStringList>("given"); // relative to the test folder
    QTest::addColumn<QStringList>("recordings");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("notRecordings");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("skipped");

    // a.MOV is older, yet recordings follows the order of the arguments.
    QTest::newRow("files in the order given") << QStringList{"card/b.mp4", "card/a.MOV"}
                                              << QStringList{"card/b.mp4", "card/a.MOV"} << QStringList()
                                              << QStringList() << false << 2 << 0;
    // A file named outright and refused is reported by path, not counted as skipped.
    QTest::newRow("rejected files") << QStringList{"gone.mp4", "card/notes.txt", "card/a.MOV"}
                                    << QStringList{"card/a.MOV"} << QStringList{"gone.mp4"}
                                    << QStringList{"card/notes.txt"} << false << 1 << 0;
    // The folder is read together with its subfolder; the one skipped is notes.txt, which does not
    // appear in notRecordings.
    QTest::newRow("a folder in list order, its other files skipped")
        << QStringList{"card"} << QStringList{"card/a.MOV", "card/b.mp4", "card/sub/c.ts"} << QStringList()
        << QStringList() << true << 3 << 1;
    // recordings names b.mp4 twice, once as given and once from the folder, but added counts new
    // entries, so it is 3.
    QTest::newRow("a listed file counts once") << QStringList{"card/b.mp4", "card"}
                                               << QStringList{"card/b.mp4", "card/a.MOV", "card/b.mp4", "card/sub/c.ts"}
                                               << QStringList() << QStringList() << true << 3 << 1;
    QTest::newRow("a folder as a file name") << QStringList{"card/sub"} << QStringList{"card/sub/c.ts"}
                                             << QStringList() << QStringList() << true << 1 << 0;
}

void TestPlaylistEntries::openPaths()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, recordings);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, notRecordings);
    QFETCH(bool, folders);
    QFETCH(int, added);
    QFETCH(int, skipped);
    // The minutes fix the order in which a folder's recordings come out. gone.mp4 is not written,
    // which makes it the missing one.
    QVERIFY(!file("card/a.MOV", 1).isEmpty());
    QVERIFY(!file("card/b.mp4", 2).isEmpty());
    QVERIFY(!file("card/sub/c.ts", 3).isEmpty());
    QVERIFY(!file("card/notes.txt", 4).isEmpty());
    auto absolute = [this](const QStringList &relative) {
        QStringList paths;
        for (const QString &path : relative)
            paths << QDir(m_dir->path()).filePath(path);
        return paths;
    };

    Playlist playlist(m_cache.path());
    const Playlist::Opening opening = playlist.openPaths(absolute(given));
    QCOMPARE(opening.recordings, absolute(recordings));
    QCOMPARE(opening.missing, absolute(missing));
    QCOMPARE(opening.notRecordings, absolute(notRecordings));
    QCOMPARE(opening.folders, folders);
    QCOMPARE(opening.added, added);
    QCOMPARE(opening.skipped, skipped);
    // The playlist began empty, so its count must equal the number added.
    QCOMPARE(playlist.count(), added);
    for (const QString &path : opening.recordings)
        QVERIFY(playlist.find(path));
}

// No widgets are used, but the wait for the tracks needs an application object and its event loop.
QTEST_GUILESS_MAIN(TestPlaylistEntries)
#include "tst_playlistentries.moc"
