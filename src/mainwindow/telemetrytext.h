#pragma once

#include <QList>
#include <QString>

class VoFileInfoModel;
class VoGPSModel;

// "mm:ss", or "hh:mm:ss" from an hour on; at least two digits each.
QString formatPlayTime(int seconds);

// The progress slider's value for a player position between 0 and 1.
int progressValue(float position);

// The sample shown at a player position, the samples taken as evenly spread
// over the file; -1 when there is none (no samples, the very end, no media).
int sampleIndexAt(int sampleCount, float position);

// "X:0.5000G" for axis 'X' and 128 raw counts (256 per g).
QString gsensorText(char axis, int raw);

// The unit word of a speed unit code: "Knot", "mph", else "Km/h".
QString speedUnitText(int speedUnit);

// The speed read-outs in the chosen unit (settings code): the unit word, the
// running maximum and the needle's value, all truncated to whole units.
struct SpeedReadout {
    QString unit;
    int maximum = 0;
    int needle = 0;
};
SpeedReadout speedReadout(int speedUnit, float maxSpeedKnot, float speedKnot, float speedKmh);

// The file's average speed and distance texts in the chosen unit, the
// distance in the unit that goes with it (km with km/h, nautical miles with
// knots, statute miles with mph).
struct TripTexts {
    QString average;
    QString distance;
};
TripTexts tripTexts(const VoFileInfoModel &file, int speedUnit);
// The same from a trip's figures.
TripTexts tripTexts(float averageKnot, double distanceM, int speedUnit);
// The same texts while nothing plays.
TripTexts idleTripTexts(int speedUnit);
