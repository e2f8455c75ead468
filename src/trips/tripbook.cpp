#include "trips/tripbook.h"

#include "track/vofileinfomodel.h"
#include "trips/tripcatalogue.h"

TripBook::TripBook(TripCatalogue *catalogue, QObject *parent)
    : QObject(parent)
    , m_catalogue(catalogue)
{
    m_regroup.setSingleShot(true);
    m_regroup.setInterval(0);
    connect(&m_regroup, &QTimer::timeout, this, &TripBook::regroup);
    m_lookUp.setSingleShot(true);
    m_lookUp.setInterval(0);
    connect(&m_lookUp, &QTimer::timeout, this, &TripBook::placeCatalogued);
}

void TripBook::setRules(const TripRules &rules)
{
    if (rules.maxGapSeconds == m_rules.maxGapSeconds)
        return;
    m_rules = rules;
    regroupSoon();
}

void TripBook::setGThreshold(double g)
{
    m_gThreshold = g;
}

// Looked up on the next turn of the event loop, with the others listed in
// this one: a card of a thousand clips is one read of the catalogue.
void TripBook::add(const QString &path)
{
    if (!m_names.contains(path)) {
        m_listed << path;
        m_names.insert(path, recogniseClipName(path));
    }
    if (!m_catalogue || m_indexOf.contains(path) || m_toLookUp.contains(path))
        return;
    if (m_toLookUp.isEmpty())
        m_lookUp.start();
    m_toLookUp.insert(path);
    m_lookUpOrder << path;
}

void TripBook::placeCatalogued()
{
    QStringList paths;
    QVector<QFileInfo> files;
    for (const QString &path : qAsConst(m_lookUpOrder)) {
        // Read meanwhile, or no longer listed.
        if (m_toLookUp.contains(path) && !m_indexOf.contains(path)) {
            paths << path;
            files << QFileInfo(path);
        }
    }
    m_toLookUp.clear();
    m_lookUpOrder.clear();
    if (files.isEmpty())
        return;
    const QVector<std::optional<TripClip>> kept = m_catalogue->find(files);
    for (int i = 0; i < kept.size(); ++i) {
        if (!kept.at(i))
            continue;
        TripClip clip = *kept.at(i);
        clip.path = paths.at(i);
        place(clip);
    }
}

TripBook::ReadClip TripBook::readClipOf(const VoFileInfoModel &recording, double gThreshold)
{
    ReadClip read{tripClipOf(recording, gThreshold), FileStamp::of(recording.fileInfo()), gThreshold};
    read.clip.path = recording.identityPath();
    return read;
}

void TripBook::prepare(const VoFileInfoModel &recording)
{
    ReadClip read = readClipOf(recording, m_gThreshold);
    QMutexLocker locker(&m_preparedMutex);
    m_prepared.insert(read.clip.path, std::move(read));
}

void TripBook::trackRead(const VoFileInfoModel &recording)
{
    const QString path = recording.identityPath();
    ReadClip read;
    {
        QMutexLocker locker(&m_preparedMutex);
        read = m_prepared.take(path);
    }
    // Not prepared, or for events counted from another threshold.
    if (read.clip.path.isEmpty() || read.gThreshold != m_gThreshold)
        read = readClipOf(recording, m_gThreshold);
    place(read.clip);
    if (m_catalogue && read.stamp.size >= 0) {
        m_unstored << path;
        m_stamps.insert(path, read.stamp);
    }
}

void TripBook::remove(const QString &path)
{
    m_toLookUp.remove(path);
    if (m_names.remove(path) > 0) {
        m_listed.removeOne(path);
        regroupSoon();
    }
    forgetGrouped(path);
    {
        QMutexLocker locker(&m_preparedMutex);
        m_prepared.remove(path);
    }
    const auto it = m_indexOf.constFind(path);
    if (it == m_indexOf.cend())
        return;
    m_clips.remove(it.value());
    m_indexOf.clear();
    for (int i = 0; i < m_clips.size(); ++i)
        m_indexOf.insert(m_clips.at(i).path, i);
    m_watched.removeAll(path);
    m_unstored.removeAll(path);
    m_stamps.remove(path);
    regroupSoon();
}

// Until the regrouping, the trips name the clips by their new places and no
// longer hold this one: what is asked meanwhile stays in range. Another
// channel of a moment leaves the moment as it is until then.
void TripBook::forgetGrouped(const QString &path)
{
    const int grouped = m_groupedOf.value(path, -1);
    m_groupedOf.remove(path);
    if (grouped < 0 || m_grouped.at(grouped).path != path)
        return;
    m_grouped.remove(grouped);
    for (auto at = m_groupedOf.begin(); at != m_groupedOf.end();) {
        if (at.value() == grouped) {
            at = m_groupedOf.erase(at);
            continue;
        }
        if (at.value() > grouped)
            --at.value();
        ++at;
    }
    if (grouped < m_tripOfClip.size())
        m_tripOfClip.remove(grouped);
    for (Trip &trip : m_grouping.trips) {
        for (int m = trip.members.size() - 1; m >= 0; --m) {
            int &clip = trip.members[m].clip;
            if (clip == grouped)
                trip.members.remove(m);
            else if (clip > grouped)
                --clip;
        }
    }
}

// Placed since the last regrouping, or another channel of a moment: as read.
const TripClip *TripBook::clipOf(const QString &path) const
{
    const int grouped = m_groupedOf.value(path, -1);
    if (grouped >= 0 && m_grouped.at(grouped).path == path)
        return &m_grouped.at(grouped);
    const auto it = m_indexOf.constFind(path);
    return it == m_indexOf.cend() ? nullptr : &m_clips.at(it.value());
}

QStringList TripBook::momentOf(const QString &path) const
{
    const int moment = m_momentOf.value(path, -1);
    return moment < 0 ? QStringList{path} : m_moments.at(moment).paths;
}

void TripBook::place(const TripClip &clip)
{
    const auto it = m_indexOf.constFind(clip.path);
    if (it != m_indexOf.cend()) {
        m_clips[it.value()] = clip;
    } else {
        m_indexOf.insert(clip.path, m_clips.size());
        m_clips << clip;
    }
    regroupSoon();
}

void TripBook::regroupSoon()
{
    if (!m_regroup.isActive())
        m_regroup.start();
}

namespace {

// main with the fixes, route and speeds of gps: a front that keeps no log
// drives its trip with the rear's. The G sensor is logged with the fixes.
TripClip withFixesOf(TripClip main, const TripClip &gps)
{
    main.gEvents = main.gEvents || gps.gEvents;
    main.firstFix = gps.firstFix;
    main.lastFix = gps.lastFix;
    main.distanceM = gps.distanceM;
    main.maxSpeedKnot = gps.maxSpeedKnot;
    main.speedSumKnot = gps.speedSumKnot;
    main.speedSamples = gps.speedSamples;
    main.firstLat = gps.firstLat;
    main.firstLng = gps.firstLng;
    main.lastLat = gps.lastLat;
    main.lastLng = gps.lastLng;
    if (!main.clockStart.isValid())
        main.clockStart = gps.clockStart;
    if (main.durationMs <= 0)
        main.durationMs = gps.durationMs;
    return main;
}

} // namespace

// The placed clips first, in the order placed, so that lone clips are
// grouped as they always were; the listed ones not placed yet after them.
// A clip's start is the camera's clock as read, else its name's.
void TripBook::pairMoments()
{
    QVector<ChannelCandidate> candidates;
    QVector<ClipName> names;
    candidates.reserve(m_clips.size() + m_listed.size());
    names.reserve(candidates.capacity());
    for (const TripClip &clip : qAsConst(m_clips)) {
        const auto name = m_names.constFind(clip.path);
        names << (name != m_names.cend() ? *name : recogniseClipName(clip.path));
        candidates << ChannelCandidate{clip.path, clip.clockStart.isValid() ? clip.clockStart : names.last().clockTime};
    }
    for (const QString &path : qAsConst(m_listed)) {
        if (m_indexOf.contains(path))
            continue;
        names << m_names.value(path);
        candidates << ChannelCandidate{path, names.last().clockTime};
    }

    m_moments.clear();
    m_momentOf.clear();
    m_grouped.clear();
    m_groupedOf.clear();
    for (const ChannelMoment &moment : pairChannels(candidates, names)) {
        if (moment.paths.size() > 1) {
            for (const QString &path : moment.paths)
                m_momentOf.insert(path, m_moments.size());
            m_moments << moment;
        }
        // A moment waits for its main channel.
        const int main = m_indexOf.value(moment.paths.first(), -1);
        if (main < 0)
            continue;
        TripClip clip = m_clips.at(main);
        for (int c = 1; c < moment.paths.size() && !clip.hasFix(); ++c) {
            const int other = m_indexOf.value(moment.paths.at(c), -1);
            if (other >= 0 && m_clips.at(other).hasFix())
                clip = withFixesOf(clip, m_clips.at(other));
        }
        for (const QString &path : moment.paths)
            m_groupedOf.insert(path, m_grouped.size());
        m_grouped << clip;
    }
}

void TripBook::regroup()
{
    pairMoments();
    m_grouping = groupTrips(m_grouped, m_rules);
    m_tripOfClip.fill(-1, m_grouped.size());
    for (int t = 0; t < m_grouping.trips.size(); ++t) {
        for (const TripMember &member : qAsConst(m_grouping.trips.at(t).members))
            m_tripOfClip[member.clip] = t;
    }
    // A clip watched before its trip was known takes the trip whole; the
    // trip being watched runs on into clips that joined after its end,
    // what joined elsewhere waits for the next time it is watched.
    if (m_watched.size() == 1) {
        const QStringList now = playOrder(tripOf(m_watched.first()));
        if (now.contains(m_watched.first()))
            m_watched = now;
    } else if (!m_watched.isEmpty()) {
        const QStringList now = playOrder(tripOf(m_watched.last()));
        const int at = now.indexOf(m_watched.last());
        if (at >= 0)
            m_watched += now.mid(at + 1);
    }
    storeRead();
    emit tripsChanged();
}

// The clips read since the last regrouping, in one transaction.
void TripBook::storeRead()
{
    if (!m_catalogue || m_unstored.isEmpty())
        return;
    QVector<CatalogueEntry> entries;
    for (const QString &path : qAsConst(m_unstored))
        entries << CatalogueEntry{m_clips.at(m_indexOf.value(path)), m_stamps.value(path)};
    m_catalogue->store(entries);
    m_unstored.clear();
    m_stamps.clear();
}

int TripBook::tripOf(const QString &path) const
{
    const int index = m_groupedOf.value(path, -1);
    return index >= 0 && index < m_tripOfClip.size() ? m_tripOfClip.at(index) : -1;
}

QStringList TripBook::playOrder(int trip) const
{
    QStringList paths;
    if (trip < 0 || trip >= m_grouping.trips.size())
        return paths;
    for (int clip : m_grouping.trips.at(trip).playOrder())
        paths << m_grouped.at(clip).path;
    return paths;
}

void TripBook::watch(const QString &path)
{
    if (m_watched.contains(path))
        return;
    // A clip played before its track was read is a trip of its own so far:
    // the clips that join after it are played on to.
    const int trip = tripOf(path);
    m_watched = trip < 0 ? QStringList{path} : playOrder(trip);
}

QString TripBook::nextInTrip(const QString &path) const
{
    const int at = m_watched.indexOf(path);
    return at >= 0 && at + 1 < m_watched.size() ? m_watched.at(at + 1) : QString();
}
