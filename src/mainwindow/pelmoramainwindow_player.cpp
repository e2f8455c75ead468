#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "playback/kdmediaplayer.h"
#include "playlist/playlist.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"

#include <QMessageBox>
#include <QMutexLocker>

// The player object owns libVLC; its signals arrive on this thread, and
// only for the player of the file being played.
void PelmoraMainWindow::createVlcInstance()
{
    m_player = new KdMediaPlayer(m_ui->widget_display, this);
    connect(m_player, &KdMediaPlayer::playing, this, &PelmoraMainWindow::updateVideoinfoSignal);
    connect(m_player, &KdMediaPlayer::timeChanged, this, &PelmoraMainWindow::updateProgressSignal);
    connect(m_player, &KdMediaPlayer::endReached, this, &PelmoraMainWindow::stopPlaySignal);
    connect(m_player, &KdMediaPlayer::error, this, &PelmoraMainWindow::playErrorSlot);
    connect(m_player, &KdMediaPlayer::snapshotTaken, this, &PelmoraMainWindow::snapshotTakenSlot);
}

void PelmoraMainWindow::playFile(VoFileInfoModel *file)
{
    QMutexLocker locker(&m_playMutex);
    m_playlist->setCurrent(file);
    m_maxSpeed = 0.0f;

    // The picture does not wait for the track: the route, the chart and the
    // read-outs join in when it is ready.
    if (file->m_trackReady)
        showCurrentTrack();
    else
        m_playlist->loader()->prioritise(file);

    if (!m_player->open(file->filePath())) {
        // Not under the mutex: the box runs an event loop.
        locker.unlock();
        QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("打开文件失败"), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    }

    m_ui->pushBtn_play->setChecked(true);
    setPlayControlsEnabled(true);
    m_playState = PlayStatePlaying;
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
}

void PelmoraMainWindow::showNotice(const QString &text)
{
    m_ui->widget_display->showNotice(text);
}
