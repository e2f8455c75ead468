/*
 * Finds the bumps in a recording's G samples and the times to seek to for them.
 * gsensorEventSamples yields sample indexes, eventFraction places an index within the recording,
 * and eventSeekTime works on event times in milliseconds.
 */
#include "track/gsensorevents.h"

#include "track/vogpsmodel.h"

#include <algorithm>
#include <cmath>

namespace {

bool isBump(const VoGPSModel &sample, double thresholdG)
{
    if (sample.m_gx == 0 && sample.m_gy == 0 && sample.m_gz == 0)
        return false;
    // 256 counts per g.
    const double g = std::sqrt(double(sample.m_gx) * sample.m_gx + double(sample.m_gy) * sample.m_gy
                               + double(sample.m_gz) * sample.m_gz)
        / 256.0;
    // Both directions count: 384 counts on one axis alone is 1.5 g and 128 is 0.5 g, each 0.5 away
    // from rest.
    return std::fabs(g - 1.0) > thresholdG;
}

} // namespace

QList<int> gsensorEventSamples(const QVector<VoGPSModel> &samples, double thresholdG)
{
    QList<int> events;
    bool inRun = false;
    for (int i = 0; i < samples.size(); ++i) {
        const bool bump = isBump(samples.at(i), thresholdG);
        if (bump && !inRun)
            events << i;
        inRun = bump;
    }
    return events;
}

double eventFraction(int sample, int sampleCount)
{
    if (sampleCount <= 0)
        return 0.0;
    return double(sample) / double(sampleCount);
}

qint64 eventSeekTime(const QList<qint64> &eventTimesMs, qint64 nowMs, bool forward)
{
    if (forward) {
        for (qint64 event : eventTimesMs) {
            const qint64 target = std::max<qint64>(event - kEventLeadMs, 0);
            if (target > nowMs)
                return target;
        }
        return -1;
    }
    for (auto it = eventTimesMs.crbegin(); it != eventTimesMs.crend(); ++it) {
        // With events at 5000 and 10000 and now at 8000, the lead-in of the second, the one before
        // now is 5000, giving 3000.
        if (*it < nowMs)
            return std::max<qint64>(*it - kEventLeadMs, 0);
    }
    return -1;
}
