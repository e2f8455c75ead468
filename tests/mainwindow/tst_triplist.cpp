// The file list's trip rows through the window: a trip's row over its
// clips, folded and opened at its mark, played and removed from its row,
// event clips marked; and a regrouping that keeps the selected, playing
// and top rows where the user had them.

#include "playbackfixtures.h"

#include "filelist/kddevicetreeview.h"
#include "filelist/listrows.h"
#include "playlist/playlist.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"

#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

using namespace PlaybackFixtures;

namespace {

VoFileInfoModel *fileOf(const QModelIndex &row)
{
    return row.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>();
}

RowKind kindOf(const QModelIndex &row)
{
    return RowKind(row.data(KdPlaylistModel::RowKindRole).toInt());
}

} // namespace

class TestTripList : public PlaybackWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void tripRowsThroughTheWindow();
    void regroupingKeepsWhatTheUserWatches();

private:
    KdDeviceTreeView *view() const { return m_window->findChild<KdDeviceTreeView *>(); }
    QAbstractItemModel *rows() const { return view()->model(); }
    // A clip at folder/name, dated so that the list sorts it at minute.
    QString clip(const QString &name, const QVector<FixtureRecord> &records, int minute);
    bool allRead() const;
    void doubleClick(const QModelIndex &row);
    // A left click at pos of the list's viewport, through the window system.
    void click(const QPoint &pos);

    int m_clips = 0;
};

void TestTripList::initTestCase()
{
    QVERIFY(useOwnFolders());
}

void TestTripList::cleanup()
{
    m_window.reset();
}

QString TestTripList::clip(const QString &name, const QVector<FixtureRecord> &records, int minute)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!makeRecording(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), records))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, 0)).addSecs(60 * minute),
                             QFileDevice::FileModificationTime))
        return QString();
    return path;
}

bool TestTripList::allRead() const
{
    const QList<VoFileInfoModel *> files = m_window->fileList();
    return std::all_of(files.cbegin(), files.cend(), [](const VoFileInfoModel *f) { return f->m_trackReady; });
}

void TestTripList::doubleClick(const QModelIndex &row)
{
    const QPoint at = view()->visualRect(row).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TestTripList::click(const QPoint &pos)
{
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      view()->viewport()->mapTo(m_window.get(), pos));
}

void TestTripList::tripRowsThroughTheWindow()
{
    // One drive of three clips, the last one saved into the event folder,
    // and a drive an hour later.
    const QString a = clip(QStringLiteral("20240412_100000_F.MP4"), tripFixes(0, 0, 20.0f, 13545.0f), 1);
    const QString b = clip(QStringLiteral("20240412_100003_F.MP4"), tripFixes(0, 3, 20.0f, 13547.0f), 2);
    const QString c = clip(QStringLiteral("EVENT/20240412_100006_F.MP4"), tripFixes(0, 6, 20.0f, 13549.0f), 3);
    const QString later = clip(QStringLiteral("20240412_110000_F.MP4"), tripFixes(59, 0, 20.0f, 13600.0f), 4);
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty() && !later.isEmpty());

    QVERIFY(openActiveWindow());
    KdDefaultSettings::instance()->setSpeedUnit(KmPerHour);
    KdDefaultSettings::instance()->setTripTimeZone(QStringLiteral("Asia/Tokyo"));
    m_window->openFiles({a, b, c, later});
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 15000);

    // The drive's row over its clips, opened around the clip playing; the
    // later drive a plain row of its own.
    QTRY_COMPARE(rows()->rowCount(), 2);
    const QModelIndex trip = rows()->index(0, 0);
    QCOMPARE(kindOf(trip), RowKind::Trip);
    QCOMPARE(rows()->rowCount(trip), 3);
    QStringList clips;
    for (int i = 0; i < 3; ++i)
        clips << fileOf(rows()->index(i, 0, trip))->filePath();
    QCOMPARE(clips, (QStringList{a, b, c}));
    QCOMPARE(kindOf(rows()->index(1, 0)), RowKind::Recording);
    QCOMPARE(fileOf(rows()->index(1, 0))->filePath(), later);
    QVERIFY(view()->isExpanded(trip));
    QCOMPARE(m_window->currentFile()->filePath(), a);

    // Start in local time (the settings' zone), length, distance in the unit
    // in force, as the read-outs give the trip's figures; clip count.
    const QString summary = trip.data(Qt::DisplayRole).toString();
    QVERIFY2(summary.startsWith(QStringLiteral("2024-04-12 19:00   ")), qPrintable(summary));
    const QString distance = summary.section(QStringLiteral("   "), -1);
    QTRY_COMPARE(m_window->findChild<QLabel *>(QStringLiteral("label_driving_distance"))->text(), distance);
    QCOMPARE(trip.data(KdPlaylistModel::ClipCountRole).toString(), QStringLiteral("3 个片段"));
    KdDefaultSettings::instance()->setSpeedUnit(MilePerHour);
    QVERIFY(trip.data(Qt::DisplayRole).toString().endsWith(QStringLiteral(" mi")));

    // The event clip is marked, in its row and in its trip's.
    const QModelIndex event = rows()->index(2, 0, trip);
    QVERIFY(event.data(KdPlaylistModel::EventRole).toBool());
    QVERIFY(!rows()->index(1, 0, trip).data(KdPlaylistModel::EventRole).toBool());
    QVERIFY(trip.data(KdPlaylistModel::EventRole).toBool());
    QVERIFY(!rows()->index(1, 0).data(KdPlaylistModel::EventRole).toBool());
    const QImage list = view()->viewport()->grab().toImage();
    const QRect mark = eventMarkRect(childNameRect(view()->visualRect(event).top()));
    QCOMPARE(list.pixelColor(mark.center()), QColor(0xf5, 0xa6, 0x23));
    const QRect plain = eventMarkRect(childNameRect(view()->visualRect(rows()->index(1, 0, trip)).top()));
    QVERIFY(list.pixelColor(plain.center()) != QColor(0xf5, 0xa6, 0x23));

    // A click on the fold mark folds it, another opens it.
    const QPoint fold = foldMarkRect(view()->visualRect(trip).top()).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, fold);
    QVERIFY(!view()->isExpanded(trip));
    QCOMPARE(view()->visualRect(rows()->index(1, 0)).top(), view()->visualRect(trip).bottom() + 1);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, fold);
    QVERIFY(view()->isExpanded(trip));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, fold);

    // Double-clicks: the later drive plays, then the trip from its first clip.
    doubleClick(rows()->index(1, 0));
    QCOMPARE(m_window->currentFile()->filePath(), later);
    doubleClick(trip);
    QCOMPARE(m_window->currentFile()->filePath(), a);
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    QVERIFY(!view()->isExpanded(trip));
    QVERIFY(trip.data(KdPlaylistModel::CurrentRole).toBool());

    // The bin on the trip's row takes all its clips, and what played stops.
    const QPoint bin = deleteButtonRect(view()->visualRect(trip).top()).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, bin);
    QTRY_COMPARE(m_window->fileList().size(), 1);
    QCOMPARE(m_window->fileList().first()->filePath(), later);
    QCOMPARE(m_window->playState(), int(PlayStateStopped));
    QCOMPARE(rows()->rowCount(), 1);
    QCOMPARE(fileOf(rows()->index(0, 0))->filePath(), later);
}

void TestTripList::regroupingKeepsWhatTheUserWatches()
{
    // Twenty drives two minutes apart; then the clips that fill the gaps
    // between drives 5 to 8 arrive, and those become one trip.
    QStringList drives;
    for (int i = 0; i < 20; ++i)
        drives << clip(QStringLiteral("D%1.MP4").arg(i, 2, 10, QLatin1Char('0')),
                       tripFixes(2 * i, 0, 20.0f, 13500.0f + i), 2 * i);
    QVERIFY(!drives.contains(QString()));
    QVERIFY(openActiveWindow());
    m_window->openFiles(drives);
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 15000);
    QTest::qWait(100);
    QCOMPARE(rows()->rowCount(), 20);

    // The user scrolls drive 5 or 6 to the top, plays drive 7 and selects drive 8.
    for (int turn = 0; turn < 20 && view()->indexAt(QPoint(1, 1)).row() < 5; ++turn) {
        QWheelEvent wheel(QPointF(100, 10), QPointF(view()->viewport()->mapToGlobal(QPoint(100, 10))), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view()->viewport(), &wheel);
    }
    const QModelIndex top = view()->indexAt(QPoint(1, 1));
    QVERIFY2(top.row() >= 5 && top.row() <= 7, qPrintable(QString::number(top.row())));
    VoFileInfoModel *topFile = fileOf(top);
    doubleClick(view()->model()->index(7, 0));
    QCOMPARE(m_window->currentFile()->filePath(), drives.at(7));
    const QRect selected8 = view()->visualRect(rows()->index(8, 0));
    QVERIFY(view()->viewport()->rect().contains(selected8));
    click(selected8.center());
    QCOMPARE(view()->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(fileOf(view()->selectionModel()->selectedIndexes().first())->filePath(), drives.at(8));

    QStringList fillers;
    for (int i = 5; i < 8; ++i) {
        const QString filler
            = clip(QStringLiteral("F%1.MP4").arg(i), tripFixes(2 * i + 1, 0, 20.0f, 13500.5f + i), 2 * i + 1);
        QVERIFY(!filler.isEmpty());
        fillers << filler;
    }
    // Listed without playing them, as a folder's later files are.
    for (const QString &filler : qAsConst(fillers))
        m_window->addFile(filler);
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 15000);
    QTRY_COMPARE(rows()->rowCount(), 20 - 3);

    const QModelIndex trip = rows()->index(5, 0);
    QCOMPARE(kindOf(trip), RowKind::Trip);
    QCOMPARE(rows()->rowCount(trip), 7);

    // Still playing drive 7, with its row in sight and marked; drive 8 still
    // the one selection; the top row still the same file.
    QCOMPARE(m_window->currentFile()->filePath(), drives.at(7));
    QVERIFY(view()->isExpanded(trip));
    const QModelIndex playing = view()->playlistModel()->indexOf(m_window->currentFile());
    QCOMPARE(playing.parent(), trip);
    QVERIFY(playing.data(KdPlaylistModel::CurrentRole).toBool());
    const QModelIndexList selected = view()->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(fileOf(selected.first())->filePath(), drives.at(8));
    QCOMPARE(fileOf(view()->indexAt(QPoint(1, 1))), topFile);
    QCOMPARE(view()->currentIndex().isValid(), true);
    QCOMPARE(fileOf(view()->currentIndex())->filePath(), drives.at(8));
}

QTEST_MAIN(TestTripList)
#include "tst_triplist.moc"
