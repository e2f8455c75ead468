#ifndef CLIPTIMELINE_H
#define CLIPTIMELINE_H

#include <QList>
#include <QString>

// The part of one recording that a range of a trip covers. Times are
// seconds: offset in trip time, from and to in the recording's own time.
struct ClipPiece {
    int recording = 0;
    double offset = 0.0;
    double from = 0.0;
    double to = 0.0;
};

// The recordings of a trip follow each other without gaps: recording i
// starts where i - 1 ends. The pieces of [start, end) in trip order, empty
// when the range lies outside the trip or is empty. A recording the range
// only touches at its end is no piece.
QList<ClipPiece> clipPieces(const QList<double> &durations, double start, double end);

// The samples of a recording, taken as evenly spread over its length as the
// telemetry shows them, that lie in [from, to): first and one past the last.
struct SampleSpan {
    int first = 0;
    int end = 0;
};
SampleSpan samplesInRange(int sampleCount, double duration, double from, double to);

// The range a clip starts from: 15 s before to 15 s after the current G
// event (one whose lead-in the player is in, or that it passed less than
// 15 s ago), or else the current time; both in trip time and kept inside
// [0, tripLength].
struct ClipRange {
    double start = 0.0;
    double end = 0.0;
};
ClipRange defaultClipRange(double now, double tripLength, const QList<double> &eventTimes);

// "1:23.4" for 83.4 s, "1:02:03.0" from an hour on.
QString clipTimeText(double seconds);
// Seconds from "83.4", "1:23.4" or "1:02:03.4"; false for anything else.
bool parseClipTime(const QString &text, double *seconds);

#endif
