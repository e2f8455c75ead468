/*
 * Boils a recording down to one TripClip: the file name gives channel, event folder and clock, the
 * movie header the duration and a clock where the name has none, and one pass over the samples the
 * fixes and speeds.
 */
#include "trips/tripclip.h"

#include "track/gsensorevents.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"
#include "trips/movieheader.h"

TripClip tripClipOf(const VoFileInfoModel &recording, double gThresholdG)
{
    TripClip clip;
    clip.path = recording.filePath();
    const ClipName name = recogniseClipName(clip.path);
    clip.channel = name.channel;
    clip.eventFolder = name.event;
    clip.clockStart = name.clockTime;
    MovieHeader header;
    if (readMovieHeader(clip.path, &header)) {
        clip.durationMs = header.durationMs;
        if (!clip.clockStart.isValid())
            clip.clockStart = header.created;
    }
    const QVector<VoGPSModel> &samples = recording.samples();
    clip.gEvents = !gsensorEventSamples(samples, gThresholdG).isEmpty();
    clip.distanceM = recording.distance();
    for (const VoGPSModel &s : samples) {
        // Samples without status 'A' or a valid time are passed over; if none remains, hasFix() is
        // false.
        if (s.m_status != 'A')
            continue;
        const QDateTime time = s.utcTime();
        if (!time.isValid())
            continue;
        // Set once while lastFix moves on, so a single valid sample is both first and last.
        if (!clip.firstFix.isValid()) {
            clip.firstFix = time;
            clip.firstLat = s.wgsLat();
            clip.firstLng = s.wgsLng();
        }
        clip.lastFix = time;
        clip.lastLat = s.wgsLat();
        clip.lastLng = s.wgsLng();
        clip.maxSpeedKnot = qMax(clip.maxSpeedKnot, s.m_speedKnot);
        clip.speedSumKnot += s.m_speedKnot;
        ++clip.speedSamples;
    }
    return clip;
}
