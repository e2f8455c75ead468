#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "track/trackstatus.h"

class KdTrackLoader;
class VoFileInfoModel;

// The recordings the viewer lists, oldest modification time first, with
// what the list knows of each: its track model (built by the loader this
// playlist owns), whether it is the current entry, whether the player failed
// on it. A path is listed once. Views follow the row signals; the playlist
// never touches a widget.
class Playlist : public QObject
{
    Q_OBJECT

public:
    // What openPaths made of dropped or named paths.
    struct Opening {
        // The recordings among the files and those below the folders, in
        // the order given; all of them are listed now.
        QStringList recordings;
        // Paths given as files that do not exist, or are no recordings, in
        // the order given.
        QStringList missing;
        QStringList notRecordings;
        // A folder was among the paths: then added counts the folders' and
        // files' recordings that were not listed before, and skipped what
        // the folders held besides.
        bool folders = false;
        int added = 0;
        int skipped = 0;
    };

    // The tracks' caches go to cacheDir.
    explicit Playlist(const QString &cacheDir, QObject *parent = nullptr);
    // The models on loan to the loader's workers come back first.
    ~Playlist() override;

    int count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    VoFileInfoModel *at(int row) const { return m_entries.at(row).file; }
    // -1 when file is not listed.
    int rowOf(const VoFileInfoModel *file) const;
    QList<VoFileInfoModel *> files() const;
    // The listed entry of path, or null.
    VoFileInfoModel *find(const QString &path) const;

    // Lists path at its place in the order unless it is listed already, and
    // queues its track; the entry either way.
    VoFileInfoModel *add(const QString &path);
    // Lists each of paths, oldest first, so that their tracks are built in
    // list order.
    void add(const QStringList &paths);
    // Unlists file and deletes it (at once, or when the worker building it
    // is done). The caller stops playing it first.
    void remove(VoFileInfoModel *file);
    // Classifies paths, lists every recording found (folders recursively)
    // and says what was listed and rejected.
    Opening openPaths(const QStringList &paths);

    // The entry selected for playback, null for none; it need not be listed.
    VoFileInfoModel *current() const { return m_current; }
    void setCurrent(VoFileInfoModel *file);
    // The entry of the latest playback (kept after Stop); null once removed.
    VoFileInfoModel *last() const { return m_last; }
    // The entry after the current one in list order, null at the end.
    VoFileInfoModel *next() const;

    bool isUnplayable(const VoFileInfoModel *file) const;
    void setUnplayable(VoFileInfoModel *file);

    KdTrackLoader *loader() const { return m_loader; }

signals:
    // Around each insertion and removal of one row.
    void entryAboutToBeAdded(int row);
    void entryAdded(int row);
    void entryAboutToBeRemoved(int row);
    void entryRemoved(int row);
    // The row's track, current or unplayable mark changed.
    void entryChanged(int row);
    void currentChanged(VoFileInfoModel *file);
    // file's track is ready, with what reading its GPS log gave (as
    // KdTrackLoader::trackLoaded); whoever shows it reads it now.
    void trackLoaded(VoFileInfoModel *file, TrackStatus status, const QString &error);

private:
    struct Entry {
        VoFileInfoModel *file;
        qint64 modified;
        bool unplayable;
    };
    // Lists path, which is not listed yet, by its modification time.
    VoFileInfoModel *insert(const QString &path, qint64 modified);
    void changed(const VoFileInfoModel *file);

    KdTrackLoader *m_loader;
    QList<Entry> m_entries;
    QHash<QString, VoFileInfoModel *> m_byIdentity;
    // The time each entry was sorted by, read once when it was listed.
    QHash<const VoFileInfoModel *, qint64> m_modified;
    VoFileInfoModel *m_current = nullptr;
    VoFileInfoModel *m_last = nullptr;
};
