#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mappages/mapbridge.h"
#include "playback/playbackcontroller.h"
#include "playback/votripbar.h"

#include "filelist/kdplaylistmodel.h"
#include "mainwindow/telemetrytext.h"
#include "playlist/playlist.h"
#include "settings/kddefaultsettings.h"
#include "settings/kdfilemanager.h"
#include "settings/settingcodes.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"
#include "trips/tripbook.h"
#include "trips/tripcatalogue.h"
#include "trips/tripclock.h"

#include <QDir>
#include <QMenu>

namespace {

TripRules tripRules()
{
    TripRules rules;
    rules.maxGapSeconds = KdDefaultSettings::instance()->tripGapSeconds();
    return rules;
}

} // namespace

// The trips follow the list: a recording the catalogue knows unchanged is
// placed at once, the others when their track has been read.
void PelmoraMainWindow::setUpTrips()
{
    m_tripCatalogue.reset(new TripCatalogue(KdFileManager::instance()->cacheDir() + QStringLiteral("/trips.sqlite")));
    m_trips = new TripBook(m_tripCatalogue.data(), this);
    m_trips->setRules(tripRules());
    m_trips->setGThreshold(m_eventThreshold);
    m_playlist->loader()->setBuildStep([trips = m_trips](const VoFileInfoModel &file) { trips->prepare(file); });
    connect(m_playlist, &Playlist::entryAdded, this, [this](int row) { m_trips->add(m_playlist->at(row)->identityPath()); });
    connect(m_playlist, &Playlist::entryAboutToBeRemoved, this,
            [this](int row) { m_trips->remove(m_playlist->at(row)->identityPath()); });
    connect(m_playlist, &Playlist::trackLoaded, this, [this](VoFileInfoModel *file) {
        m_trips->trackRead(*file);
        // A route the trip on the map was waiting for.
        if (m_mapTrip.contains(channelsOf(file).first())) {
            m_mapTrip.clear();
            showTrackOnMap();
        }
    });
    connect(m_trips, &TripBook::tripsChanged, this, &PelmoraMainWindow::tripsChangedSlot);
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    connect(settings, &KdDefaultSettings::tripGapSecondsChanged, this, [this] { m_trips->setRules(tripRules()); });
    connect(settings, &KdDefaultSettings::gsensorEventThresholdChanged, m_trips, &TripBook::setGThreshold);

    // The list's trip rows: distances in the unit in force, times in the
    // zone in force, texts in the language in force.
    KdPlaylistModel *rows = m_ui->treeView_filelist->playlistModel();
    rows->setTrips(m_trips);
    const auto distanceText = [](int unit) {
        return [unit](double metres) { return tripTexts(0.0f, metres, unit).distance; };
    };
    rows->setDistanceText(distanceText(settings->speedUnit()));
    rows->setTimeZone(settings->tripTimeZone());
    connect(settings, &KdDefaultSettings::speedUnitChanged, rows,
            [rows, distanceText](int unit) { rows->setDistanceText(distanceText(unit)); });
    connect(settings, &KdDefaultSettings::tripTimeZoneChanged, rows, &KdPlaylistModel::setTimeZone);
    connect(settings, &KdDefaultSettings::tripTimeZoneChanged, this, &PelmoraMainWindow::showTripBar);
    connect(settings, &KdDefaultSettings::languageChanged, rows, &KdPlaylistModel::textsChanged);

    connect(m_ui->widget_trip_bar, &VoTripBar::seekRequested, this, &PelmoraMainWindow::seekInTrip);
    // A clip opened from the trip bar starts where it was pressed.
    connect(m_playback, &PlaybackController::updateVideoinfoSignal, this, [this] {
        if (m_tripSeekMs >= 0)
            m_playback->seek(m_tripSeekMs);
        m_tripSeekMs = -1;
    });
    connect(m_playback, &PlaybackController::stateChanged, this, [this](int state) {
        if (state == PlayStateStopped)
            m_tripSeekMs = -1;
    });
}

// Built when the trips, the file or the zone change; each progress update
// only moves the bar's mark (showTripPosition).
void PelmoraMainWindow::showTripBar()
{
    VoTripBar *bar = m_ui->widget_trip_bar;
    const VoFileInfoModel *current = m_playlist->current();
    const RecordingTrip trip = current ? watchedTripOf(*m_trips, *current) : RecordingTrip();
    if (trip.recordings.size() < 2) {
        m_tripBarClip = -1;
        bar->hide();
        return;
    }
    bar->setClips(trip.seconds);
    QList<QDateTime> starts;
    for (const QDateTime &utc : trip.startsUtc)
        starts << (utc.isValid() ? tripLocalTime(utc, KdDefaultSettings::instance()->tripTimeZone()) : QDateTime());
    bar->setClipStarts(starts);
    m_tripBarClip = trip.index;
    showTripPosition();
    bar->show();
}

void PelmoraMainWindow::showTripPosition()
{
    if (m_tripBarClip >= 0)
        m_ui->widget_trip_bar->setPosition({m_tripBarClip, m_playback->time() / 1000.0});
}

// The same trip plays on: its route, figures and top speed stay.
void PelmoraMainWindow::seekInTrip(int clip, double seconds)
{
    const VoFileInfoModel *current = m_playlist->current();
    const RecordingTrip trip = current ? watchedTripOf(*m_trips, *current) : RecordingTrip();
    if (clip < 0 || clip >= trip.recordings.size())
        return;
    const qint64 ms = qint64(seconds * 1000.0);
    if (clip == trip.index) {
        // A clip still opening starts where the pointer is now.
        if (m_tripSeekMs >= 0)
            m_tripSeekMs = ms;
        else
            m_playback->seek(ms);
        return;
    }
    VoFileInfoModel *file = m_playlist->find(trip.recordings.at(clip));
    if (!file)
        return;
    m_tripSeekMs = ms;
    playFile(file);
    // A clip prepared ahead is playing already when it is taken over.
    if (m_tripSeekMs >= 0 && m_playback->length() > 0) {
        m_playback->seek(m_tripSeekMs);
        m_tripSeekMs = -1;
    }
}

// From its first clip, unless that is playing already.
void PelmoraMainWindow::playTrip(const QList<VoFileInfoModel *> &clips)
{
    const int trip = clips.isEmpty() ? -1 : m_trips->tripOf(clips.first()->identityPath());
    VoFileInfoModel *first = m_playlist->find(m_trips->playOrder(trip).value(0));
    if (!first || first == m_playlist->current())
        return;
    stopPlay();
    playFile(first);
}

// The trip of the file now playing is the one watched; a new trip starts
// its figures afresh.
void PelmoraMainWindow::watchTripOf(const VoFileInfoModel *file)
{
    const QStringList before = m_trips->watchedOrder();
    m_trips->watch(file->identityPath());
    if (!before.contains(file->identityPath()))
        m_maxSpeed = 0.0f;
}

VoFileInfoModel *PelmoraMainWindow::nextInTrip() const
{
    const VoFileInfoModel *current = m_playlist->current();
    return current ? m_playlist->find(m_trips->nextInTrip(current->identityPath())) : nullptr;
}

// The trip's next clip is prepared before the current one ends, so that
// the picture runs on into it.
void PelmoraMainWindow::setUpNextInTrip()
{
    const VoFileInfoModel *next = nextInTrip();
    if (!next) {
        m_playback->setUpNext(QString());
        return;
    }
    // What playFile will open: the next moment's main channel and the others.
    const ChannelMoment moment = listedMomentOf(next);
    m_playback->setUpNext(moment.paths.first(), moment.paths.mid(1));
}

void PelmoraMainWindow::tripsChangedSlot()
{
    const int offset = m_trips->grouping().clockOffsetHours;
    if (offset != 0 && offset != m_shownClockOffset)
        showNotice(clockOffsetText(offset));
    m_shownClockOffset = offset;
    if (m_playlist->current())
        setUpNextInTrip();
    showTripBar();
    // A clip that joined the trip on the map.
    if (m_playlist->current() && m_mapTrip != m_trips->watchedOrder()) {
        m_mapTrip.clear();
        showTrackOnMap();
    }
}

// The whole trip while the current file is one of several clips of it:
// each clip's route in order, the map told which one plays. Otherwise the
// file's own route.
void PelmoraMainWindow::showTrackOnMap()
{
    const VoFileInfoModel *current = m_playlist->current();
    const VoFileInfoModel *track = shownTrack();
    if (!track || !track->m_trackReady)
        return;
    const QStringList trip = m_trips->watchedOrder();
    const int at = trip.indexOf(current->identityPath());
    if (trip.size() < 2 || at < 0) {
        m_mapTrip.clear();
        m_map->showRoute(track->samples());
        return;
    }
    // A clip not read yet has no route so far.
    QList<QVector<VoGPSModel>> clips;
    for (const QString &path : trip) {
        VoFileInfoModel *clip = m_playlist->find(path);
        const VoFileInfoModel *clipTrack = clip ? trackFileOf(clip) : nullptr;
        clips << (clipTrack && clipTrack->m_trackReady ? clipTrack->samples() : QVector<VoGPSModel>());
    }
    m_map->showTrip(clips, at);
    m_mapTrip = trip;
}

void PelmoraMainWindow::clearMapRoute()
{
    m_mapTrip.clear();
    m_map->clearRoute();
}

// The figures of the whole trip while the current file is part of one.
TripTexts PelmoraMainWindow::currentTripTexts(int speedUnit, const VoFileInfoModel &track) const
{
    const int trip = m_trips->tripOf(m_playlist->current()->identityPath());
    if (trip < 0)
        return tripTexts(track, speedUnit);
    const Trip &figures = m_trips->grouping().trips.at(trip);
    return tripTexts(figures.averageSpeedKnot, figures.distanceM, speedUnit);
}

void PelmoraMainWindow::addExportTripAction(QMenu *menu, VoFileInfoModel *file)
{
    const int trip = m_trips->tripOf(file->identityPath());
    const QStringList order = m_trips->playOrder(trip);
    if (order.size() < 2)
        return;
    const QDateTime start
        = tripLocalTime(m_trips->grouping().trips.at(trip).startUtc, KdDefaultSettings::instance()->tripTimeZone());
    connect(menu->addAction(tr("导出行程…")), &QAction::triggered, this, [this, order, start] {
        QList<VoFileInfoModel *> clips;
        for (const QString &path : order) {
            if (VoFileInfoModel *clip = m_playlist->find(path))
                clips << clip;
        }
        exportTracks(clips, start.toString(QStringLiteral("yyyyMMdd_HHmmss")),
                     start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
}
