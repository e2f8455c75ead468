#ifndef TRIPGROUPING_H
#define TRIPGROUPING_H

#include <QDateTime>
#include <QVector>

#include "trips/tripclip.h"

struct TripRules {
    // The longest gap between one clip's end and the next one's start, in
    // seconds, for both to be one drive; legs between clips count in the
    // distance only within it too.
    int maxGapSeconds = 60;
};

struct TripMember {
    // Index into the clips that were grouped.
    int clip = -1;
    // Most of its time lies inside another clip of the trip (an event copy
    // of a normal clip): listed and marked, never counted or played on to.
    bool copy = false;
};

struct Trip {
    ClipChannel channel = ClipChannel::Unknown;
    // By start time, copies among them.
    QVector<TripMember> members;
    // In GPS (UTC) time; invalid for a clip that has no time at all.
    QDateTime startUtc;
    QDateTime endUtc;
    qint64 durationMs = 0;
    double distanceM = 0.0;
    float maxSpeedKnot = 0.0f;
    // Mean over the valid samples of its clips.
    float averageSpeedKnot = 0.0f;
    // A clip of it is an event clip (folder, name or G-sensor bump).
    bool hasEvent = false;

    // The clips played one after the other: the members that are not copies.
    QVector<int> playOrder() const;
};

struct TripGrouping {
    QVector<Trip> trips;
    // The cameras' clock minus GPS time in whole hours, as most clips with
    // both tell; 0 when they agree or nothing tells.
    int clockOffsetHours = 0;
};

// Clips of one channel whose times follow each other within the rules' gap
// form a trip; clips without any time are trips of their own. Times come
// from the fixes, else from the camera's clock corrected by the clock
// offset. Trips are ordered by start (then channel), the ones without a
// time last in the order of the clips given; the same clips always give the
// same trips.
TripGrouping groupTrips(const QVector<TripClip> &clips, const TripRules &rules);

#endif
