/*
 * Turns playback positions, raw G-sensor counts and track figures into the numbers and texts on
 * show. Speeds arrive in knots and distances in metres; the speed unit code selects the
 * conversion, and a code other than Knot or MilePerHour counts as km/h. The functions keep no
 * state.
 */
#include "mainwindow/telemetrytext.h"

#include "settings/settingcodes.h"
#include "track/speedunits.h"
#include "track/trackvalues.h"
#include "track/figuretexts.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

QString formatPlayTime(int seconds)
{
    // 3725 seconds give 1 hour, 2 minutes and 5 seconds: "01:02:05".
    const int h = seconds / 3600;
    const int m = (seconds - h * 3600) / 60;
    const int sec = seconds - (seconds / 60) * 60;
    if (h > 0)
        return QString::asprintf("%.2d:%.2d:%.2d", h, m, sec);
    return QString::asprintf("%.2d:%.2d", m, sec);
}

int progressValue(float position)
{
    // Cut off, not rounded: 0.999 gives 99, and 100 needs the full 1.0.
    return int(position * 100.0f);
}

int sampleIndexAt(int sampleCount, float position)
{
    // 300 samples at 0.5 give index 150; at 1.0 they give 300, one past the last, which the test
    // below refuses.
    const int i = int(float(sampleCount) * position);
    if (i < 0 || i >= sampleCount)
        return -1;
    return i;
}

QString gsensorText(char axis, int raw)
{
    // The factor is 1/256, so -64 counts read "-0.2500G".
    const float g = float(raw * 0.00390625);
    return QStringLiteral("%1:%2G").arg(QLatin1Char(axis)).arg(QString::number(g, 'f', 4));
}

QString speedUnitText(int speedUnit)
{
    switch (speedUnit) {
    case Knot:
        return QStringLiteral("Knot");
    case MilePerHour:
        return QStringLiteral("mph");
    default:
        return QStringLiteral("Km/h");
    }
}

SpeedReadout speedReadout(int speedUnit, float maxSpeedKnot, float speedKnot, float speedKmh)
{
    SpeedReadout readout;
    readout.unit = speedUnitText(speedUnit);
    switch (speedUnit) {
    case Knot:
        readout.maximum = truncatedToInt(maxSpeedKnot);
        readout.needle = truncatedToInt(speedKnot);
        break;
    case MilePerHour:
        readout.maximum = truncatedToInt(knotsToMph(maxSpeedKnot));
        readout.needle = truncatedToInt(knotsToMph(speedKnot));
        break;
    default:
        readout.maximum = truncatedToInt(float(maxSpeedKnot * kKmhPerKnot));
        // The needle uses the km/h figure passed in, while the maximum is known only in knots and
        // is converted here.
        readout.needle = truncatedToInt(speedKmh);
        break;
    }
    return readout;
}

// The zeros are written out by hand, so their unit words must be kept in line with those tripTexts
// produces.
TripTexts idleTripTexts(int speedUnit)
{
    switch (speedUnit) {
    case Knot:
        return {QStringLiteral("0 Knot"), QStringLiteral("0.0 mile")};
    case MilePerHour:
        return {QStringLiteral("0 mph"), QStringLiteral("0.0 mi")};
    default:
        return {QStringLiteral("0 Km/h"), QStringLiteral("0.0 Km")};
    }
}

TripTexts tripTexts(const VoFileInfoModel &file, int speedUnit)
{
    // The overload below expects knots and metres, whatever unit is chosen for display.
    return tripTexts(file.averageSpeed(), file.distance(), speedUnit);
}

TripTexts tripTexts(float averageKnot, double distanceM, int speedUnit)
{
    // Speed and distance are chosen together, so that the two labels cannot show units that do not
    // belong together.
    switch (speedUnit) {
    case Knot:
        return {speedKnotText(averageKnot), distanceMileText(distanceM)};
    case MilePerHour:
        return {speedMphText(averageKnot), distanceStatuteMileText(distanceM)};
    default:
        return {speedKmhText(averageKnot), distanceKmText(distanceM)};
    }
}
