// The channels of a moment through the window's file list: one row per
// moment (its other channels in no row of their own, nor in a trip of
// their own), played and removed from its row; and the GPS of a moment read
// from the channel that has it.

#include "playbackfixtures.h"

#include "filelist/kddevicetreeview.h"
#include "filelist/listrows.h"
#include "mappages/pagetesting.h"
#include "playback/kdplaywidget.h"
#include "playlist/playlist.h"
#include "track/routepoints.h"
#include "track/trackstatus.h"

#include <QFile>
#include <QLabel>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace PlaybackFixtures;

namespace {

QString channelFixture(const char *name)
{
    return QStringLiteral(PELMORA_MAINWINDOW_FIXTURE_DIR "/") + QLatin1String(name);
}

VoFileInfoModel *fileOf(const QModelIndex &row)
{
    return row.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>();
}

RowKind kindOf(const QModelIndex &row)
{
    return RowKind(row.data(KdPlaylistModel::RowKindRole).toInt());
}

QStringList pathsOf(const QModelIndex &row)
{
    QStringList paths;
    for (const VoFileInfoModel *file : row.data(KdPlaylistModel::RowFilesRole).value<QList<VoFileInfoModel *>>())
        paths << file->filePath();
    return paths;
}

} // namespace

class TestMomentRows : public PlaybackWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void oneRowPerMoment();
    void playOnShowsTheMainLarge();
    void gpsFromTheRear();

private:
    KdDeviceTreeView *view() const { return m_window->findChild<KdDeviceTreeView *>(); }
    QAbstractItemModel *rows() const { return view()->model(); }
    KdPlayWidget *display() const { return m_window->findChild<KdPlayWidget *>(QStringLiteral("widget_display")); }
    // Moments of four seconds from 10:15:00, apart seconds apart, in a card
    // folder of their own, front and rear each; the fixes in the channel
    // named withLog ('F', 'R' or none), the rear written first if
    // rearFirst. Their paths, each moment's front first.
    QStringList card(const QString &name, QChar withLog, int moments, int apart = 4, bool rearFirst = false);
    bool allRead() const;
    void doubleClick(const QModelIndex &row);
};

void TestMomentRows::initTestCase()
{
    QVERIFY(useOwnFolders());
    QVERIFY(QFile::exists(channelFixture("channel-front.mp4")));
}

void TestMomentRows::cleanup()
{
    m_window.reset();
}

QStringList TestMomentRows::card(const QString &name, QChar withLog, int moments, int apart, bool rearFirst)
{
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder);
    QStringList paths;
    const QDateTime modified = QDateTime::currentDateTime().addSecs(-100);
    for (int m = 0; m < moments; ++m) {
        const QTime start = QTime(10, 15).addSecs(apart * m);
        for (QChar channel : {QLatin1Char('F'), QLatin1Char('R')}) {
            const QString file = QStringLiteral("20240412_%1%2.MP4").arg(start.toString(QStringLiteral("HHmmss")), channel);
            const QString path = QDir(folder).filePath(file);
            const QString base = channelFixture(channel == QLatin1Char('F') ? "channel-front.mp4" : "channel-rear.mp4");
            const bool made = channel == withLog
                ? bool(makeRecording(folder, file,
                                     tripFixes(start.minute(), start.second(), 20.0f, 13545.0f + 2.0f * m), base))
                : QFile::copy(base, path);
            const bool first = (channel == QLatin1Char('R')) == rearFirst;
            QFile written(path);
            if (!made || !written.open(QIODevice::ReadWrite)
                || !written.setFileTime(modified.addSecs(2 * m + (first ? 0 : 1)), QFileDevice::FileModificationTime))
                return {};
            paths << path;
        }
    }
    return paths;
}

bool TestMomentRows::allRead() const
{
    const QList<VoFileInfoModel *> files = m_window->fileList();
    return std::all_of(files.cbegin(), files.cend(), [](const VoFileInfoModel *f) { return f->m_trackReady; });
}

void TestMomentRows::doubleClick(const QModelIndex &row)
{
    const QPoint at = view()->viewport()->mapTo(m_window.get(), view()->visualRect(row).center());
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

void TestMomentRows::oneRowPerMoment()
{
    const QStringList paths = card(QStringLiteral("both"), QLatin1Char('F'), 2);
    QCOMPARE(paths.size(), 4);
    QVERIFY(openActiveWindow());
    m_window->openFolder(QFileInfo(paths.first()).absolutePath());
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 15000);

    // One drive of two moments; the rears are in no row, and in no trip.
    QTRY_COMPARE(rows()->rowCount(), 1);
    const QModelIndex trip = rows()->index(0, 0);
    QCOMPARE(kindOf(trip), RowKind::Trip);
    QCOMPARE(rows()->rowCount(trip), 2);
    for (int m = 0; m < 2; ++m) {
        const QModelIndex moment = rows()->index(m, 0, trip);
        QCOMPARE(kindOf(moment), RowKind::Moment);
        QCOMPARE(fileOf(moment)->filePath(), paths.at(2 * m));
        QCOMPARE(pathsOf(moment), paths.mid(2 * m, 2));
        QCOMPARE(moment.data(KdPlaylistModel::ChannelsRole).toStringList(), (QStringList{"前", "后"}));
    }
    QCOMPARE(recordingRows(view()).size(), 2);
    QCOMPARE(pathsOf(trip), paths);

    // The second moment's row plays it, front large and the rear beside it.
    QCOMPARE(m_window->currentFile()->filePath(), paths.at(0));
    const QModelIndex second = shownRowOf(view(), paths.at(2));
    QVERIFY(view()->viewport()->rect().contains(view()->visualRect(second)));
    doubleClick(second);
    QTRY_COMPARE(m_window->currentFile()->filePath(), paths.at(2));
    QCOMPARE(display()->channelCount(), 1);
    QTRY_COMPARE(m_window->playState(), int(PlayStatePlaying));

    // The bin on the first moment's row takes both its channels.
    const QModelIndex first = shownRowOf(view(), paths.at(0));
    QCOMPARE(kindOf(first), RowKind::Moment);
    const QPoint bin = view()->viewport()->mapTo(m_window.get(), deleteButtonRect(view()->visualRect(first).top()).center());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, bin);
    QTRY_COMPARE(m_window->fileList().size(), 2);
    QStringList left;
    for (const VoFileInfoModel *file : m_window->fileList())
        left << file->filePath();
    QCOMPARE(left, paths.mid(2));
    QTRY_COMPARE(rows()->rowCount(), 1);
    QCOMPARE(kindOf(rows()->index(0, 0)), RowKind::Moment);
    QCOMPARE(m_window->currentFile()->filePath(), paths.at(2));
}

// The next moment of the list, its rear written before its front, plays
// its front large as its row shows it.
void TestMomentRows::playOnShowsTheMainLarge()
{
    const QStringList paths = card(QStringLiteral("rearfirst"), QChar(), 2, 1800, true);
    QCOMPARE(paths.size(), 4);
    QVERIFY(openActiveWindow());
    m_window->openFolder(QFileInfo(paths.first()).absolutePath());
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 15000);
    QTRY_COMPARE(rows()->rowCount(), 2);
    QCOMPARE(m_window->fileList().at(2)->filePath(), paths.at(3));
    QCOMPARE(m_window->currentFile()->filePath(), paths.at(0));

    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile()->filePath(), paths.at(2), 15000);
    QCOMPARE(display()->channelCount(), 1);
    const QWidget *front = display()->findChild<QWidget *>(QStringLiteral("widget_opengl"));
    const QWidget *rear = display()->findChild<QWidget *>(QStringLiteral("widget_channel_1"));
    QVERIFY2(front->width() > 2 * rear->width(), qPrintable(QStringLiteral("%1 %2").arg(front->width()).arg(rear->width())));
}

// The front keeps no log, the rear does: the map draws the rear's route and
// the read-outs follow its fixes, and no "no GPS" line shows over the map.
void TestMomentRows::gpsFromTheRear()
{
    const QStringList paths = card(QStringLiteral("rearlog"), QLatin1Char('R'), 1);
    QCOMPARE(paths.size(), 2);
    QVERIFY(openActiveWindow());
    m_window->openFolder(QFileInfo(paths.first()).absolutePath());
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 15000);
    QCOMPARE(m_window->currentFile()->filePath(), paths.at(0));
    QVERIFY(m_window->currentFile()->samples().isEmpty());
    const VoFileInfoModel *rear = m_window->playlist()->find(paths.at(1));
    QCOMPARE(rear->trackStatus(), TrackStatus::Read);

    QTRY_COMPARE(rows()->rowCount(), 1);
    QCOMPARE(kindOf(rows()->index(0, 0)), RowKind::Moment);
    // The row's tool tip tells the rear's log, not that the front has none.
    const QString tip = rows()->index(0, 0).data(Qt::ToolTipRole).toString();
    QVERIFY(!rear->trackFormat().isEmpty());
    QVERIFY2(tip.contains(rear->trackFormat()), qPrintable(tip));
    QVERIFY2(!tip.contains(trackStatusText(m_window->currentFile()->trackStatus())), qPrintable(tip));

    const int points = routeIndices(rear->samples()).size();
    QVERIFY(points > 1);
    QWebEnginePage *map = m_window->findChild<QWebEngineView *>(QStringLiteral("webview"))->page();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(map, QStringLiteral("typeof routeLine !== 'undefined' && routeLine"
                                                           " && overlays.indexOf(routeLine) >= 0"
                                                           " ? routeLine.getLatLngs().length : 0"))
                                  .toInt(),
                              points, 15000);
    auto *maxSpeed = m_window->findChild<QLabel *>(QStringLiteral("label_max_speed"));
    QTRY_VERIFY_WITH_TIMEOUT(maxSpeed->text() != QLatin1String("0 Knot"), 10000);
    QVERIFY2(maxSpeed->text().endsWith(QLatin1String(" Knot")), qPrintable(maxSpeed->text()));
    QVERIFY(m_window->findChild<QLabel *>(QStringLiteral("label_lat"))->text().startsWith(QLatin1String("35.")));
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("label_trackStatus"))->isVisible());
}

QTEST_MAIN(TestMomentRows)
#include "tst_momentrows.moc"
