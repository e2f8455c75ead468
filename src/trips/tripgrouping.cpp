/*
 * Turns a list of clips into trips, one camera channel at a time. groupTrips() first votes on the
 * camera clock offset, since clips without a fix need it to get a time span. Clips mostly covered
 * by another of their channel are then set aside as copies, the rest are chained by the gap
 * between them, and the copies join the trip of their host. Clips are passed around as indexes
 * into the caller's list, and the spans keyed by those indexes feed both the sorting and the
 * figures.
 */
#include "trips/tripgrouping.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "track/coordinateconversion.h"

namespace {

// A clip's time in GPS time, milliseconds since the epoch.
struct Span {
    int clip = -1;
    qint64 start = 0;
    qint64 end = 0;
};

// A camera clock within this of a whole number of hours from GPS time is
// that many hours off; the first fix may come some seconds after the start.
constexpr qint64 kClockSlackSecs = 300;

// Each clip with both times votes for one whole hour, and the hour with the most votes wins. With
// no votes the result stays 0.
int clockOffsetHours(const QVector<TripClip> &clips)
{
    std::map<int, int> votes;
    for (const TripClip &clip : clips) {
        if (!clip.hasFix() || !clip.clockStart.isValid())
            continue;
        // Positive when the camera is ahead: 28805 s rounds to 8 h with 5 s left over, a vote for
        // 8. A clock 1800 s ahead rounds to 1 h, misses it by 1800 s and casts no vote.
        const qint64 diff = clip.firstFix.secsTo(clip.clockStart);
        const qint64 hours = qint64(std::llround(double(diff) / 3600.0));
        if (std::llabs(diff - hours * 3600) <= kClockSlackSecs && std::llabs(hours) <= 24)
            ++votes[int(hours)];
    }
    int best = 0;
    int bestVotes = 0;
    for (const auto &vote : votes) {
        // On equal votes the offset nearer to 0 wins. The map runs in ascending order, so between
        // -1 and 1 the -1 stays, whatever the order of the clips.
        if (vote.second > bestVotes || (vote.second == bestVotes && std::abs(vote.first) < std::abs(best))) {
            best = vote.first;
            bestVotes = vote.second;
        }
    }
    return best;
}

// Fixes win over the camera clock. On false only the clip index has been set, and the caller must
// not use the times.
bool spanOf(const TripClip &clip, int index, int offsetHours, Span *span)
{
    span->clip = index;
    if (clip.hasFix()) {
        span->start = clip.firstFix.toMSecsSinceEpoch();
        // A last fix before the first one gives an empty span, not a negative one.
        span->end = qMax(span->start, clip.lastFix.toMSecsSinceEpoch());
        return true;
    }
    if (clip.clockStart.isValid() && clip.durationMs > 0) {
        // The offset is clock minus GPS, so it is subtracted: 16:00 on a camera 8 h ahead becomes
        // 08:00.
        span->start = clip.clockStart.toMSecsSinceEpoch() - qint64(offsetHours) * 3600 * 1000;
        span->end = span->start + clip.durationMs;
        return true;
    }
    return false;
}

// How much of a lies inside b: a copy shares most of its time with the
// clip it was copied from, while consecutive clips share a second at most.
bool isCopyOf(const Span &a, const Span &b)
{
    // An empty span shares no time with anything, so it is tested as a point; b's end is excluded.
    if (a.start == a.end)
        return b.start <= a.start && a.start < b.end;
    // Negative when the two do not touch, which fails the test below.
    const qint64 shared = qMin(a.end, b.end) - qMax(a.start, b.start);
    // Measured against a's length alone: 20 s inside a 60 s clip is a copy, but not the other way
    // round. Exactly half is not enough.
    return shared * 2 > a.end - a.start;
}

// Needs the members sorted by start, because legs are measured between neighbours. It adds to the
// trip's figures, so it may run only once per trip.
void computeFigures(Trip *trip, const QVector<TripClip> &clips, const QHash<int, Span> &spans, qint64 maxGapMs)
{
    double speedSum = 0.0;
    int speedSamples = 0;
    qint64 start = 0;
    qint64 end = 0;
    const TripClip *previousFix = nullptr;
    bool first = true;
    for (const TripMember &member : qAsConst(trip->members)) {
        const TripClip &clip = clips.at(member.clip);
        // Ahead of the copy check, so that an event copy still marks its trip.
        trip->hasEvent = trip->hasEvent || clip.isEvent();
        if (member.copy)
            continue;
        const auto span = spans.constFind(member.clip);
        if (span != spans.cend()) {
            start = first ? span->start : qMin(start, span->start);
            end = first ? span->end : qMax(end, span->end);
            first = false;
        }
        trip->distanceM += clip.distanceM;
        trip->maxSpeedKnot = qMax(trip->maxSpeedKnot, clip.maxSpeedKnot);
        speedSum += clip.speedSumKnot;
        speedSamples += clip.speedSamples;
        if (!clip.hasFix())
            continue;
        if (previousFix) {
            // Measured from the last clip that had a fix, so a clip without one in between widens
            // the gap. Overlapping clips give a negative gap and add no leg.
            const qint64 gap = previousFix->lastFix.msecsTo(clip.firstFix);
            if (gap >= 0 && gap <= maxGapMs)
                trip->distanceM += gpsDistance(previousFix->lastLng, previousFix->lastLat, clip.firstLng, clip.firstLat);
        }
        previousFix = &clip;
    }
    if (!first) {
        trip->startUtc = QDateTime::fromMSecsSinceEpoch(start, Qt::UTC);
        trip->endUtc = QDateTime::fromMSecsSinceEpoch(end, Qt::UTC);
        trip->durationMs = end - start;
    } else if (!trip->members.isEmpty()) {
        trip->durationMs = clips.at(trip->members.first().clip).durationMs;
    }
    // Weighted by samples: sums of 300 over 10 and 1800 over 30 give 2100 / 40 = 52.5, not the 45
    // that averaging 30 and 60 would.
    trip->averageSpeedKnot = speedSamples ? float(speedSum / speedSamples) : 0.0f;
}

} // namespace

QVector<int> Trip::playOrder() const
{
    QVector<int> order;
    for (const TripMember &member : members) {
        if (!member.copy)
            order << member.clip;
    }
    return order;
}

TripGrouping groupTrips(const QVector<TripClip> &clips, const TripRules &rules)
{
    TripGrouping grouping;
    grouping.clockOffsetHours = clockOffsetHours(clips);
    const qint64 maxGapMs = qint64(qMax(0, rules.maxGapSeconds)) * 1000;

    QHash<int, Span> spans;
    QVector<Span> timed;
    QVector<int> timeless;
    for (int i = 0; i < clips.size(); ++i) {
        Span span;
        if (spanOf(clips.at(i), i, grouping.clockOffsetHours, &span)) {
            spans.insert(i, span);
            timed << span;
        } else {
            timeless << i;
        }
    }
    // Clips of normal folders first, so that an event copy is the one found
    // overlapping; then by time, and by path so that equal times keep one order.
    std::sort(timed.begin(), timed.end(), [&clips](const Span &a, const Span &b) {
        const TripClip &ca = clips.at(a.clip);
        const TripClip &cb = clips.at(b.clip);
        if (ca.eventFolder != cb.eventFolder)
            return !ca.eventFolder;
        if (a.start != b.start)
            return a.start < b.start;
        // From the same start the longer clip goes first, so the shorter one is found inside it.
        if (a.end != b.end)
            return a.end > b.end;
        return ca.path < cb.path;
    });

    // Per channel: the clips that are not copies, and the copies with the
    // clip each was found inside.
    QHash<int, QVector<Span>> primaries;
    QHash<int, int> copyOf;
    for (const Span &span : qAsConst(timed)) {
        // Kept per channel, so that front and rear clips of the same minute are not taken for
        // copies. Copies never enter this list, so a host is itself never a copy.
        QVector<Span> &own = primaries[int(clips.at(span.clip).channel)];
        const auto host = std::find_if(own.cbegin(), own.cend(), [&span](const Span &p) { return isCopyOf(span, p); });
        if (host != own.cend())
            copyOf.insert(span.clip, host->clip);
        else
            own << span;
    }

    QHash<int, int> tripOfClip;
    // A channel left out of this list would lose its clips.
    for (int channel : {int(ClipChannel::Unknown), int(ClipChannel::Front), int(ClipChannel::Rear),
                        int(ClipChannel::Inside)}) {
        QVector<Span> own = primaries.value(channel);
        std::sort(own.begin(), own.end(), [](const Span &a, const Span &b) {
            return a.start != b.start ? a.start < b.start : a.clip < b.clip;
        });
        qint64 tripEnd = 0;
        for (const Span &span : qAsConst(own)) {
            // With a 60 s gap, a trip ending at 100000 ms takes a clip starting at 160000 but not
            // one at 160001.
            if (grouping.trips.isEmpty() || int(grouping.trips.last().channel) != channel
                || span.start - tripEnd > maxGapMs) {
                Trip trip;
                trip.channel = ClipChannel(channel);
                grouping.trips << trip;
                tripEnd = span.end;
            }
            grouping.trips.last().members << TripMember{span.clip, false};
            tripOfClip.insert(span.clip, grouping.trips.size() - 1);
            // A normal clip inside a longer event clip can end before it, so the end must not move
            // back.
            tripEnd = qMax(tripEnd, span.end);
        }
    }
    // Uses positions in grouping.trips, so it has to run before the trips are sorted.
    for (auto copy = copyOf.cbegin(); copy != copyOf.cend(); ++copy)
        grouping.trips[tripOfClip.value(copy.value())].members << TripMember{copy.key(), true};
    for (Trip &trip : grouping.trips) {
        // The hash hands out copies in no fixed order; the index as tie-break makes the result
        // repeatable.
        std::sort(trip.members.begin(), trip.members.end(), [&spans](const TripMember &a, const TripMember &b) {
            const qint64 sa = spans.value(a.clip).start;
            const qint64 sb = spans.value(b.clip).start;
            return sa != sb ? sa < sb : a.clip < b.clip;
        });
        computeFigures(&trip, clips, spans, maxGapMs);
    }
    std::stable_sort(grouping.trips.begin(), grouping.trips.end(), [](const Trip &a, const Trip &b) {
        return a.startUtc != b.startUtc ? a.startUtc < b.startUtc : a.channel < b.channel;
    });
    // Added after the sort, since these trips have no start to compare.
    for (int clip : qAsConst(timeless)) {
        Trip trip;
        trip.channel = clips.at(clip).channel;
        trip.members << TripMember{clip, false};
        computeFigures(&trip, clips, spans, maxGapMs);
        grouping.trips << trip;
    }
    return grouping;
}
