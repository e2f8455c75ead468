/*
 * Stateless calculations behind the playback controls: button rates, step targets, the timing of
 * the next file's preparation and snapshot names.
 */
#include "playback/playbackcontrols.h"

#include <algorithm>

namespace {

// In SpeedButton order; the hidden fastest button plays at the rate of the
// one before it.
const float kSpeedButtonRates[] = {0.25f, 0.5f, 1.0f, 1.5f, 2.5f, 2.5f};

} // namespace

float speedButtonRate(SpeedButton button)
{
    return kSpeedButtonRates[button];
}

qint64 stepBackTime(qint64 time)
{
    return std::max<qint64>(time - 1000, 0);
}

qint64 stepForwardTime(qint64 time, qint64 length)
{
    if (length <= 0)
        return time + 1000;
    return std::min<qint64>(time + 1000, length);
}

bool prepareAheadDue(qint64 time, qint64 length, float rate)
{
    if (length <= 0 || time < 0 || rate <= 0.0f)
        return false;
    // The time left is media time, so the window grows with the rate: at 2.5 it opens with 5000 ms
    // left.
    return double(length - time) <= double(kPrepareAheadMs) * double(rate);
}

qint64 runAheadDelay(qint64 time, qint64 length, float rate)
{
    if (rate <= 0.0f)
        return 0;
    // 1000 ms left at rate 2 pass in 500, which gives a delay of 340.
    return std::max<qint64>(qint64(double(length - time) / double(rate)) - kRunAheadMs, 0);
}

QString snapshotName(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMddhhmmss"));
}
