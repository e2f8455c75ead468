#ifndef TRIPCLIP_H
#define TRIPCLIP_H

#include <QDateTime>
#include <QString>

#include "trips/clipname.h"

class VoFileInfoModel;

// What grouping and the trip figures need of one clip: small enough to be
// kept for every clip of a card and read back from the catalogue.
struct TripClip {
    QString path;
    ClipChannel channel = ClipChannel::Unknown;
    // From its folder or name.
    bool eventFolder = false;
    // The G-sensor saw a bump in it.
    bool gEvents = false;
    // UTC times of the first and last valid fix; invalid without one.
    QDateTime firstFix;
    QDateTime lastFix;
    // The camera's own clock at the start (from the name, else the movie
    // header), zone unknown, carried as UTC; invalid without one.
    QDateTime clockStart;
    qint64 durationMs = 0;
    // Route length over the clip's own fixes, metres.
    double distanceM = 0.0;
    float maxSpeedKnot = 0.0f;
    // For the trip's mean speed over the valid samples of all its clips.
    double speedSumKnot = 0.0;
    int speedSamples = 0;
    // WGS-84 of the first and last valid fix, for the legs between clips.
    double firstLat = 0.0;
    double firstLng = 0.0;
    double lastLat = 0.0;
    double lastLng = 0.0;

    bool hasFix() const { return firstFix.isValid() && lastFix.isValid(); }
    bool isEvent() const { return eventFolder || gEvents; }
};

// The summary of a recording whose track has been read; durationMs and the
// clock from the movie header when its name has no time. G events at
// gThresholdG, as the window counts them.
TripClip tripClipOf(const VoFileInfoModel &recording, double gThresholdG);

#endif
