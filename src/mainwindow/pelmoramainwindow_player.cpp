#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "playback/kdmediaplayer.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlist.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"

#include <QMessageBox>

// The controller owns the engine; its signals arrive on this thread, and
// only for the player of the file being played. The controls follow its
// state and rate.
void PelmoraMainWindow::createVlcInstance()
{
    m_playback = new PlaybackController(m_ui->widget_display, this);
    connect(m_playback, &PlaybackController::stopPlaySignal, this, &PelmoraMainWindow::autoPlayNext);
    connect(m_playback, &PlaybackController::updateVideoinfoSignal, this, &PelmoraMainWindow::updateVideoInfo);
    connect(m_playback, &PlaybackController::updateProgressSignal, this, &PelmoraMainWindow::updateProgress);
    connect(m_playback, &PlaybackController::playError, this, &PelmoraMainWindow::playErrorSlot);
    connect(m_playback, &PlaybackController::snapshotTaken, this, &PelmoraMainWindow::snapshotTakenSlot);
    connect(m_playback, &PlaybackController::stateChanged, this, [this](int state) {
        m_ui->pushBtn_play->setChecked(state == PlayStatePlaying);
    });
}

void PelmoraMainWindow::playFile(VoFileInfoModel *chosen)
{
    VoFileInfoModel *file = enterMomentOf(chosen);
    m_playlist->setCurrent(file);
    watchTripOf(file);

    // The picture does not wait for the track: the route, the chart and the
    // read-outs join in when it is ready.
    VoFileInfoModel *track = trackFileOf(file);
    if (track->m_trackReady)
        showCurrentTrack();
    else
        m_playlist->loader()->prioritise(track);

    if (!m_playback->open(file->filePath(), m_moment.paths.mid(1))) {
        QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("打开文件失败"), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    }

    setUpNextInTrip();
    showTripBar();
    setPlayControlsEnabled(true);
    m_ui->widget_display->setChannelCount(m_playback->channelCount());
    if (chosen != file)
        m_ui->widget_display->showLarge(m_moment.paths.indexOf(chosen->filePath()));
    m_ui->widget_display->startVideo();
}

// An unplayable entry must not stall the playlist: it is named in the
// window, its row is marked, and the next entry plays.
void PelmoraMainWindow::playErrorSlot()
{
    VoFileInfoModel *file = m_playlist->current();
    if (!file)
        return;
    m_playlist->setUnplayable(file);
    showNotice(tr("无法播放：%1").arg(file->fileName()));
    autoPlayNext();
    showRouteOfUnplayable();
}

void PelmoraMainWindow::showNotice(const QString &text)
{
    m_ui->widget_display->showNotice(text);
}

int PelmoraMainWindow::playState() const
{
    return m_playback->state();
}

float PelmoraMainWindow::playRate() const
{
    return m_playback->rate();
}

KdMediaPlayer *PelmoraMainWindow::player() const
{
    return m_playback->player();
}
