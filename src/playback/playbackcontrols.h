#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The speed buttons, slowest first. The fastest button is hidden and plays
// at the rate of the one before it.
enum SpeedButton {
    SpeedSlower,
    SpeedSlow,
    SpeedNormal,
    SpeedFast,
    SpeedFaster,
    SpeedFastest,
};

float speedButtonRate(SpeedButton button);

// One-second steps, milliseconds. A length the player does not know (0 or
// less) puts no limit on the forward step.
qint64 stepBackTime(qint64 time);
qint64 stepForwardTime(qint64 time, qint64 length);

// A snapshot's name without its extension: yyyyMMddhhmmss, the local time when.
QString snapshotName(const QDateTime &when);
