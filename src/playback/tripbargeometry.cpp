/*
 * Lays clips end to end on a bar and converts between a fraction of the whole and a moment within
 * one clip. Negative lengths count as 0 throughout, so the segments and both conversions share one
 * scale.
 */
#include "playback/tripbargeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

double total(const QList<double> &seconds)
{
    return std::accumulate(seconds.cbegin(), seconds.cend(), 0.0,
                           [](double sum, double s) { return sum + std::max(s, 0.0); });
}

} // namespace

QVector<QRect> tripBarSegments(const QList<double> &seconds, const QSize &bar)
{
    QVector<QRect> segments;
    const double length = total(seconds);
    const int top = (bar.height() - kTripBarHeight) / 2;
    double start = 0.0;
    for (int i = 0; i < seconds.size(); ++i) {
        const double end = start + std::max(seconds.at(i), 0.0);
        if (length <= 0.0) {
            // An empty rect holds the place, so that indexes still match the clips.
            segments << QRect();
            continue;
        }
        // Both edges are rounded from running sums, so rounding errors do not add up along the
        // bar.
        const int left = int(std::lround(start / length * bar.width()));
        int right = int(std::lround(end / length * bar.width()));
        if (i + 1 < seconds.size())
            right -= kTripBarGap;
        segments << (right > left ? QRect(left, top, right - left, kTripBarHeight) : QRect());
        start = end;
    }
    return segments;
}

TripBarPoint tripBarPointAt(double fraction, const QList<double> &seconds)
{
    TripBarPoint point;
    const double length = total(seconds);
    if (length <= 0.0)
        return point;
    double at = std::clamp(fraction, 0.0, 1.0) * length;
    for (int i = 0; i < seconds.size(); ++i) {
        const double clip = std::max(seconds.at(i), 0.0);
        // With clips of 60 and 20 s, fraction 0.75 gives 60, which is clip 1 at 0 s. The last clip
        // also takes fraction 1, at its very end.
        if (at < clip || i + 1 == seconds.size()) {
            point.clip = i;
            point.seconds = std::min(at, clip);
            return point;
        }
        at -= clip;
    }
    return point;
}

double tripBarFraction(const TripBarPoint &point, const QList<double> &seconds)
{
    const double length = total(seconds);
    if (length <= 0.0 || point.clip < 0 || point.clip >= seconds.size())
        return 0.0;
    double before = 0.0;
    for (int i = 0; i < point.clip; ++i)
        before += std::max(seconds.at(i), 0.0);
    return std::clamp((before + point.seconds) / length, 0.0, 1.0);
}
