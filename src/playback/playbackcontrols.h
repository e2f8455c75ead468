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

// The next file's player is prepared within the last seconds of the one
// playing, as they pass at the rate in force, and not before: a player
// started too early would cost for the whole file. Never while the length is
// not known (0 or less).
constexpr qint64 kPrepareAheadMs = 2000;
bool prepareAheadDue(qint64 time, qint64 length, float rate);
// How long from now, at the rate in force, until the prepared player is let
// run on: kRunAheadMs before the current file ends, the time libVLC takes
// from a resume to its next new picture. 0 when that is now or past.
constexpr qint64 kRunAheadMs = 160;
qint64 runAheadDelay(qint64 time, qint64 length, float rate);

// A snapshot's name without its extension: yyyyMMddhhmmss, the local time when.
QString snapshotName(const QDateTime &when);
