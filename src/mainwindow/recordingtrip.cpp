/*
 * Gathers the clips that play together with a file, as lists in play order where one index means
 * the same clip. recordingTripOf falls back to the file alone, watchedTripOf to an empty trip.
 */
#include "mainwindow/recordingtrip.h"

#include "track/vofileinfomodel.h"
#include "trips/tripbook.h"

double RecordingTrip::offsetOf(int i) const
{
    double offset = 0.0;
    // Lengths of 60, 60 and 30 give 120 for clip 2; an i past the end gives the total.
    for (int j = 0; j < i && j < seconds.size(); ++j)
        offset += seconds.at(j);
    return offset;
}

RecordingTrip recordingTripOf(const TripBook &trips, const VoFileInfoModel &file, double gThresholdG)
{
    RecordingTrip trip;
    const int t = trips.tripOf(file.identityPath());
    if (t >= 0) {
        for (int member : trips.grouping().trips.at(t).playOrder()) {
            const TripClip &clip = trips.clip(member);
            if (clip.path == file.filePath())
                trip.index = trip.recordings.size();
            trip.recordings << clip.path;
            trip.seconds << clip.durationMs / 1000.0;
        }
        // The trip was found by identityPath, but the file's own path must be among its clips.
        if (trip.recordings.contains(file.filePath()))
            return trip;
    }
    trip = RecordingTrip();
    trip.recordings << file.filePath();
    trip.seconds << tripClipOf(file, gThresholdG).durationMs / 1000.0;
    return trip;
}

RecordingTrip watchedTripOf(const TripBook &trips, const VoFileInfoModel &file)
{
    RecordingTrip trip;
    const QStringList order = trips.watchedOrder();
    trip.index = order.indexOf(file.identityPath());
    // A fresh trip has index 0, so callers must test recordings for emptiness.
    if (trip.index < 0)
        return RecordingTrip();
    for (const QString &path : order) {
        // An unknown clip still gets its entries, which keeps the lists aligned.
        const TripClip *clip = trips.clipOf(path);
        trip.recordings << path;
        trip.seconds << (clip ? clip->durationMs / 1000.0 : 0.0);
        trip.startsUtc << (clip ? clip->firstFix : QDateTime());
    }
    return trip;
}
