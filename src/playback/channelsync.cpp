#include "playback/channelsync.h"

#include <QtMath>

namespace {

// A lag of 50 ms plays 15 % faster: a frame is made up within a quarter
// of a second, the time between two measures, and the small picture never
// runs more than a fifth off its speed, which the eye hardly sees.
const double kCatchUpPerSecond = 3.0;
const double kMostRateChange = 0.2;

} // namespace

ChannelCorrection channelCorrection(qint64 lagMs, qint64 frameMs, float rate)
{
    ChannelCorrection correction;
    correction.rate = rate;
    if (qAbs(lagMs) >= kChannelSeekLagMs) {
        correction.seek = true;
        return correction;
    }
    // Within half a frame the same picture shows: nothing to make up.
    if (2 * qAbs(lagMs) <= frameMs)
        return correction;
    const double change = qBound(-kMostRateChange, kCatchUpPerSecond * double(lagMs) / 1000.0, kMostRateChange);
    correction.rate = float(rate * (1.0 + change));
    return correction;
}
