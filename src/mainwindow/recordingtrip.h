#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

class TripBook;
class VoFileInfoModel;

// The recordings played one after the other with a file, as the trip book
// has grouped them, with their lengths: what a clip across their boundaries
// is cut from. The file alone when it is in no trip yet or is a copy.
struct RecordingTrip {
    QStringList recordings;
    QList<double> seconds;
    // When each began (UTC, its first fix); invalid where unknown.
    QList<QDateTime> startsUtc;
    // The file's place among them.
    int index = 0;

    // Trip time of the start of recording i, and of the trip's end.
    double offsetOf(int i) const;
    double length() const { return offsetOf(seconds.size()); }
};

RecordingTrip recordingTripOf(const TripBook &trips, const VoFileInfoModel &file, double gThresholdG);

// The trip being watched, as it plays on (TripBook::watchedOrder), with
// file's place in it; empty when file is not in it.
RecordingTrip watchedTripOf(const TripBook &trips, const VoFileInfoModel &file);
