/*
 * Keeps the main window's read-outs in step with playback. updateProgress takes the player's
 * position as a fraction of the file and turns it into a slider value and a sample index; that
 * sample feeds the G-sensor, position, speed and map displays. It goes only as far as the data
 * allows, so later read-outs keep their last values. The G-sensor events are cached as fractions
 * of the file, which both the slider's marks and seekToEvent use.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/mainwindowlog.h"
#include "mainwindow/telemetrytext.h"
#include "playback/playbackcontroller.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "track/gsensorevents.h"
#include "mappages/mapbridge.h"
#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

#include <QWebEnginePage>

void PelmoraMainWindow::showPlayTime()
{
    // The player counts in milliseconds, the label in whole seconds.
    const int t = int(m_playback->time() / 1000);
    const int len = int(m_playback->length() / 1000);
    m_ui->label_play_time->setText(QStringLiteral("%1/%2").arg(formatPlayTime(t), formatPlayTime(len)));
}

void PelmoraMainWindow::updateProgress()
{
    if (!m_playback->hasFile() || !m_playlist->current())
        return;
    const float pos = m_playback->position();
    // During a drag the handle belongs to the user; moving it here would pull it out from under
    // the pointer.
    if (!m_sliderDragging) {
        m_ui->horizontalSlider_progress->setValue(progressValue(pos));
        // Not a drag: it only brings the mute button in line. A player
        // without its sound output yet has no volume to show.
        const int volume = m_playback->volume();
        if (volume >= 0 && float(m_ui->horizontalSlider_volume->value()) != float(volume))
            m_ui->horizontalSlider_volume->setValue(volume);
    }
    // These two need no samples, so they come before the test for a finished track.
    showPlayTime();
    showTripPosition();
    // The track is still being built: the read-outs start when it is ready.
    const VoFileInfoModel *track = shownTrack();
    if (!track->m_trackReady)
        return;
    // Cheap on each update: it returns at once while the track stays the same.
    refreshEventMarks(track);
    showClipMarks();

    const QVector<VoGPSModel> &samples = track->samples();
    const int i = sampleIndexAt(samples.size(), pos);
    // No sample at this position, as at the very end: the last values stay on show.
    if (i < 0)
        return;
    const VoGPSModel *s = &samples.at(i);
    m_ui->widget_draw_gsensor->setCurrentIndex(i);
    m_ui->pushBtn_gsensor_x->setText(gsensorText('X', s->m_gx));
    m_ui->pushBtn_gsensor_y->setText(gsensorText('Y', s->m_gy));
    m_ui->pushBtn_gsensor_z->setText(gsensorText('Z', s->m_gz));
    // Only a sample with status 'A' goes further. The G-sensor values above are shown either way,
    // while position, speed and map mark stay at the last such sample.
    if (s->m_status != 'A')
        return;

    KdDefaultSettings *settings = KdDefaultSettings::instance();
    // The labels follow the type of map shown: bdPosition for Baidu, WGS coordinates for the
    // others.
    if (shownMapType() == BaiduMap) {
        const VoGPSModel::Position bd = s->bdPosition();
        m_ui->label_lng->setText(QString::number(bd.lng, 'f', 4));
        m_ui->label_lat->setText(QString::number(bd.lat, 'f', 4));
    } else {
        qCDebug(lcMainWindow, "----------(N%f, E%f)", s->wgsLat(), s->wgsLng());
        m_ui->label_lng->setText(QString::number(s->wgsLng(), 'f', 4));
        m_ui->label_lat->setText(QString::number(s->wgsLat(), 'f', 4));
    }

    // Kept in knots whatever the unit, so a change of unit needs no new maximum. Raised before the
    // read-out is made: with 50 so far and a sample of 60, the label already shows 60.
    if (s->m_speedKnot > m_maxSpeed)
        m_maxSpeed = s->m_speedKnot;
    const int unit = settings->speedUnit();
    const SpeedReadout speed = speedReadout(unit, m_maxSpeed, s->m_speedKnot, s->speedKmh());
    const TripTexts trip = currentTripTexts(unit, *track);
    m_ui->label_average_speed->setText(trip.average);
    m_ui->label_driving_distance->setText(trip.distance);
    m_ui->label_max_speed->setText(QStringLiteral("%1 %2").arg(speed.maximum).arg(speed.unit));
    m_ui->label_draw_speed->setAngle(float(speed.needle));
    m_ui->label_campass->setAngle(s->m_heading);

    m_map->showSample(i);
}

void PelmoraMainWindow::refreshEventMarks(const VoFileInfoModel *track)
{
    // The track alone decides whether the marks are still good: after a change of
    // m_eventThreshold, m_eventsFile must be null for them to be found anew.
    if (track && track == m_eventsFile)
        return;
    // A track still being built has no samples yet: found once it is ready.
    m_eventsFile = track && track->m_trackReady ? track : nullptr;
    // Emptied first and handed to the slider in either case, so a track without samples also wipes
    // the previous file's marks.
    m_eventFractions.clear();
    if (m_eventsFile) {
        const QVector<VoGPSModel> &samples = m_eventsFile->samples();
        for (int sample : gsensorEventSamples(samples, m_eventThreshold))
            m_eventFractions << eventFraction(sample, samples.size());
    }
    m_ui->horizontalSlider_progress->setMarks(m_eventFractions);
}

void PelmoraMainWindow::seekToEvent(bool forward)
{
    if (!m_playlist->current() || m_playback->state() == PlayStateStopped || !m_playback->hasFile())
        return;
    // The events may not have been looked for yet if no progress update has come since the track
    // was ready.
    refreshEventMarks(shownTrack());
    const qint64 length = m_playback->length();
    QList<qint64> times;
    // A fraction of 0.25 in a file of 60000 ms becomes 15000 ms.
    for (double fraction : qAsConst(m_eventFractions))
        times << qint64(fraction * double(length));
    const qint64 target = eventSeekTime(times, m_playback->time(), forward);
    // Zero is a valid target, the start of the file; a negative one means there is nowhere to
    // jump.
    if (target >= 0)
        m_playback->seek(target);
}

void PelmoraMainWindow::updateVideoInfo()
{
    qCDebug(lcMainWindow) << "PelmoraMainWindow::updateVideoInfo" << __LINE__;
    showPlayTime();
}

void PelmoraMainWindow::on_pushBtn_gsensor_x_clicked()
{
    // A checked button hides its axis; the Y and Z buttons work the same way.
    m_ui->widget_draw_gsensor->setShowX(!m_ui->pushBtn_gsensor_x->isChecked());
}

void PelmoraMainWindow::on_pushBtn_gsensor_y_clicked()
{
    m_ui->widget_draw_gsensor->setShowY(!m_ui->pushBtn_gsensor_y->isChecked());
}

void PelmoraMainWindow::on_pushBtn_gsensor_z_clicked()
{
    m_ui->widget_draw_gsensor->setShowZ(!m_ui->pushBtn_gsensor_z->isChecked());
}
