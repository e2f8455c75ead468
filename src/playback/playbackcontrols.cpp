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

QString snapshotName(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMddhhmmss"));
}
