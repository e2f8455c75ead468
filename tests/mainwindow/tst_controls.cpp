/*
 * Plays a recording in the real window, works its buttons, keys, sliders and menu as a user would,
 * and compares what the window says with what libVLC reports. The recording is made once and
 * shared, while each test gets a new window that is destroyed after it. Most tests begin with
 * startPlaying(), which returns once a picture shows and libVLC is playing. The window's own state
 * is mostly compared right after an action; libVLC carries out many requests later, so its state,
 * time and position are mostly waited for with a timeout.
 */
#include "mainwindow/pelmoramainwindow.h"
#include "playlist/playlist.h"

#include "fullfolder.h"
#include "playback/kdplaywidget.h"
#include "playback/voopenglwidget.h"
#include "playback/playbackcontrols.h"
#include "playbackfixtures.h"
#include "readonlyfolder.h"
#include "settings/kddefaultsettings.h"
#include "settings/kdfilemanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <vlc/vlc.h>

using namespace PlaybackFixtures;

namespace {

// Asks the window for its player on each call, because playing another file can replace the player
// and a kept handle would then be stale.
int vlcState(PelmoraMainWindow *window)
{
    return int(libvlc_media_player_get_state(window->player()->handle()));
}

// In milliseconds from the start of the recording; libVLC gives -1 when there is no media.
qint64 vlcTime(PelmoraMainWindow *window)
{
    return libvlc_media_player_get_time(window->player()->handle());
}

} // namespace

class TestControls : public PlaybackWindowTest
{
    Q_OBJECT

private:
    // Made once in initTestCase() and owned here. The window is handed the bare pointer, so this
    // must live longer than each window; cleanup() destroys the window while it still does.
    std::unique_ptr<VoFileInfoModel> m_file;

    // Gives null when no child has both this name and this type.
    template<typename T = QPushButton>
    T *child(const char *name) const { return m_window->findChild<T *>(QString::fromLatin1(name)); }
    // The search follows object parents, so the display is also found while it is a full screen
    // window of its own.
    KdPlayWidget *display() const { return child<KdPlayWidget>("widget_display"); }
    // Where the pointer holds the handle: now (fraction < 0), or once dragged
    // to that fraction of the slider's range.
    static QPoint handleSpot(QSlider *slider, double fraction);
    // Plays the recording and waits until libVLC shows its first frames.
    void startPlaying();
    // The texts of the context menu, or nothing when it did not open.
    QStringList contextMenuTexts(const QString &trigger = QString());

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pauseAndResume_data();
    void pauseAndResume();
    void stopResetsEverything();
    void speedButtonsSetRate_data();
    void speedButtonsSetRate();
    void stepsPauseAndMoveOneSecond();
    void progressDrag_data();
    void progressDrag();
    void stopWhileDraggingProgress();
    void clickOnProgressSeeks();
    void volumeAndMute();
    void muteAndVolumeCarryToTheNextFile();
    void snapshotWritesJpeg_data();
    void snapshotWritesJpeg();
    void snapshotFolders_data();
    void snapshotFolders();
    void snapshotsNeverReplaceOthers();
    void snapshotOnAFullDisk();
    void playAfterStop_data();
    void playAfterStop();
    void pictureFollowsTheUser();
    void overlaysShowOverThePicture();
    void fullScreenAndBack();
    void zoomButtonsAndKeys();
    void keysReachThePlayerThroughFocus_data();
    void keysReachThePlayerThroughFocus();
    void contextMenu();
};

void TestControls::initTestCase()
{
    QVERIFY(useOwnFolders());
    m_file = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101500.MP4"), drive(30));
    QVERIFY(m_file);
}

void TestControls::init()
{
    QVERIFY(openActiveWindow());
}

void TestControls::cleanup()
{
    m_window.reset();
}

// The style option is filled in by hand because QSlider keeps its own function for that protected.
// Asking the style for the handle keeps the spot right whatever style is in use.
QPoint TestControls::handleSpot(QSlider *slider, double fraction)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_All;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    if (fraction < 0.0)
        return handle.center();
    // The handle's left edge runs over the width less its own.
    const int span = slider->width() - handle.width();
    // For a slider 210 wide with a handle of 10 the span is 200, and a fraction of 0.3 gives 5 +
    // 60 = 65: the handle's middle when its left edge stands at 60. This fits a drag that took the
    // handle by its middle, as the spot for a negative fraction does.
    return QPoint(handle.width() / 2 + int(fraction * span), handle.center().y());
}

void TestControls::startPlaying()
{
    m_window->playFile(m_file.get());
    // Colour on the renderer shows that a frame was really drawn, which the state of the player
    // alone would not.
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_window->findChild<VoOpenGLWidget *>()), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Playing), 10000);
}

QStringList TestControls::contextMenuTexts(const QString &trigger)
{
    QStringList texts;
    // Armed before the click, so that the entry can be picked even while an open menu holds up the
    // code after it. The lambda refers to locals of this function, so it must have run before the
    // function returns.
    QTimer::singleShot(300, [&] { pickFromPopupMenu(trigger, [&](QAction *action) { texts << action->text(); }); });
    clickInWindow(display(), display()->rect().center(), Qt::RightButton);
    // Longer than the timer's 300 ms, so the timer has fired by then even when no menu opened and
    // the click came back at once. The list is then still empty.
    QTest::qWait(400);
    return texts;
}

void TestControls::pauseAndResume_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("play button") << 0;
    QTest::newRow("space on the focus widget") << 1;
    QTest::newRow("space after a click on the picture") << 2;
}

void TestControls::pauseAndResume()
{
    QFETCH(int, way);
    startPlaying();
    // The third way clicks the picture before the key. That click must not toggle anything itself,
    // or the key would undo it and the checks below would find the wrong state.
    auto toggle = [&] {
        if (way == 0)
            QTest::mouseClick(child("pushBtn_play"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else {
            clickInWindow(display(), display()->rect().center());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
    };

    toggle();
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
    QVERIFY(!child("pushBtn_play")->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Paused), 5000);
    // Being paused is shown by the clock too: 700 ms later it must read exactly the same.
    const qint64 pausedAt = vlcTime(m_window.get());
    QTest::qWait(700);
    QCOMPARE(vlcTime(m_window.get()), pausedAt);

    toggle();
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    QVERIFY(child("pushBtn_play")->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Playing), 5000);
    // Time passing the old mark shows that playing went on; the state alone could be right with a
    // clock that stands still.
    QTRY_VERIFY_WITH_TIMEOUT(vlcTime(m_window.get()) > pausedAt, 5000);
}

void TestControls::stopResetsEverything()
{
    startPlaying();
    QCOMPARE(m_window->playlist()->current(), m_file.get());
    QTest::mouseClick(child("pushBtn_stop"), Qt::LeftButton);

    QCOMPARE(m_window->playState(), int(PlayStateStopped));
    QCOMPARE(m_window->currentFile(), nullptr);
    QCOMPARE(m_window->playlist()->current(), nullptr);
    // Compared without waiting, so the player must have come to a stop by the time the click
    // returns.
    QCOMPARE(vlcState(m_window.get()), int(libvlc_Stopped));
    QVERIFY(!child("pushBtn_play")->isChecked());
    // The controls that need a running playback are switched off together. Mute, checked below,
    // stays usable, as it also applies to the next playback.
    for (const char *name : {"pushBtn_stop", "pushBtn_capture", "pushBtn_fullscreen",
                             "pushBtn_lastFrame", "pushBtn_nextFrame", "pushBtn_speed_normal", "pushBtn_zoom_in"})
        QVERIFY2(!child(name)->isEnabled(), name);
    QVERIFY(!child<QSlider>("horizontalSlider_progress")->isEnabled());
    QVERIFY(child("pushBtn_mute")->isEnabled());
    QCOMPARE(child<QLabel>("label_play_time")->text(), QStringLiteral("00:00/00:00"));

}

void TestControls::speedButtonsSetRate_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<float>("rate");
    // These rates are all exact in binary, so the value read back from libVLC can be compared
    // directly.
    QTest::newRow("slower") << QStringLiteral("pushBtn_speed_slow_2") << 0.25f;
    QTest::newRow("slow") << QStringLiteral("pushBtn_speed_slow_1") << 0.5f;
    QTest::newRow("fast") << QStringLiteral("pushBtn_speed_fast_1") << 1.5f;
    QTest::newRow("faster") << QStringLiteral("pushBtn_speed_fast_2") << 2.5f;
    QTest::newRow("normal after faster") << QStringLiteral("pushBtn_speed_normal") << 1.0f;
}

void TestControls::speedButtonsSetRate()
{
    QFETCH(QString, button);
    QFETCH(float, rate);
    startPlaying();
    // Goes to another speed first; otherwise a rate of 1 would be found even if the normal button
    // did nothing.
    if (button == QLatin1String("pushBtn_speed_normal"))
        QTest::mouseClick(child("pushBtn_speed_fast_2"), Qt::LeftButton);

    // A click on the checked button unchecks it first; the group puts it back.
    QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
    QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(m_window->playRate(), rate);
    QCOMPARE(libvlc_media_player_get_rate(m_window->player()->handle()), rate);
    // Holds pushBtn_speed_fast_3 as well, which has no row of its own: it must stay unchecked in
    // each row.
    const QStringList speeds{"pushBtn_speed_slow_2", "pushBtn_speed_slow_1", "pushBtn_speed_normal",
                             "pushBtn_speed_fast_1", "pushBtn_speed_fast_2", "pushBtn_speed_fast_3"};
    // Exactly the clicked button is checked, and the other five are not.
    for (const QString &name : speeds)
        QCOMPARE(m_window->findChild<QPushButton *>(name)->isChecked(), name == button);
}

void TestControls::stepsPauseAndMoveOneSecond()
{
    startPlaying();
    // From a little over 1300 ms a step of one second lands at some 300 ms, clearly below the 1000
    // waited for later. An earlier start would run into the beginning of the recording, which is
    // tried separately below.
    QTRY_VERIFY_WITH_TIMEOUT(vlcTime(m_window.get()) > 1300, 5000);

    QTest::mouseClick(child("pushBtn_lastFrame"), Qt::LeftButton);
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
    QVERIFY(!child("pushBtn_play")->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Paused), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(vlcTime(m_window.get()) < 1000, 5000);
    const qint64 back = vlcTime(m_window.get());

    // Sent to the window itself, while the step below goes to the focus widget; both must reach
    // the player.
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    // Measured from where the step back really ended, with 100 ms allowed either way.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(vlcTime(m_window.get()) - (back + 1000)) < 100, 5000);
    QCOMPARE(m_window->playState(), int(PlayStatePaused));

    // Less than a second in: the step back stops at the start.
    libvlc_media_player_set_time(m_window->player()->handle(), 400);
    // Setting the time only asks libVLC for a seek. The key must wait until it is done, or the
    // step would start from the old place.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(vlcTime(m_window.get()) - 400) < 100, 5000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // 400 less 1000 would be negative, so the result is exactly 0, and the player stays paused
    // there.
    QTRY_COMPARE_WITH_TIMEOUT(vlcTime(m_window.get()), qint64(0), 5000);
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
    QCOMPARE(vlcState(m_window.get()), int(libvlc_Paused));
}

void TestControls::progressDrag_data()
{
    QTest::addColumn<bool>("pausedBefore");
    QTest::newRow("while playing") << false;
    QTest::newRow("while paused") << true;
}

void TestControls::progressDrag()
{
    QFETCH(bool, pausedBefore);
    startPlaying();
    if (pausedBefore)
        m_window->pausePlay();
    auto *slider = child<QSlider>("horizontalSlider_progress");

    QWindow *window = m_window->windowHandle();
    // Goes to the window, which passes it on to the widget under the pointer. The press has to hit
    // the handle itself, hence the spot for a negative fraction.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, slider->mapTo(m_window.get(), handleSpot(slider, -1.0)));
    QVERIFY(slider->isSliderDown());
    // Taking hold of the handle pauses playing, also when it was running before.
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Paused), 5000);
    QTest::mouseMove(window, slider->mapTo(m_window.get(), handleSpot(slider, 0.3)));
    // The player follows while the button is still down, and not just on release. In a 3 s
    // recording 0.05 is 150 ms.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(libvlc_media_player_get_position(m_window->player()->handle()) - 0.3f) < 0.05f, 5000);
    QTest::mouseMove(window, slider->mapTo(m_window.get(), handleSpot(slider, 0.6)));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(libvlc_media_player_get_position(m_window->player()->handle()) - 0.6f) < 0.05f, 5000);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, slider->mapTo(m_window.get(), handleSpot(slider, 0.6)));
    QVERIFY(!slider->isSliderDown());

    // Letting go restores what was there before the drag: paused stays paused, playing goes on.
    if (pausedBefore) {
        QCOMPARE(m_window->playState(), int(PlayStatePaused));
        // Gives a mistaken resume time to show itself before the state is read.
        QTest::qWait(500);
        QCOMPARE(vlcState(m_window.get()), int(libvlc_Paused));
    } else {
        QCOMPARE(m_window->playState(), int(PlayStatePlaying));
        QVERIFY(child("pushBtn_play")->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Playing), 5000);
    }
}

void TestControls::stopWhileDraggingProgress()
{
    // Closing the window may stop the playback while the handle is held;
    // disabling the slider then releases it.
    startPlaying();
    auto *slider = child<QSlider>("horizontalSlider_progress");
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      slider->mapTo(m_window.get(), handleSpot(slider, -1.0)));
    QVERIFY(slider->isSliderDown());
    // What the window system's close request becomes.
    QCloseEvent close;
    QApplication::sendEvent(m_window->windowHandle(), &close);

    // Read without waiting: the release and the stop both happen while the close event is handled.
    // The window object is still there after the close and goes in cleanup().
    QVERIFY(!slider->isSliderDown());
    QCOMPARE(m_window->playState(), int(PlayStateStopped));
    QVERIFY(!child("pushBtn_play")->isChecked());
    QCOMPARE(vlcState(m_window.get()), int(libvlc_Stopped));
}

void TestControls::clickOnProgressSeeks()
{
    startPlaying();
    m_window->pausePlay();
    auto *slider = child<QSlider>("horizontalSlider_progress");
    // The press is away from the handle, so this tests the jump to the place clicked and not a
    // drag.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    // The tolerance covers the handle's width. If the handle centres on the click, a slider 210
    // wide with a handle of 10 gives (157 - 5) / 200 = 0.76 and not 0.75.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(libvlc_media_player_get_position(m_window->player()->handle()) - 0.75f) < 0.06f, 5000);
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
}

void TestControls::volumeAndMute()
{
    startPlaying();
    m_window->pausePlay();
    libvlc_media_player_t *player = m_window->player()->handle();
    auto *volume = child<QSlider>("horizontalSlider_volume");
    QPushButton *mute = child("pushBtn_mute");
    // A negative volume means that libVLC has none to report yet; comparing before that would
    // prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(libvlc_audio_get_volume(player) >= 0, 5000);

    // A value change that is no drag moves the mute button only.
    const int before = libvlc_audio_get_volume(player);
    // The new value always differs from the player's volume, so finding that volume unchanged
    // shows that the slider did not touch it.
    volume->setValue(before == 40 ? 41 : 40);
    QVERIFY(!mute->isChecked());
    QCOMPARE(libvlc_audio_get_volume(player), before);

    // setSliderDown() makes the change count as a drag, the kind that reaches the player. Dragging
    // down to 0 also checks the mute button.
    volume->setSliderDown(true);
    volume->setValue(0);
    volume->setSliderDown(false);
    QVERIFY(mute->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_volume(player), 0, 5000);

    // The first click takes back the mute that came from the volume of 0, the second mutes by the
    // button. Only after the second is libVLC's own mute flag asked for.
    QTest::mouseClick(mute, Qt::LeftButton);
    QVERIFY(!mute->isChecked());
    QTest::mouseClick(mute, Qt::LeftButton);
    QVERIFY(mute->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(player), 1, 5000);

    // Dragging up while muted unmutes.
    volume->setSliderDown(true);
    volume->setValue(60);
    volume->setSliderDown(false);
    QVERIFY(!mute->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(player), 0, 5000);
    // The dragged value has arrived as well: lifting the mute alone would not bring the volume to
    // 60.
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_volume(player), 60, 5000);
}

void TestControls::muteAndVolumeCarryToTheNextFile()
{
    auto second = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101600.MP4"), drive(5));
    QVERIFY(second);
    startPlaying();
    auto *volume = child<QSlider>("horizontalSlider_volume");
    QPushButton *mute = child("pushBtn_mute");
    // The volume is dragged before the mute click, because a drag up while muted would lift the
    // mute again.
    volume->setSliderDown(true);
    volume->setValue(35);
    volume->setSliderDown(false);
    QTest::mouseClick(mute, Qt::LeftButton);
    QVERIFY(mute->isChecked());

    // As at the end of a file: the next player replaces this one.
    m_window->playFile(second.get());
    // Fetched after playFile(), since the handle from before belongs to the player that was
    // replaced.
    libvlc_media_player_t *player = m_window->player()->handle();
    QTRY_COMPARE_WITH_TIMEOUT(int(libvlc_media_player_get_state(player)), int(libvlc_Playing), 10000);
    // Half a second of playing gives the audio output time to start, so the values below are those
    // in force while sound runs.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->player()->time() > 500, 10000);
    QCOMPARE(libvlc_audio_get_mute(player), 1);
    // Muting does not lose the volume: 35 is still set in the new player, and the slider below
    // agrees.
    QCOMPARE(libvlc_audio_get_volume(player), 35);
    QVERIFY(mute->isChecked());
    QCOMPARE(volume->value(), 35);

    // Unmuting while stopped holds for the next playback too.
    QTest::mouseClick(child("pushBtn_stop"), Qt::LeftButton);
    QTest::mouseClick(mute, Qt::LeftButton);
    QVERIFY(!mute->isChecked());
    m_window->playFile(m_file.get());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->player()->time() > 500, 10000);
    QCOMPARE(libvlc_audio_get_mute(m_window->player()->handle()), 0);
    QVERIFY(!mute->isChecked());
}

void TestControls::snapshotWritesJpeg_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("while playing") << false;
    QTest::newRow("while paused") << true;
}

void TestControls::snapshotWritesJpeg()
{
    QFETCH(bool, paused);
    QTemporaryDir snaps;
    QVERIFY(snaps.isValid());
    KdDefaultSettings::instance()->setSnapDir(snaps.path());
    startPlaying();
    if (paused) {
        m_window->pausePlay();
        QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Paused), 5000);
    }

    // One second of slack before and another after, around the moment the name should give.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(child("pushBtn_capture"), Qt::LeftButton);
    QDir dir(snaps.path());
    // The snapshot is written some time after the click, so the folder is watched until exactly
    // one file is in it.
    QTRY_COMPARE_WITH_TIMEOUT(dir.entryList(QDir::Files).size(), 1, 10000);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QString name = dir.entryList(QDir::Files).first();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}\\.jpg$")).match(name).hasMatch(), qPrintable(name));
    const QDateTime taken = QDateTime::fromString(name.left(14), QStringLiteral("yyyyMMddhhmmss"));
    // A name holds whole seconds, so the milliseconds are cut from the lower bound. With before at
    // 10:15:00.700, a name ending in 101500 would else be read as 700 ms too early.
    QVERIFY2(taken >= before.addMSecs(-before.time().msec()) && taken <= after, qPrintable(name));

    QFile file(dir.filePath(name));
    // The file may be listed while it is still being written, so loading is repeated until the
    // picture has the recording's full size.
    QTRY_VERIFY_WITH_TIMEOUT(QImage(file.fileName()).size() == QSize(320, 240), 5000);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A JPEG file starts with these two bytes, so the content is checked and not just the ending
    // of the name.
    QCOMPARE(file.read(2), QByteArray("\xff\xd8"));
}

void TestControls::snapshotFolders_data()
{
    QTest::addColumn<QVariant>("setting"); // "%1": inside the test's folder
    QTest::addColumn<QString>("expectedFolder"); // empty: the default folder
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("reason"); // the system's, shown after the file

    // Two levels are missing here, so the whole path has to be made and not just its last folder.
    QTest::newRow("missing folder is made") << QVariant(QStringLiteral("%1/made/deeper")) << QStringLiteral("%1/made/deeper") << true << QString();
    // Here and in the next two rows the setting names no usable folder, and the snapshot must
    // still be saved, in the default one.
    QTest::newRow("empty setting") << QVariant(QString()) << QString() << true << QString();
    QTest::newRow("setting that is no text") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}) << QString() << true << QString();
    QTest::newRow("setting that is a number") << QVariant(7) << QString() << true << QString();
    // Root may write anywhere a mode allows nothing; below a plain file nobody can.
    QTest::newRow("folder that cannot be made") << QVariant(QStringLiteral("%1/plain/snaps")) << QStringLiteral("%1/plain/snaps") << false
                                                << QStringLiteral("Not a directory");
    // Root is stopped by the immutable flag, others by the mode.
    QTest::newRow("read-only folder") << QVariant(QStringLiteral("%1/locked")) << QStringLiteral("%1/locked") << false
                                      << (geteuid() == 0 ? QStringLiteral("Operation not permitted") : QStringLiteral("Permission denied"));
}

void TestControls::snapshotFolders()
{
    QFETCH(QVariant, setting);
    QFETCH(QString, expectedFolder);
    QFETCH(bool, saved);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // A plain file where one row's path needs a folder: %1/plain/snaps can then not be made by
    // anyone.
    QFile plain(root.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString locked = root.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    // Runs on each way out of the function, a skip or a failed check included. It is declared
    // after root and so runs before root is destroyed, which could not remove a folder that is
    // still locked.
    const auto unlock = qScopeGuard([&] { setFolderReadOnly(locked, false); });
    // Compared before %1 is filled in, so only the row for the locked folder sets the lock. The
    // others leave it writable.
    if (expectedFolder == QLatin1String("%1/locked") && !setFolderReadOnly(locked, true))
        QSKIP("root, and this file system has no immutable flag");
    // Only text has a place for the test's folder; the list and the number go into the settings as
    // they are.
    if (setting.type() == QVariant::String)
        setting = setting.toString().arg(root.path());
    {
        // Written with QSettings directly, so that a list or a number can be stored like any text.
        // Leaving the block destroys the store, which writes out what is pending before the
        // snapshot is asked for.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TARX"), QStringLiteral("Pelmora Viewer"));
        store.setValue(QStringLiteral("g_settingKey_snapDir"), setting);
    }
    const QString folder = expectedFolder.isEmpty() ? KdFileManager::instance()->defaultSnapDir() : expectedFolder.arg(root.path());
    startPlaying();
    QTest::mouseClick(child("pushBtn_capture"), Qt::LeftButton);
    auto *notice = display()->findChild<QLabel *>(QStringLiteral("label_notice"));
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 10000);
    const QString expectedText = saved ? QStringLiteral("截图已保存") : QStringLiteral("无法保存截图");
    QVERIFY2(notice->text().startsWith(expectedText), qPrintable(notice->text()));
    // The full-width colon parts the notice into message, path and, after a failure, the system's
    // reason. A path without such a colon is therefore section 1, and the reason section 2.
    const QString shownPath = QDir::fromNativeSeparators(notice->text().section(QStringLiteral("："), 1));
    QCOMPARE(QFileInfo(shownPath).absolutePath(), QDir(folder).absolutePath());
    QCOMPARE(QFileInfo::exists(shownPath), saved);
    // After a success there is no second colon, so the section is empty, just like the reason
    // expected in those rows.
    QCOMPARE(notice->text().section(QStringLiteral("："), 2), reason);
    // An empty folder name joined with a file name would point to the root of the file system, so
    // no picture may turn up there.
    QVERIFY(QDir::root().entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
}

// Snapshots of one second get a counter, and a link planted at a name the
// next snapshot may take is neither followed nor replaced.
void TestControls::snapshotsNeverReplaceOthers()
{
    QTemporaryDir snaps;
    QTemporaryDir elsewhere;
    QVERIFY(snaps.isValid() && elsewhere.isValid());
    KdDefaultSettings::instance()->setSnapDir(snaps.path());
    const QString target = elsewhere.filePath(QStringLiteral("precious"));
    QFile precious(target);
    QVERIFY(precious.open(QIODevice::WriteOnly) && precious.write("precious") == 8);
    precious.close();
    startPlaying();

    const QDateTime now = QDateTime::currentDateTime();
    QStringList links;
    // Links for this second and the two after it, as the clicks may come a little later than the
    // time read here.
    for (int second = 0; second < 3; ++second) {
        links << snaps.filePath(snapshotName(now.addSecs(second)) + QStringLiteral(".jpg"));
        QVERIFY(QFile::link(target, links.last()));
    }
    for (int shot = 0; shot < 3; ++shot)
        QTest::mouseClick(child("pushBtn_capture"), Qt::LeftButton);
    QDir dir(snaps.path());
    // NoSymLinks leaves out the planted links, so only the files written by the snapshots are
    // counted.
    QTRY_COMPARE_WITH_TIMEOUT(dir.entryList(QDir::Files | QDir::NoSymLinks).size(), 3, 10000);
    const QStringList names = dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    // The plain name of the second is taken by a link, so counting starts at _2. Three shots
    // within one second give _2, _3 and _4; if a new second begins in between, its first shot is
    // _2 again.
    for (const QString &name : names)
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}_[234]\\.jpg$")).match(name).hasMatch(), qPrintable(name));
    // Opened anew to read what is on the disk now. Had a snapshot been written through a link, the
    // picture would stand here instead of the text.
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("precious"));
    for (const QString &link : qAsConst(links))
        QVERIFY(QFileInfo(link).isSymLink());

    // The notice names a file that was written.
    auto *notice = display()->findChild<QLabel *>(QStringLiteral("label_notice"));
    QTRY_VERIFY(notice->text().startsWith(QStringLiteral("截图已保存")));
    // Whichever of the three snapshots the notice speaks of last, its name must be among the files
    // found.
    const QString shown = QFileInfo(QDir::fromNativeSeparators(notice->text().section(QStringLiteral("："), 1))).fileName();
    QVERIFY2(names.contains(shown), qPrintable(notice->text()));
}

// The disk fills part way through the picture: no broken JPEG stays, and
// the notice gives the system's reason.
void TestControls::snapshotOnAFullDisk()
{
    // Made before playing starts, and destroyed at the end of the function.
    FullFolder full(4096);
    if (!full.isValid())
        QSKIP("a full file system is mounted only by root");
    KdDefaultSettings::instance()->setSnapDir(full.path());
    startPlaying();
    QTest::mouseClick(child("pushBtn_capture"), Qt::LeftButton);
    auto *notice = display()->findChild<QLabel *>(QStringLiteral("label_notice"));
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 10000);
    QVERIFY2(notice->text().startsWith(QStringLiteral("无法保存截图：") + QDir::toNativeSeparators(full.path())),
             qPrintable(notice->text()));
    QCOMPARE(notice->text().section(QStringLiteral("："), 2), QStringLiteral("No space left on device"));
    // Hidden files are listed too, so a temporary file left behind under a name with a leading dot
    // would also be found.
    QCOMPARE(QDir(full.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestControls::playAfterStop_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("play button") << false;
    QTest::newRow("space") << true;
}

// Stop leaves the file ready: play starts it again from the start.
void TestControls::playAfterStop()
{
    QFETCH(bool, byKey);
    startPlaying();
    // Played past one second, so that a start from the beginning can be told from going on where
    // it stopped: the last check wants a time below 1000.
    QTRY_VERIFY_WITH_TIMEOUT(vlcTime(m_window.get()) > 1000, 5000);
    QTest::mouseClick(child("pushBtn_stop"), Qt::LeftButton);
    QCOMPARE(m_window->playState(), int(PlayStateStopped));
    QVERIFY(child("pushBtn_play")->isEnabled());
    // The list has no current file after the stop, yet the play button is enabled. The checks
    // after the restart show that the same file comes back as the current one.
    QCOMPARE(m_window->playlist()->current(), nullptr);

    if (byKey)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    else
        QTest::mouseClick(child("pushBtn_play"), Qt::LeftButton);
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    QCOMPARE(m_window->currentFile(), m_file.get());
    QCOMPARE(m_window->playlist()->current(), m_file.get());
    QVERIFY(child("pushBtn_play")->isChecked());
    QVERIFY(child("pushBtn_stop")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Playing), 10000);
    QVERIFY(vlcTime(m_window.get()) < 1000);
}

// The picture shows what the user asked for at once, and nothing stays of
// a playback that ended.
void TestControls::pictureFollowsTheUser()
{
    startPlaying();
    // While paused no new frame would repaint the picture, so a change at the edge can come only
    // from the menu entry itself.
    m_window->pausePlay();
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_window.get()), int(libvlc_Paused), 5000);
    auto *renderer = m_window->findChild<VoOpenGLWidget *>();
    // What the X server shows at the left edge: a bar cleared to black
    // beside the 4:3 picture, then the picture itself (whose black is 16 of
    // 255) once it fills the area. No frame arrives while paused.
    auto leftEdge = [&] {
        // Four pixels in from the left at half height, where either the bar or the picture shows.
        const QPoint at = renderer->mapTo(m_window.get(), QPoint(4, renderer->height() / 2));
        const QImage shot = m_window->screen()->grabWindow(m_window->winId(), at.x(), at.y(), 1, 1).toImage();
        return shot.pixelColor(0, 0);
    };
    // Makes sure that the left bar covers the pixel looked at. With a height of 300 the picture is
    // 400 wide and the widget at least 414, which leaves a bar of 7 pixels on either side.
    QVERIFY(renderer->width() * 3 > renderer->height() * 4 + 40);
    QTRY_COMPARE_WITH_TIMEOUT(leftEdge().value(), 0, 2000);
    QTest::qWait(300);
    contextMenuTexts(QStringLiteral("铺满屏幕"));
    // The limit of 12 lies between the cleared black of 0 and the picture's black of 16, with some
    // room for rounding in the conversion.
    QTRY_VERIFY_WITH_TIMEOUT(leftEdge().value() >= 12, 2000);

    // The last file of the list ends: black picture and idle read-outs.
    m_window->resumePlay();
    // The read-out has to show a speed first, or finding it at 0 after the end would not prove
    // that it was reset.
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>("label_average_speed")->text() != QStringLiteral("0 Knot"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->playState(), int(PlayStateStopped), 15000);
    // Looked at as soon as the window reports the stop: the last frame must be gone by then,
    // without a further wait.
    QVERIFY(!showsColour(renderer));
    QCOMPARE(child<QLabel>("label_average_speed")->text(), QStringLiteral("0 Knot"));
    QCOMPARE(child<QLabel>("label_driving_distance")->text(), QStringLiteral("0.0 mile"));
}

// The picture is a native surface of its own: what the X server shows is the
// picture, with the notice line and the zoom indicator over it.
void TestControls::overlaysShowOverThePicture()
{
    startPlaying();
    // Opening a file that is missing brings up the notice while the recording goes on playing.
    m_window->openFiles({m_dir.filePath(QStringLiteral("missing.MP4"))});
    // Called directly, as the zoom is only needed to make its indicator appear.
    display()->on_pushBtn_zoomAdd_clicked();
    auto *notice = display()->findChild<QLabel *>(QStringLiteral("label_notice"));
    auto *indicator = display()->findChild<QWidget *>(QStringLiteral("widget_zoom"));
    QVERIFY(notice->isVisible() && indicator->isVisible());
    // Both widgets count as visible at once, but the screen shows them only after they have been
    // painted.
    QTest::qWait(500);
    auto onScreen = [&](QWidget *widget) {
        const QPoint at = widget->mapTo(m_window.get(), QPoint(0, 0));
        return m_window->screen()->grabWindow(m_window->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
    };
    const QImage picture = onScreen(display());
    // Counts strongly coloured samples in a grid of 8 pixels. A display of 640 by 480 gives 80
    // times 60, so 4800 samples, and more than 2400 must be coloured. Bars, notice and indicator
    // may take up the rest.
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 8) {
        for (int x = 0; x < picture.width(); x += 8) {
            const QColor c = picture.pixelColor(x, y);
            coloured += c.saturation() > 128 && c.value() > 96;
        }
    }
    QVERIFY2(coloured * 2 > (picture.width() / 8) * (picture.height() / 8), qPrintable(QString::number(coloured)));
    // Both overlays are grey, nothing of the test pattern shows through.
    for (QWidget *overlay : {static_cast<QWidget *>(notice), indicator}) {
        // Two pixels in from the left at half height, so the colour read is most likely the
        // overlay's background and not its text.
        const QColor c = onScreen(overlay).pixelColor(2, overlay->height() / 2);
        QVERIFY2(c.saturation() < 40, qPrintable(c.name()));
    }
}

void TestControls::fullScreenAndBack()
{
    // Refused while nothing plays.
    QTest::mouseClick(child("pushBtn_fullscreen"), Qt::LeftButton);
    // The double click on the picture is the second way in and must be refused as well.
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       display()->mapTo(m_window.get(), display()->rect().center()));
    QVERIFY(!display()->isFullScreen());

    startPlaying();
    QTest::mouseClick(child("pushBtn_fullscreen"), Qt::LeftButton);
    // The display becomes a window of its own within the click, while the full screen state is
    // waited for.
    QVERIFY(display()->isWindow());
    QTRY_VERIFY_WITH_TIMEOUT(display()->isFullScreen(), 5000);

    // Escape on the picture leaves full screen. Its window goes with the
    // press: the release has nowhere to go.
    QTest::keyPress(display()->windowHandle(), Qt::Key_Escape);
    // Checked right after the key press, so the way back into the window must be finished by then.
    QVERIFY(!display()->isFullScreen());
    QVERIFY(!display()->isWindow());

    // Stopping while full screen gives the picture back to the window.
    QTest::mouseClick(child("pushBtn_fullscreen"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(display()->isFullScreen(), 5000);
    // The stop button is still in the main window, while the display is a window apart.
    QTest::mouseClick(child("pushBtn_stop"), Qt::LeftButton);
    QVERIFY(!display()->isFullScreen());
    QVERIFY(!display()->isWindow());
    QTRY_VERIFY(display()->isVisible());
    // Visible is not enough: the display must be a part of the main window again and no window by
    // itself.
    QCOMPARE(display()->window(), m_window.get());
}

void TestControls::zoomButtonsAndKeys()
{
    startPlaying();
    auto *level = display()->findChild<QLabel *>(QStringLiteral("label_zoom"));
    QVERIFY(level);

    // With nothing zoomed yet this click brings up 1X, and the Up key after it goes on to 2X.
    QTest::mouseClick(child("pushBtn_zoom_out"), Qt::LeftButton);
    QCOMPARE(level->text(), QStringLiteral("1X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(level->text(), QStringLiteral("2X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(level->text(), QStringLiteral("1X"));
    QTest::mouseClick(child("pushBtn_zoom_in"), Qt::LeftButton);
    // An empty text is also what the rows without a zoom key expect further down, so this click
    // puts the label back as it was at the start.
    QCOMPARE(level->text(), QString());
}

void TestControls::keysReachThePlayerThroughFocus_data()
{
    QTest::addColumn<QString>("clickedFirst");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("zoom");
    // The direction a step should take: -1 back, 1 forward, and 0 for rows without a step, where
    // the time is not checked.
    QTest::addColumn<int>("timeMove");

    const QList<int> space{Qt::Key_Space};
    QTest::newRow("space") << QString() << space << int(PlayStatePaused) << QString() << 0;
    QTest::newRow("space after a G button") << QStringLiteral("pushBtn_gsensor_x") << space << int(PlayStatePaused) << QString() << 0;
    QTest::newRow("space after a title bar button") << QStringLiteral("ButtonMax") << space << int(PlayStatePaused) << QString() << 0;
    QTest::newRow("space after the map") << QStringLiteral("webview") << space << int(PlayStatePaused) << QString() << 0;
    QTest::newRow("left after the volume") << QStringLiteral("horizontalSlider_volume") << QList<int>{Qt::Key_Left}
                                           << int(PlayStatePaused) << QString() << -1;
    QTest::newRow("right after the map") << QStringLiteral("webview") << QList<int>{Qt::Key_Right}
                                         << int(PlayStatePaused) << QString() << 1;
    // The label starts empty: the first Up gives 1X and the second 2X. The next row adds a Down,
    // which goes back to 1X.
    QTest::newRow("up after a G button") << QStringLiteral("pushBtn_gsensor_y") << QList<int>{Qt::Key_Up, Qt::Key_Up}
                                         << int(PlayStatePlaying) << QStringLiteral("2X") << 0;
    QTest::newRow("down after the file list") << QStringLiteral("treeView_filelist")
                                              << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}
                                              << int(PlayStatePlaying) << QStringLiteral("1X") << 0;
}

// Keys go where the window system sends them: to the focus widget of the
// active window, after the user clicked around in it.
void TestControls::keysReachThePlayerThroughFocus()
{
    QFETCH(QString, clickedFirst);
    QFETCH(QList<int>, keys);
    startPlaying();
    QFETCH(int, timeMove);
    // A step either way stays inside the 3 s recording.
    if (timeMove != 0) {
        // From 1500 ms a step of one second ends near 500 or 2500.
        libvlc_media_player_set_time(m_window->player()->handle(), 1500);
        QTRY_VERIFY_WITH_TIMEOUT(vlcTime(m_window.get()) >= 1500, 5000);
    }

    if (!clickedFirst.isEmpty()) {
        auto *target = child<QWidget>(qPrintable(clickedFirst));
        QVERIFY2(target, qPrintable(clickedFirst));
        if (clickedFirst == QLatin1String("webview")) {
            // The click on the map goes to its focus proxy, which may come into being only some
            // time after the window opens. Hence the wait before it is used.
            QTRY_VERIFY_WITH_TIMEOUT(target->focusProxy(), 10000);
            target = target->focusProxy();
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    // Whatever was clicked, the focus must be with the display again. That is what lets the
    // player's keys work after any of these clicks.
    QCOMPARE(focus, static_cast<QWidget *>(display()));

    const qint64 before = vlcTime(m_window.get());
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QTEST(m_window->playState(), "state");
    QTEST(display()->findChild<QLabel *>(QStringLiteral("label_zoom"))->text(), "zoom");
    if (timeMove != 0)
        QTRY_VERIFY_WITH_TIMEOUT((vlcTime(m_window.get()) - before) * timeMove >= 500, 5000);
    // The space key must work the player and not press a G button. The row that clicked this
    // button itself is left out, as the click may have checked it.
    QVERIFY(!child("pushBtn_gsensor_x")->isChecked() || clickedFirst == QLatin1String("pushBtn_gsensor_x"));
}

void TestControls::contextMenu()
{
    // Before anything plays, a right click opens no menu, so no texts are collected.
    QCOMPARE(contextMenuTexts(), QStringList());

    startPlaying();
    QVERIFY(display()->keepVideoAspect());
    // The texts in the order of the menu; the empty one is the separator.
    const QStringList keeping{QStringLiteral("播放/暂停"), QStringLiteral("停止"), QStringLiteral("铺满屏幕"),
                              QStringLiteral("拍照"), QStringLiteral("保存片段…"), QStringLiteral("全屏"), QString(),
                              QStringLiteral("下一个重力感应事件"), QStringLiteral("上一个重力感应事件")};
    // Picking the entry must change both the display and the stored setting, as the next two lines
    // check.
    QCOMPARE(contextMenuTexts(QStringLiteral("铺满屏幕")), keeping);
    QVERIFY(!display()->keepVideoAspect());
    QVERIFY(!KdDefaultSettings::instance()->keepOriginalSize());

    // The third entry names what a click would do next, so with the picture filling the area it
    // now offers to keep the aspect.
    QCOMPARE(contextMenuTexts(QStringLiteral("播放/暂停")).at(2), QStringLiteral("保持画面比例"));
    QCOMPARE(m_window->playState(), int(PlayStatePaused));

    contextMenuTexts(QStringLiteral("停止"));
    QCOMPARE(m_window->playState(), int(PlayStateStopped));
    // After the stop the menu is refused again, just as before the first playback.
    QCOMPARE(contextMenuTexts(), QStringList());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
