#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QVector>

// The whole-trip bar under the progress slider: a thin strip of the trip's
// clips side by side, each as wide as its share of the trip's length, a
// pixel apart. x / width is the trip time a press seeks to, as the slider
// does for its file.
constexpr int kTripBarHeight = 4;
constexpr int kTripBarGap = 1;

// One rectangle per clip of the given lengths (seconds), left to right,
// centred vertically in a bar of the given size; empty for a clip too
// short to show or when the trip has no length.
QVector<QRect> tripBarSegments(const QList<double> &seconds, const QSize &bar);

// A point of the trip: its clip and the time inside it.
struct TripBarPoint {
    int clip = -1;
    double seconds = 0.0;
};

// The point at fraction (0 to 1) of the trip; the end of a clip is the
// start of the next one, the trip's end the end of its last clip. clip is
// -1 for a trip without clips or length.
TripBarPoint tripBarPointAt(double fraction, const QList<double> &seconds);

// Where a point of the trip lies, as a fraction of it (0 for none).
double tripBarFraction(const TripBarPoint &point, const QList<double> &seconds);
