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
    if (!m_catalogue || m_indexOf.contains(path) || m_toLookUp.contains(path))
        return;
    if (m_toLookUp.isEmpty())
        QTimer::singleShot(0, this, &TripBook::placeCatalogued);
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

void TripBook::trackRead(const VoFileInfoModel &recording)
{
    const QString path = recording.identityPath();
    const FileStamp stamp = FileStamp::of(recording.fileInfo());
    TripClip clip = tripClipOf(recording, m_gThreshold);
    clip.path = path;
    place(clip);
    if (m_catalogue && stamp.size >= 0) {
        m_unstored << path;
        m_stamps.insert(path, stamp);
    }
}

void TripBook::remove(const QString &path)
{
    m_toLookUp.remove(path);
    const auto it = m_indexOf.constFind(path);
    if (it == m_indexOf.cend())
        return;
    const int index = it.value();
    m_clips.remove(index);
    m_indexOf.clear();
    for (int i = 0; i < m_clips.size(); ++i)
        m_indexOf.insert(m_clips.at(i).path, i);
    // Until the regrouping, the trips name the clips by their new places
    // and no longer hold this one: what is asked meanwhile stays in range.
    if (index < m_tripOfClip.size())
        m_tripOfClip.remove(index);
    for (Trip &trip : m_grouping.trips) {
        for (int m = trip.members.size() - 1; m >= 0; --m) {
            int &clip = trip.members[m].clip;
            if (clip == index)
                trip.members.remove(m);
            else if (clip > index)
                --clip;
        }
    }
    m_watched.removeAll(path);
    m_unstored.removeAll(path);
    m_stamps.remove(path);
    regroupSoon();
}

const TripClip *TripBook::clipOf(const QString &path) const
{
    const auto it = m_indexOf.constFind(path);
    return it == m_indexOf.cend() ? nullptr : &m_clips.at(it.value());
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

void TripBook::regroup()
{
    m_grouping = groupTrips(m_clips, m_rules);
    m_tripOfClip.fill(-1, m_clips.size());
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
    const int index = m_indexOf.value(path, -1);
    return index >= 0 && index < m_tripOfClip.size() ? m_tripOfClip.at(index) : -1;
}

QStringList TripBook::playOrder(int trip) const
{
    QStringList paths;
    if (trip < 0 || trip >= m_grouping.trips.size())
        return paths;
    for (int clip : m_grouping.trips.at(trip).playOrder())
        paths << m_clips.at(clip).path;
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
