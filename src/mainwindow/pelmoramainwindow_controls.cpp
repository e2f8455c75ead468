/*
 * Turns buttons, sliders, the video's context menu and keys into calls on the playback controller
 * and the display. Many inputs share one path: menu entries and keys call the same slots as the
 * buttons, and handlePlaybackKey serves both the window and the play widget. Slots named
 * on_<object>_<signal> are connected by name in setupUi, so renaming a widget or slot breaks the
 * link without a compile error. m_sliderDragging separates a user's drag from values set by the
 * program. stopPlay takes the window back to idle, after which the play button can start the last
 * file again.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/mainwindowlog.h"
#include "mainwindow/menusheet.h"
#include "playback/playbackcontrols.h"
#include "playback/playbackcontroller.h"
#include "playback/playbackkeys.h"
#include "settings/kddefaultsettings.h"
#include "settings/kdfilemanager.h"
#include "mappages/mapbridge.h"
#include "playlist/playlist.h"
#include "trips/tripbook.h"
#include "track/vofileinfomodel.h"

#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QWebEnginePage>


// All of these follow one flag; a caller that wants an exception sets it afterwards, as stopPlay
// does for the play button.
void PelmoraMainWindow::setPlayControlsEnabled(bool enabled)
{
    // The mute button and the volume slider stay usable at all times.
    m_ui->pushBtn_capture->setEnabled(enabled);
    m_ui->pushBtn_fullscreen->setEnabled(enabled);
    m_ui->pushBtn_play->setEnabled(enabled);
    m_ui->pushBtn_stop->setEnabled(enabled);
    m_ui->pushBtn_speed_slow_1->setEnabled(enabled);
    m_ui->pushBtn_speed_slow_2->setEnabled(enabled);
    m_ui->pushBtn_speed_normal->setEnabled(enabled);
    m_ui->pushBtn_speed_fast_1->setEnabled(enabled);
    m_ui->pushBtn_speed_fast_2->setEnabled(enabled);
    m_ui->pushBtn_speed_fast_3->setEnabled(enabled);
    m_ui->pushBtn_lastFrame->setEnabled(enabled);
    m_ui->pushBtn_nextFrame->setEnabled(enabled);
    m_ui->pushBtn_zoom_in->setEnabled(enabled);
    m_ui->pushBtn_zoom_out->setEnabled(enabled);
    m_ui->horizontalSlider_progress->setEnabled(enabled);
}

void PelmoraMainWindow::pausePlay()
{
    m_playback->pause();
}

void PelmoraMainWindow::resumePlay()
{
    m_playback->resume();
}

// After Stop the file of the latest playback starts again from the start.
void PelmoraMainWindow::on_pushBtn_play_clicked()
{
    // No current file means there is nothing to pause or resume. The last file is started if there
    // is one and the player has really stopped.
    if (!m_playlist->current()) {
        if (!m_playlist->last() || m_playback->state() != PlayStateStopped)
            return;
        playFile(m_playlist->last());
        return;
    }
    if (m_playback->state() == PlayStatePlaying)
        pausePlay();
    else
        resumePlay();
}

void PelmoraMainWindow::stopPlay()
{
    // A second stop returns here, so the views are not reset again and a full-screen window is not
    // toggled.
    if (m_playback->state() == PlayStateStopped)
        return;
    m_playback->stop();
    m_ui->widget_draw_gsensor->setModel(nullptr);
    m_playlist->setCurrent(nullptr);
    m_ui->widget_display->stopVideo();
    m_ui->widget_display->setChannelCount(0);
    m_trips->stopWatching();
    showTripBar();
    clearMapRoute();
    setPlayControlsEnabled(false);
    // Has to follow setPlayControlsEnabled(false), which turns this button off too. It comes back
    // on when a last file is left for on_pushBtn_play_clicked to start.
    m_ui->pushBtn_play->setEnabled(m_playlist->last() != nullptr);
    resetTelemetry();
    // The state is already stopped here, yet the slot still leaves full screen, because it tests
    // for full screen before it looks at the state.
    if (m_ui->widget_display->isFullScreen())
        on_pushBtn_fullscreen_clicked();
}

void PelmoraMainWindow::on_pushBtn_stop_clicked()
{
    stopPlay();
}

QPushButton *PelmoraMainWindow::speedButton(int speed) const
{
    // Indexed by the SpeedButton code, so the order must match the enumerators, from SpeedSlower
    // to SpeedFastest. There is no range check: a code outside the six entries must not be passed.
    QPushButton *const buttons[] = {m_ui->pushBtn_speed_slow_2, m_ui->pushBtn_speed_slow_1,
                                    m_ui->pushBtn_speed_normal, m_ui->pushBtn_speed_fast_1,
                                    m_ui->pushBtn_speed_fast_2, m_ui->pushBtn_speed_fast_3};
    return buttons[speed];
}

// Compares pointers, so a button that is not one of the six leaves them all unchecked. setChecked
// does not emit clicked, so the speed slots are not called again from here.
void PelmoraMainWindow::checkSpeedButton(QPushButton *button)
{
    for (int speed = SpeedSlower; speed <= SpeedFastest; ++speed)
        speedButton(speed)->setChecked(speedButton(speed) == button);
}

// Sets the check mark even when the speed is unchanged, because a click on a checked checkable
// button would otherwise leave it unchecked.
void PelmoraMainWindow::selectSpeed(int speed)
{
    m_playback->setRate(speedButtonRate(SpeedButton(speed)));
    checkSpeedButton(speedButton(speed));
}

void PelmoraMainWindow::on_pushBtn_speed_slow_2_clicked() { selectSpeed(SpeedSlower); }
void PelmoraMainWindow::on_pushBtn_speed_slow_1_clicked() { selectSpeed(SpeedSlow); }
void PelmoraMainWindow::on_pushBtn_speed_normal_clicked() { selectSpeed(SpeedNormal); }
void PelmoraMainWindow::on_pushBtn_speed_fast_1_clicked() { selectSpeed(SpeedFast); }
void PelmoraMainWindow::on_pushBtn_speed_fast_2_clicked() { selectSpeed(SpeedFaster); }
void PelmoraMainWindow::on_pushBtn_speed_fast_3_clicked() { selectSpeed(SpeedFastest); }

void PelmoraMainWindow::on_pushBtn_lastFrame_clicked()
{
    m_playback->step(false);
}

void PelmoraMainWindow::on_pushBtn_nextFrame_clicked()
{
    m_playback->step(true);
}

void PelmoraMainWindow::on_horizontalSlider_progress_sliderPressed()
{
    // Set before scrubbing begins, so that value changes from now on count as the user's. Each
    // beginScrub is matched by the endScrub on release.
    m_sliderDragging = true;
    m_playback->beginScrub();
}

void PelmoraMainWindow::on_horizontalSlider_progress_valueChanged(int value)
{
    // The slider counts in hundredths: 50 becomes position 0.5. Without the flag, setValue calls
    // such as the one in resetTelemetry would seek as well.
    if (m_sliderDragging)
        m_playback->seekToPosition(float(value / 100.0));
}

void PelmoraMainWindow::on_horizontalSlider_progress_sliderReleased()
{
    m_sliderDragging = false;
    m_playback->endScrub();
}

// The slider's own signal already carries a position, so it is neither divided by 100 nor tied to
// a drag.
void PelmoraMainWindow::posChangedSlot(double pos)
{
    m_playback->seekToPosition(float(pos));
}

void PelmoraMainWindow::on_horizontalSlider_volume_sliderPressed()
{
    // Lets the volume's valueChanged slot tell a drag from a value set by the program.
    m_sliderDragging = true;
}

void PelmoraMainWindow::on_horizontalSlider_volume_sliderReleased()
{
    m_sliderDragging = false;
}

// Only a drag changes the volume; the telemetry update following libVLC's
// volume and a click on the groove change the mute button alone. Volume and
// mute belong to the player object, which carries them to the next file.
void PelmoraMainWindow::on_horizontalSlider_volume_valueChanged(int value)
{
    // Dragging the volume also ends a mute, so the new volume is heard. At value 0 the button
    // still shows as checked, although the player's mute flag has just been cleared.
    if (m_sliderDragging) {
        m_playback->setMuted(false);
        m_playback->setVolume(value);
    }
    m_ui->pushBtn_mute->setChecked(m_playback->isMuted() || value == 0);
}

void PelmoraMainWindow::on_pushBtn_mute_clicked()
{
    // A checkable button has already changed its state when clicked is emitted, so isChecked() is
    // the wanted state, not the old one.
    m_playback->setMuted(m_ui->pushBtn_mute->isChecked());
}

void PelmoraMainWindow::on_pushBtn_capture_clicked()
{
    if (m_playback->state() == PlayStateStopped)
        return;
    // A folder setting that is empty or no text at all would put the
    // picture at the root of the file system, or beside the program.
    QString folder = KdDefaultSettings::instance()->snapDir();
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = KdFileManager::instance()->defaultSnapDir();
    m_playback->takeSnapshot(folder, snapshotNames(snapshotName(QDateTime::currentDateTime())));
}

void PelmoraMainWindow::snapshotTakenSlot(const QString &path, bool saved, const QString &error)
{
    // The last case fills both places with a single arg(shown, error) call; with two chained
    // calls, a "%2" inside the file name would be taken for the place of the error text.
    const QString shown = QDir::toNativeSeparators(path);
    if (saved)
        showNotice(tr("截图已保存：%1").arg(shown));
    else if (error.isEmpty())
        showNotice(tr("无法保存截图：%1").arg(shown));
    else
        showNotice(tr("无法保存截图：%1：%2").arg(shown, error));
}

void PelmoraMainWindow::on_pushBtn_zoom_in_clicked()
{
    m_ui->widget_display->on_pushBtn_zoomMin_clicked();
}

void PelmoraMainWindow::on_pushBtn_zoom_out_clicked()
{
    m_ui->widget_display->on_pushBtn_zoomAdd_clicked();
}

// The play widget alone becomes a full-screen window; the main window stays
// as it is behind it.
void PelmoraMainWindow::on_pushBtn_fullscreen_clicked()
{
    KdPlayWidget *display = m_ui->widget_display;
    // Leaving is tested first and does not depend on playback; entering needs a file that is
    // playing or paused. setWindowFlags hides a widget, so each branch has to show it again.
    // Qt::Widget puts the display back inside its parent, and Qt::Dialog makes it a window of its
    // own.
    if (display->isFullScreen()) {
        display->setWindowFlags(Qt::Widget | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                | Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint);
        display->showNormal();
        qCDebug(lcMainWindow) << "exit fullscreen";
    } else if (m_playback->state() != PlayStateStopped) {
        display->setWindowFlags(Qt::Dialog);
        display->showFullScreen();
        qCDebug(lcMainWindow) << "enter fullscreen";
    }
}

void PelmoraMainWindow::keepVideoAspectSlot()
{
    // Changes the stored setting to the opposite of what the display does now; the picture follows
    // through the settings, not from here.
    KdDefaultSettings::instance()->setKeepOriginalSize(!m_ui->widget_display->keepVideoAspect());
}

void PelmoraMainWindow::showCustomMenuSlot(void *data)
{
    if (m_ui->widget_display->isFullScreen() || m_playback->state() == PlayStateStopped)
        return;

    // The pointer must have been a QWidget* when it became void*, since a cast from void* cannot
    // adjust the address. The menu lives on the stack, and its actions and their connections go
    // with it when exec returns.
    QMenu menu(static_cast<QWidget *>(data));
    applyMenuSheet(&menu);

    connect(menu.addAction(tr("播放/暂停")), &QAction::triggered, this, &PelmoraMainWindow::on_pushBtn_play_clicked);
    connect(menu.addAction(tr("停止")), &QAction::triggered, this, &PelmoraMainWindow::on_pushBtn_stop_clicked);
    const QString aspectText = m_ui->widget_display->keepVideoAspect() ? tr("铺满屏幕") : tr("保持画面比例");
    connect(menu.addAction(aspectText), &QAction::triggered, this, &PelmoraMainWindow::keepVideoAspectSlot);
    connect(menu.addAction(tr("拍照")), &QAction::triggered, this, &PelmoraMainWindow::on_pushBtn_capture_clicked);
    // Looks up the current file when the entry is chosen, not when the menu is built, as playback
    // may have moved on meanwhile. saveClip returns at once on null.
    connect(menu.addAction(tr("保存片段…")), &QAction::triggered, this, [this] { saveClip(m_playlist->current()); });
    connect(menu.addAction(tr("全屏")), &QAction::triggered, this, &PelmoraMainWindow::on_pushBtn_fullscreen_clicked);
    menu.addSeparator();
    // Must come before the two event entries, which are enabled according to m_eventFractions.
    refreshEventMarks(shownTrack());
    QAction *next = menu.addAction(tr("下一个重力感应事件"));
    next->setShortcut(Qt::Key_N);
    QAction *previous = menu.addAction(tr("上一个重力感应事件"));
    previous->setShortcut(Qt::SHIFT | Qt::Key_N);
    next->setEnabled(!m_eventFractions.isEmpty());
    previous->setEnabled(!m_eventFractions.isEmpty());
    connect(next, &QAction::triggered, this, &PelmoraMainWindow::seekToNextEvent);
    connect(previous, &QAction::triggered, this, &PelmoraMainWindow::seekToPreviousEvent);
    addChannelActions(&menu);

    menu.exec(QCursor::pos());
}

// Returns true when the key was used, so that keyPressEvent can try its own keys otherwise. The
// code may carry modifiers: Shift+N has a value of its own and does not reach the plain N case.
bool PelmoraMainWindow::handlePlaybackKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
        on_pushBtn_play_clicked();
        return true;
    case Qt::Key_Left:
        on_pushBtn_lastFrame_clicked();
        return true;
    case Qt::Key_Right:
        on_pushBtn_nextFrame_clicked();
        return true;
    case Qt::Key_Up:
        m_ui->widget_display->on_pushBtn_zoomAdd_clicked();
        return true;
    case Qt::Key_Down:
        m_ui->widget_display->on_pushBtn_zoomMin_clicked();
        return true;
    case Qt::Key_I:
        markClip(true);
        return true;
    case Qt::Key_O:
        markClip(false);
        return true;
    case Qt::Key_N:
        seekToEvent(true);
        return true;
    case Qt::SHIFT | Qt::Key_N:
        seekToEvent(false);
        return true;
    default:
        return false;
    }
}

void PelmoraMainWindow::playWidgetKeyEventSlot(int key)
{
    // The result is dropped, so Escape and the Ctrl shortcuts of keyPressEvent have no effect by
    // this way.
    handlePlaybackKey(key);
}

void PelmoraMainWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = playbackKeyCode(event->key(), event->modifiers());
    if (!handlePlaybackKey(key)) {
        // Escape just leaves full screen; the test keeps the toggling slot from entering it.
        // Ctrl+N opens files and Ctrl+Shift+N a folder, also while nothing plays. The base class
        // handler is not called for the keys left over.
        if (key == Qt::Key_Escape) {
            if (m_ui->widget_display->isFullScreen())
                on_pushBtn_fullscreen_clicked();
        } else if (key == (Qt::CTRL | Qt::Key_N)) {
            on_pushBtn_open_dir_clicked();
        } else if (key == (Qt::CTRL | Qt::SHIFT | Qt::Key_N)) {
            openFolderSlot();
        }
    }
    qCDebug(lcMainWindow) << event;
}
