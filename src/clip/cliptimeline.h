#ifndef CLIPTIMELINE_H
#define CLIPTIMELINE_H

#include <QList>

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

#endif
