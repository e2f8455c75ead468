/*
 * Gives the playback buttons their rates, one-second steps and snapshot names, without keeping
 * state.
 */
#include "mainwindow/playbackcontrols.h"

#include <algorithm>

float speedButtonRate(SpeedButton button)
{
    switch (button) {
    case SpeedSlower:
        return 0.25f;
    case SpeedSlow:
        return 0.5f;
    case SpeedNormal:
        return 1.0f;
    case SpeedFast:
        return 1.5f;
    case SpeedFaster:
    case SpeedFastest:
        return 2.5f;
    }
    // Reached only by a value outside the enumeration.
    return 1.0f;
}

qint64 stepBackTime(qint64 time)
{
    return std::max<qint64>(time - 1000, 0);
}

qint64 stepForwardTime(qint64 time, qint64 length)
{
    // Without a known length the step has no upper limit.
    if (length <= 0)
        return time + 1000;
    return std::min<qint64>(time + 1000, length);
}

QString snapshotName(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMddhhmmss"));
}
