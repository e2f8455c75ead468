/*
 * Holds the time arithmetic of clip ranges, without opening a file or keeping state. It splits a
 * trip range into pieces per recording, turns times into sample indexes, proposes a range around
 * an event, and converts times to text and back. Ranges include their start and exclude their end.
 */
#include "clip/cliptimeline.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

#include "track/gsensorevents.h"

// With three recordings of 60 s, the range 50 to 130 gives 50–60 of the first, 0–60 of the second
// and 0–10 of the third.
QList<ClipPiece> clipPieces(const QList<double> &durations, double start, double end)
{
    QList<ClipPiece> pieces;
    double offset = 0.0;
    for (int i = 0; i < durations.size(); ++i) {
        const double from = std::max(start - offset, 0.0);
        const double to = std::min(end - offset, durations.at(i));
        if (from < to)
            pieces.append({i, offset, from, to});
        offset += durations.at(i);
    }
    return pieces;
}

SampleSpan samplesInRange(int sampleCount, double duration, double from, double to)
{
    if (sampleCount <= 0 || duration <= 0.0)
        return {};
    // Sample i lies at i * duration / sampleCount.
    const auto index = [&](double t) {
        // The small amount taken off keeps rounding noise from pushing a sample that lies exactly
        // on the limit to the next index. With 60 samples in 60 s, 10 to 20 s gives the indexes 10
        // to 20, the last excluded.
        return std::clamp(int(std::ceil(t * sampleCount / duration - 1e-9)), 0, sampleCount);
    };
    return {index(from), std::max(index(from), index(to))};
}

ClipRange defaultClipRange(double now, double tripLength, const QList<double> &eventTimes)
{
    const double half = 15.0;
    const double lead = kEventLeadMs / 1000.0;
    double centre = now;
    double nearest = -1.0;
    for (double event : eventTimes) {
        // A negative nearest means no event has matched yet; among several matches the closest to
        // now wins.
        if (now >= event - lead && now < event + half && (nearest < 0.0 || std::abs(event - now) < nearest)) {
            nearest = std::abs(event - now);
            centre = event;
        }
    }
    // Near the ends of the trip the range gets shorter and is not shifted: a centre at 5 s gives 0
    // to 20 s.
    return {std::clamp(centre - half, 0.0, tripLength), std::clamp(centre + half, 0.0, tripLength)};
}

QString clipTimeText(double seconds)
{
    // Rounded to tenths before splitting, so 59.96 s becomes "1:00.0" and not "0:60.0".
    const qint64 tenths = std::llround(std::max(seconds, 0.0) * 10.0);
    const qint64 wholeSeconds = tenths / 10;
    const QString rest = QStringLiteral("%1.%2").arg(wholeSeconds % 60, 2, 10, QLatin1Char('0')).arg(tenths % 10);
    if (wholeSeconds < 3600)
        return QStringLiteral("%1:").arg(wholeSeconds / 60) + rest;
    return QStringLiteral("%1:%2:").arg(wholeSeconds / 3600).arg(wholeSeconds / 60 % 60, 2, 10, QLatin1Char('0'))
        + rest;
}

bool parseClipTime(const QString &text, double *seconds)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:(?:(\\d+):)?(\\d+):)?(\\d+(?:\\.\\d*)?)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const double s = match.captured(3).toDouble();
    // Seconds alone may be any number; after minutes they stay below 60.
    if (!match.captured(2).isEmpty() && s >= 60.0)
        return false;
    // A part left out is captured as empty text and converts to 0. Minutes are limited only after
    // hours: "90:00" is 5400 s, "1:90:00" is refused.
    const double m = match.captured(2).toDouble();
    if (!match.captured(1).isEmpty() && m >= 60.0)
        return false;
    *seconds = match.captured(1).toDouble() * 3600.0 + m * 60.0 + s;
    return true;
}
