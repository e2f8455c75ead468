#include "clip/cliptimeline.h"

#include <algorithm>
#include <cmath>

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
        return std::clamp(int(std::ceil(t * sampleCount / duration - 1e-9)), 0, sampleCount);
    };
    return {index(from), std::max(index(from), index(to))};
}
