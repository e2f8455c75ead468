#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mappages/mapbridge.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlist.h"
#include "track/trackstatus.h"
#include "track/vofileinfomodel.h"

#include <QTimer>

#include <memory>

int PelmoraMainWindow::shownMapType() const
{
    return MapBridge::shownMapType();
}

void PelmoraMainWindow::loadMapPage()
{
    m_map->loadPage();
}

// The web engine holds this thread for a good part of a second as it
// starts, and its view again as it first draws: a recording opened at start
// plays its first five seconds smoothly before that (half a second more, so
// that the stall never begins within them), which no start of the engine
// ahead of the first picture could promise, as the view's first drawing
// follows the page's loading. A recording that shows no picture leaves the
// map waiting three seconds at most. The view stays hidden until then, as
// showing it starts the engine; its place is kept.
void PelmoraMainWindow::loadMapPageAfterFirstPicture()
{
    constexpr int kMapStartAfterPicture = 5500;
    QSizePolicy policy = m_ui->webview->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_ui->webview->setSizePolicy(policy);
    m_ui->webview->hide();
    auto *waiting = new QObject(this);
    auto start = [this, waiting] {
        if (!m_map->isStarted())
            loadMapPage();
        waiting->deleteLater();
    };
    auto scheduled = std::make_shared<bool>(false);
    connect(m_ui->widget_display, &KdPlayWidget::pictureShown, waiting, [scheduled, waiting, start] {
        if (*scheduled)
            return;
        *scheduled = true;
        // A coarse timer of this length may fire a quarter of a second early.
        QTimer::singleShot(kMapStartAfterPicture, Qt::PreciseTimer, waiting, start);
    });
    QTimer::singleShot(0, waiting, [this, start] {
        if (m_playback->state() == PlayStateStopped)
            start();
    });
    QTimer::singleShot(3000, waiting, [scheduled, start] {
        if (!*scheduled)
            start();
    });
}

void PelmoraMainWindow::showCurrentTrack()
{
    showTrackOnMap();
    m_ui->widget_draw_gsensor->setModel(shownTrack());
    refreshEventMarks(shownTrack());
}

void PelmoraMainWindow::showTrackStatus()
{
    // A file that could not be played is still the one the user asked for.
    const VoFileInfoModel *current = shownTrack();
    if (!current && m_playlist->last() && m_playlist->isUnplayable(m_playlist->last()))
        current = m_playlist->last();
    const TrackStatus status = current && current->m_trackReady ? current->trackStatus() : TrackStatus::Read;
    m_ui->label_trackStatus->setText(trackStatusText(status));
    m_ui->label_trackStatus->setVisible(status != TrackStatus::Read);
}

void PelmoraMainWindow::showRouteOfUnplayable()
{
    const VoFileInfoModel *file = m_playlist->last();
    if (m_playback->state() == PlayStateStopped && !m_playlist->current() && file && m_playlist->isUnplayable(file)
        && file->m_trackReady)
        m_map->showRoute(file->samples());
}

// The bridge has sent the route and the marker to the new page; the
// read-outs take the new page's coordinates while a file plays or is paused.
void PelmoraMainWindow::mapLoadFinishedSlot(bool isok)
{
    Q_UNUSED(isok)
    if (m_playlist->current() && m_playback->state() != PlayStateStopped)
        updateProgress();
}
