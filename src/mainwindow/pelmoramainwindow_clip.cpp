// Clips of the drive: the in and out marks, and "Save clip…".

#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "clip/cliptimeline.h"
#include "clipui/vosaveclipdialog.h"
#include "mainwindow/telemetrytext.h"
#include "playlist/playlist.h"
#include "settings/kddefaultsettings.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

// Marks are kept in seconds of the whole trip, not of the file, so a clip may start in one
// recording and end in another.
void PelmoraMainWindow::markClip(bool in)
{
    VoFileInfoModel *file = m_playlist->current();
    if (!file || m_playback->state() == PlayStateStopped)
        return;
    const RecordingTrip trip = recordingTripOf(*m_trips, *file, m_eventThreshold);
    // Marks set in another trip count from another zero, so both are dropped before the new one is
    // stored. With an offset of 60 s and the player at 5000 ms, the mark becomes 65.
    if (trip.recordings != m_clipMarksTrip.recordings) {
        m_clipMarksTrip = trip;
        m_clipIn = m_clipOut = -1.0;
    }
    (in ? m_clipIn : m_clipOut) = trip.offsetOf(trip.index) + m_playback->time() / 1000.0;
    showClipMarks();
}

void PelmoraMainWindow::showClipMarks()
{
    const VoFileInfoModel *file = m_playlist->current();
    const int i = file ? m_clipMarksTrip.recordings.indexOf(file->filePath()) : -1;
    double in = -1.0;
    double out = -1.0;
    // The index is tested first, since at(-1) is out of range, and the length must be above zero
    // because the fraction divides by it.
    if (i >= 0 && m_clipMarksTrip.seconds.at(i) > 0.0) {
        // A mark in another recording of the trip is not on this one's slider.
        const double offset = m_clipMarksTrip.offsetOf(i);
        const auto fraction = [&](double t) {
            // For an offset of 60 s and a length of 120 s, a mark at 90 gives 0.25, while one at
            // 30 gives -0.25 and is returned as -1, which means not shown.
            const double f = (t - offset) / m_clipMarksTrip.seconds.at(i);
            return t >= 0.0 && f >= 0.0 && f <= 1.0 ? f : -1.0;
        };
        in = fraction(m_clipIn);
        out = fraction(m_clipOut);
    }
    m_ui->horizontalSlider_progress->setClipMarks(in, out);
}

void PelmoraMainWindow::saveClip(VoFileInfoModel *file)
{
    // The wait comes before the trip is read and returns false if the file left the list
    // meanwhile.
    if (!file || !waitForTracks({file}))
        return;
    const RecordingTrip trip = recordingTripOf(*m_trips, *file, m_eventThreshold);
    if (trip.recordings.isEmpty())
        return;
    ClipDialogSetup setup;
    setup.recordings = trip.recordings;
    setup.tripLength = trip.length();
    const double offset = trip.offsetOf(trip.index);
    const bool playing = file == m_playlist->current() && m_playback->state() != PlayStateStopped;
    // The marks are used if they belong to this same trip and enclose some time; an end above a
    // start of 0 or more also proves that the end was set.
    if (trip.recordings == m_clipMarksTrip.recordings && m_clipIn >= 0.0 && m_clipOut > m_clipIn) {
        setup.start = m_clipIn;
        setup.end = m_clipOut;
    } else if (playing) {
        // Brings m_eventFractions up to date for the track shown before they are turned into trip
        // time: 0.5 of a 120 s recording at offset 60 becomes 120.
        refreshEventMarks(shownTrack());
        QList<double> events;
        for (double fraction : qAsConst(m_eventFractions))
            events << offset + fraction * trip.seconds.at(trip.index);
        const ClipRange range = defaultClipRange(offset + m_playback->time() / 1000.0, trip.length(), events);
        setup.start = range.start;
        setup.end = range.end;
    } else {
        // A recording that is not playing has no current time: its first half minute.
        setup.start = offset;
        // The end stops at the trip's end: offset 100 in a trip of 120 s gives 120, not 130.
        setup.end = std::min(offset + 30.0, trip.length());
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // mkpath also succeeds when the folder is already there, so the home folder is used just when
    // no movies folder is known or it cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    // The name loses just its last suffix, which returns in lower case: "a.b.MP4" becomes
    // "a.b_clip.mp4".
    const QFileInfo recording(file->filePath());
    setup.clipPath
        = QDir(folder).filePath(recording.completeBaseName() + QStringLiteral("_clip.") + recording.suffix().toLower());
    const int unit = KdDefaultSettings::instance()->speedUnit();
    // The unit is copied because this function returns while the dialog is still open; the dialog
    // keeps the unit it was opened with.
    setup.speedText = [unit](const VoGPSModel &s) {
        const SpeedReadout readout = speedReadout(unit, 0.0f, s.m_speedKnot, s.speedKmh());
        return QStringLiteral("%1 %2").arg(readout.needle).arg(readout.unit);
    };
    auto *dialog = new VoSaveClipDialog(setup, this);
    dialog->show();
    dialog->activateWindow();
}
