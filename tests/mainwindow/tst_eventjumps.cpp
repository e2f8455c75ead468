/*
 * Checks jumping between G-sensor events against a real player: pressing a key or picking a
 * context menu item must seek to two seconds before an event, and the progress slider must mark
 * each event as a fraction of the recording. Two recordings are built once, one with bumps and one
 * with all G values zero, and each test gets its own window, destroyed afterwards. Tests first
 * bring a file to a paused start, so that the player's time moves only through the seeks under
 * test. Seeks complete asynchronously, hence the retrying checks.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "playback/kdplaywidget.h"
#include "playback/voprogressslider.h"
#include "playbackfixtures.h"
#include "settings/kddefaultsettings.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vlc/vlc.h>

using namespace PlaybackFixtures;

namespace {

// 60 samples over the 10 s recording: bumps at samples 30 to 32 (one event,
// halfway) and at sample 48 (at four fifths).
QVector<FixtureRecord> bumpyDrive()
{
    QVector<FixtureRecord> records = drive(60);
    // Only the sideways axes are cleared; gz keeps what drive() gave it, so the bumps set below
    // are the only deviations this function adds.
    for (FixtureRecord &r : records) {
        r.gx = 0;
        r.gy = 0;
    }
    // Three adjacent samples have to merge into one event, marked at its first sample: 30/60 =
    // 0.5. The single sample 48 gives 48/60 = 0.8.
    for (int i : {30, 31, 32})
        records[i].gz = 512;
    records[48].gx = 300;
    return records;
}

} // namespace

class TestEventJumps : public PlaybackWindowTest
{
    Q_OBJECT

private:
    // Both recordings are owned here and outlive every window, which only receives raw pointers to
    // them through playFile().
    std::unique_ptr<VoFileInfoModel> m_bumpy;
    std::unique_ptr<VoFileInfoModel> m_smooth;

    VoProgressSlider *slider() const { return m_window->findChild<VoProgressSlider *>("horizontalSlider_progress"); }
    qint64 time() const { return libvlc_media_player_get_time(m_window->player()->handle()); }
    qint64 length() const { return libvlc_media_player_get_length(m_window->player()->handle()); }
    // Plays the file, then pauses it at the start.
    void startPaused(VoFileInfoModel *file);
    // A key as the window system delivers it: to the focus widget.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the video's context menu; returns its enabled state per text and
    // triggers the item named trigger.
    QMap<QString, bool> contextMenu(const QString &trigger = QString());

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void marksShowTheEvents();
    void keysSeekBeforeEvents();
    void contextMenuItems();
    void fileWithoutGDataHasNoMarks();
    void thresholdSetting();
};

void TestEventJumps::initTestCase()
{
    QVERIFY(useOwnFolders());
    m_bumpy = makeRecording(m_dir.path(), QStringLiteral("bumpy.MP4"), bumpyDrive(), tenSecondsMp4());
    QVERIFY(m_bumpy);
    QVector<FixtureRecord> noG = drive(60);
    // Zero on all three axes has to be taken as no G data; read as a measurement, 0 g would differ
    // from rest by a full 1 g.
    for (FixtureRecord &r : noG)
        r.gx = r.gy = r.gz = 0;
    m_smooth = makeRecording(m_dir.path(), QStringLiteral("smooth.MP4"), noG, tenSecondsMp4());
    QVERIFY(m_smooth);
}

void TestEventJumps::init()
{
    QVERIFY(openActiveWindow());
}

void TestEventJumps::cleanup()
{
    m_window.reset();
}

void TestEventJumps::startPaused(VoFileInfoModel *file)
{
    m_window->playFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(int(libvlc_media_player_get_state(m_window->player()->handle())), int(libvlc_Playing),
                              10000);
    // The length can be unknown when playback has just begun, and the tests compute their targets
    // from it.
    QTRY_VERIFY_WITH_TIMEOUT(length() > 9000, 5000);
    m_window->pausePlay();
    // Some playback has already passed by the time of the pause, so the position is put back to
    // the start.
    libvlc_media_player_set_time(m_window->player()->handle(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(time() < 200, 5000);
}

void TestEventJumps::press(int key, Qt::KeyboardModifiers modifiers)
{
    // Without a focus widget the key goes to the window itself.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

QMap<QString, bool> TestEventJumps::contextMenu(const QString &trigger)
{
    QMap<QString, bool> items;
    // Started before the click, because a menu that runs its own event loop would keep the click
    // from returning. The lambda refers to items and trigger, so this function must not return
    // before it has run; the 400 ms wait below outlasts the 300 ms delay.
    QTimer::singleShot(300, [&] {
        pickFromPopupMenu(trigger, [&](QAction *action) {
            if (!action->isSeparator())
                items.insert(action->text(), action->isEnabled());
        });
    });
    auto *display = m_window->findChild<KdPlayWidget *>("widget_display");
    clickInWindow(display, display->rect().center(), Qt::RightButton);
    QTest::qWait(400);
    return items;
}

void TestEventJumps::marksShowTheEvents()
{
    startPaused(m_bumpy.get());
    QTRY_COMPARE(slider()->marks(), (QList<double>{0.5, 0.8}));
    // Stopping clears them.
    auto *stop = m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_stop"));
    clickInWindow(stop, stop->rect().center());
    QCOMPARE(slider()->marks(), QList<double>());
}

void TestEventJumps::keysSeekBeforeEvents()
{
    startPaused(m_bumpy.get());
    // For a length of exactly 10000 ms the targets are 3000 and 6000; the real length is used
    // because the player may report a slightly different one.
    const qint64 first = qint64(0.5 * length()) - 2000;
    const qint64 second = qint64(0.8 * length()) - 2000;

    press(Qt::Key_N);
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(time() - first) < 150, qPrintable(QString::number(time())), 5000);
    // The seek leaves the playback as it was.
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
    // The playhead is now at about 3000, still ahead of the first event at 5000, yet N has to go
    // on to the second event instead of seeking to the same place again.
    press(Qt::Key_N);
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(time() - second) < 150, qPrintable(QString::number(time())), 5000);
    // No event after the last one: N stays.
    press(Qt::Key_N);
    // A retrying check would pass at once here, so a wrong seek is given time to show.
    QTest::qWait(300);
    QVERIFY(qAbs(time() - second) < 150);

    press(Qt::Key_N, Qt::ShiftModifier);
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(time() - first) < 150, qPrintable(QString::number(time())), 5000);
    // Before the first event: Shift+N stays.
    press(Qt::Key_N, Qt::ShiftModifier);
    QTest::qWait(300);
    QVERIFY(qAbs(time() - first) < 150);

    // Full screen, the keys reach the play widget, which hands them on.
    auto *display = m_window->findChild<KdPlayWidget *>("widget_display");
    auto *fullScreen = m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_fullscreen"));
    clickInWindow(fullScreen, fullScreen->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(display->isFullScreen(), 5000);
    // Sent to the full-screen widget's own window, since press() would pick whichever widget has
    // the focus.
    QTest::keyClick(display->windowHandle(), Qt::Key_N);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(time() - second) < 150, 5000);
    QTest::keyClick(display->windowHandle(), Qt::Key_N, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(time() - first) < 150, 5000);
}

void TestEventJumps::contextMenuItems()
{
    startPaused(m_bumpy.get());
    const QMap<QString, bool> items = contextMenu(QStringLiteral("下一个重力感应事件"));
    QCOMPARE(items.value(QStringLiteral("下一个重力感应事件")), true);
    QCOMPARE(items.value(QStringLiteral("上一个重力感应事件")), true);
    const qint64 first = qint64(0.5 * length()) - 2000;
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(time() - first) < 150, qPrintable(QString::number(time())), 5000);

    libvlc_media_player_set_time(m_window->player()->handle(), 9500);
    // The seek must have arrived before the menu opens, as the previous event depends on the
    // position: from 9500 it is the one at 8000, giving 6000.
    QTRY_VERIFY_WITH_TIMEOUT(time() > 9000, 5000);
    contextMenu(QStringLiteral("上一个重力感应事件"));
    const qint64 second = qint64(0.8 * length()) - 2000;
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(time() - second) < 150, qPrintable(QString::number(time())), 5000);
}

void TestEventJumps::fileWithoutGDataHasNoMarks()
{
    startPaused(m_smooth.get());
    // Its read-outs were shown: the marks would have been set with them.
    QTRY_VERIFY(m_window->findChild<QLabel *>(QStringLiteral("label_play_time"))->text().endsWith(QLatin1String("/00:10")));
    QCOMPARE(slider()->marks(), QList<double>());
    const QMap<QString, bool> items = contextMenu();
    // The default of true makes a missing item fail the check, so the items must be present and
    // disabled.
    QCOMPARE(items.value(QStringLiteral("下一个重力感应事件"), true), false);
    QCOMPARE(items.value(QStringLiteral("上一个重力感应事件"), true), false);
    press(Qt::Key_N);
    QTest::qWait(300);
    QVERIFY(time() < 200);
}

void TestEventJumps::thresholdSetting()
{
    // At 0.7 g the 2 g bump still counts; the 1.54 g one (300 counts sideways
    // plus 1 g down) does not.
    KdDefaultSettings::instance()->setGsensorEventThreshold(0.7);
    startPaused(m_bumpy.get());
    QTRY_COMPARE(slider()->marks(), QList<double>{0.5});
    // A change applies at once, paused too.
    KdDefaultSettings::instance()->setGsensorEventThreshold(0.5);
    // No retry: the marks must be updated by the time the setter returns. The smaller bump is 0.54
    // g away from rest, between the two thresholds.
    QCOMPARE(slider()->marks(), (QList<double>{0.5, 0.8}));
}

QTEST_MAIN(TestEventJumps)
#include "tst_eventjumps.moc"
