#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mappages/mapbridge.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"

#include <QTimer>

int PelmoraMainWindow::shownMapType() const
{
    return MapBridge::shownMapType();
}

void PelmoraMainWindow::loadMapPage()
{
    m_map->loadPage();
}

// The web engine holds this thread for a good part of a second as it
// starts: a recording opened at start shows its first picture before that.
// A recording that shows none leaves the map waiting three seconds at most.
// The view stays hidden until then, as showing it starts the engine; its
// place is kept.
void PelmoraMainWindow::loadMapPageAfterFirstPicture()
{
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
    connect(m_ui->widget_display, &KdPlayWidget::pictureShown, waiting, start);
    QTimer::singleShot(0, waiting, [this, start] {
        if (m_playback->state() == PlayStateStopped)
            start();
    });
    QTimer::singleShot(3000, waiting, start);
}

void PelmoraMainWindow::showCurrentTrack()
{
    showTrackOnMap();
    m_ui->widget_draw_gsensor->setModel(m_playlist->current());
    refreshEventMarks();
}

// The bridge has sent the route and the marker to the new page; the
// read-outs take the new page's coordinates while a file plays or is paused.
void PelmoraMainWindow::mapLoadFinishedSlot(bool isok)
{
    Q_UNUSED(isok)
    if (m_playlist->current() && m_playback->state() != PlayStateStopped)
        updateProgress();
}
