#ifndef TRIPBOOK_H
#define TRIPBOOK_H

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include "trips/channelpairing.h"
#include "trips/tripcatalogue.h"
#include "trips/tripgrouping.h"

#include <atomic>

class VoFileInfoModel;

// The trips of the listed recordings, kept up to date as recordings are
// listed and unlisted and as their tracks are read. A recording the
// catalogue knows unchanged is placed on the next turn of the event loop,
// with the others listed in the same turn; the others once their track is
// read, and are then kept in the catalogue. Changes are gathered and the
// trips regrouped once per turn of the event loop. The trip being watched
// keeps the order it had when watching began; clips that join it after its
// last one are played on to. The channels of one moment are one clip of a
// trip, named by the main channel and driven by the fixes of the channel
// that has them (the main's, else the first other's with a fix).
class TripBook : public QObject
{
    Q_OBJECT

public:
    // catalogue may be null: then every recording waits for its track.
    explicit TripBook(TripCatalogue *catalogue, QObject *parent = nullptr);

    void setRules(const TripRules &rules);
    // G-sensor events count from this departure from 1 g.
    void setGThreshold(double g);

    // path as the playlist lists it (its identity path).
    void add(const QString &path);
    void trackRead(const VoFileInfoModel &recording);
    // Works out what trackRead needs of a recording whose track was just
    // built (it reads the movie header and every sample's time), on the
    // loader's worker that built it: trackRead then only places it. Safe
    // on any thread; a recording read without it is worked out by trackRead.
    void prepare(const VoFileInfoModel &recording);
    void remove(const QString &path);

    const TripGrouping &grouping() const { return m_grouping; }
    // A clip as the trips count it (index of a trip's member).
    const TripClip &clip(int index) const { return m_grouped.at(index); }
    // The placed clip of path, null for none; a moment's main channel as
    // the trips count it.
    const TripClip *clipOf(const QString &path) const;
    // The trip that holds path (or its moment), -1 for none (not listed, or
    // not placed yet).
    int tripOf(const QString &path) const;
    // The listed moments of two channels or more, as of the last regrouping.
    const QVector<ChannelMoment> &moments() const { return m_moments; }
    // The listed channels of path's moment, main first; path alone when it
    // has no other.
    QStringList momentOf(const QString &path) const;
    // The paths of a trip's clips in playing order.
    QStringList playOrder(int trip) const;

    // Playback entered the trip of path: its order stays as it is now until
    // playback leaves it, whatever arrives meanwhile (path alone while it is
    // in no trip yet, until its trip is known: then the trip whole).
    void watch(const QString &path);
    // Playback stopped: no trip is watched.
    void stopWatching() { m_watched.clear(); }
    // The clip that plays after path in the trip being watched; empty at
    // its end or when path is not in it.
    QString nextInTrip(const QString &path) const;
    // The paths of the trip being watched, in playing order.
    QStringList watchedOrder() const { return m_watched; }

signals:
    // The trips were regrouped.
    void tripsChanged();

private:
    struct ReadClip {
        TripClip clip;
        FileStamp stamp;
        double gThreshold = 0.0;
    };
    static ReadClip readClipOf(const VoFileInfoModel &recording, double gThreshold);
    void placeCatalogued();
    void place(const TripClip &clip);
    void regroupSoon();
    void regroup();
    void forgetGrouped(const QString &path);
    // Pairs the listed channels and makes what the trips group of them.
    void pairMoments();
    void storeRead();

    TripCatalogue *m_catalogue;
    TripRules m_rules;
    // Set on this thread, read by prepare() on the workers too.
    std::atomic<double> m_gThreshold{0.5};
    // As read, one per placed recording.
    QVector<TripClip> m_clips;
    QHash<QString, int> m_indexOf;
    // Every listed path, in the order listed, and what its name tells.
    QStringList m_listed;
    QHash<QString, ClipName> m_names;
    QVector<ChannelMoment> m_moments;
    QHash<QString, int> m_momentOf;
    // What the trips group: a placed lone clip, or a moment whose main is
    // placed; every channel's path leads to its moment's.
    QVector<TripClip> m_grouped;
    QHash<QString, int> m_groupedOf;
    QVector<int> m_tripOfClip;
    TripGrouping m_grouping;
    QStringList m_watched;
    // Listed since the last look into the catalogue, in the order listed.
    QSet<QString> m_toLookUp;
    QStringList m_lookUpOrder;
    // A timer, not a queued call: the look-up does not follow the listing
    // at once, timers and input that wait meanwhile go first.
    QTimer m_lookUp;
    // Read since the last regrouping, with their files as they were read.
    QStringList m_unstored;
    QHash<QString, FileStamp> m_stamps;
    // Guards m_prepared: the loader's workers fill it, trackRead and remove
    // take from it.
    QMutex m_preparedMutex;
    QHash<QString, ReadClip> m_prepared;
    QTimer m_regroup;
};

#endif
