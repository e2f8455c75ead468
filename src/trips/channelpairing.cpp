/*
 * Sorts clips into moments: recordings that several channels of one camera made together. Clips
 * are grouped by the folder and key recogniseClipName finds in their paths, and each group is then
 * split by start time, main channel first. For a single clip, the other paths are narrowed by name
 * before any of their headers is opened, and the same pairing then runs on what is left.
 */
#include "trips/channelpairing.h"

#include "track/trackstatus.h"
#include "track/vofileinfomodel.h"
#include "trips/movieheader.h"

#include <QHash>
#include <QPair>

#include <algorithm>

namespace {

// Cameras start their channels together; a second covers the header's
// whole-second clock.
const qint64 kMostStartApartMs = 1000;

bool startsTogether(const QDateTime &a, const QDateTime &b)
{
    // An unknown start on either side counts as together, so the names alone decide; 1000 ms apart
    // still pairs, 1001 ms does not.
    return !a.isValid() || !b.isValid() || qAbs(a.msecsTo(b)) <= kMostStartApartMs;
}

} // namespace

QVector<ChannelMoment> pairChannels(const QVector<ChannelCandidate> &clips)
{
    QVector<ClipName> names;
    names.reserve(clips.size());
    for (const ChannelCandidate &clip : clips)
        names << recogniseClipName(clip.path);
    return pairChannels(clips, names);
}

QVector<ChannelMoment> pairChannels(const QVector<ChannelCandidate> &clips, const QVector<ClipName> &names)
{
    struct Named {
        int index;
        ClipName name;
    };
    QVector<QVector<Named>> groups;
    QHash<QString, int> groupOfKey;
    for (int i = 0; i < clips.size(); ++i) {
        const ClipName &name = names.at(i);
        // Without a channel or a key there is nothing to match partners on, so the clip gets a
        // group that no other clip can join.
        if (name.channel == ClipChannel::Unknown || name.momentKey.isEmpty()) {
            groups.append(QVector<Named>{Named{i, name}});
            continue;
        }
        const QString key = name.momentFolder + QLatin1Char('/') + name.momentKey;
        auto found = groupOfKey.constFind(key);
        if (found == groupOfKey.constEnd()) {
            found = groupOfKey.insert(key, groups.size());
            groups.append(QVector<Named>());
        }
        groups[*found].append(Named{i, name});
    }

    // Each with the index of its first clip given.
    QVector<QPair<int, ChannelMoment>> moments;
    for (QVector<Named> group : qAsConst(groups)) {
        // The enum's order (front, rear, inside) puts the main clip first; being stable, the sort
        // keeps clips of one channel in the order given.
        std::stable_sort(group.begin(), group.end(),
                         [](const Named &a, const Named &b) { return int(a.name.channel) < int(b.name.channel); });
        // Each round takes one moment out. With fronts at 0 and 5000 ms and a rear at 5000 ms, the
        // first round yields a front alone, the second the other front with the rear.
        while (!group.isEmpty()) {
            const Named main = group.takeFirst();
            int first = main.index;
            ChannelMoment moment;
            moment.paths << clips.at(main.index).path;
            moment.channels << main.name.channel;
            for (auto it = group.begin(); it != group.end();) {
                // Starts are compared with the main clip's, not among partners; a second clip of a
                // channel already taken waits for a later round.
                if (!moment.channels.contains(it->name.channel)
                    && startsTogether(clips.at(main.index).start, clips.at(it->index).start)) {
                    first = qMin(first, it->index);
                    moment.paths << clips.at(it->index).path;
                    moment.channels << it->name.channel;
                    it = group.erase(it);
                } else {
                    ++it;
                }
            }
            moments.append(qMakePair(first, moment));
        }
    }
    // A front given at index 3 with its rear at index 0 sorts as 0, though the front stays first
    // in its paths.
    std::stable_sort(moments.begin(), moments.end(),
                     [](const QPair<int, ChannelMoment> &a, const QPair<int, ChannelMoment> &b) {
                         return a.first < b.first;
                     });
    QVector<ChannelMoment> ordered;
    ordered.reserve(moments.size());
    for (const auto &moment : qAsConst(moments))
        ordered.append(moment.second);
    return ordered;
}

ChannelCandidate channelCandidate(const QString &path)
{
    ChannelCandidate candidate{path, QDateTime()};
    MovieHeader header;
    if (readMovieHeader(path, &header))
        candidate.start = header.created;
    // The header may be unreadable or hold no usable clock; the name's time may be invalid too,
    // and then matches any start.
    if (!candidate.start.isValid())
        candidate.start = recogniseClipName(path).clockTime;
    return candidate;
}

ChannelMoment momentOf(const QString &path, const QStringList &paths)
{
    const ClipName name = recogniseClipName(path);
    QVector<ChannelCandidate> candidates{channelCandidate(path)};
    if (name.channel != ClipChannel::Unknown) {
        for (const QString &other : paths) {
            if (other == path)
                continue;
            const ClipName otherName = recogniseClipName(other);
            if (otherName.momentKey == name.momentKey && otherName.momentFolder == name.momentFolder)
                candidates.append(channelCandidate(other));
        }
    }
    for (const ChannelMoment &moment : pairChannels(candidates)) {
        if (moment.paths.contains(path))
            return moment;
    }
    return ChannelMoment{{path}, {name.channel}};
}

VoFileInfoModel *channelWithTrack(const QList<VoFileInfoModel *> &channels)
{
    for (VoFileInfoModel *channel : channels) {
        // Readiness is tested first: until it is set, the status may not be read on this thread.
        if (!channel->m_trackReady || channel->trackStatus() == TrackStatus::Read)
            return channel;
    }
    return channels.value(0);
}
