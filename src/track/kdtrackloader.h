#ifndef KDTRACKLOADER_H
#define KDTRACKLOADER_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>

#include "track/trackstatus.h"

class VoFileInfoModel;

// Builds the tracks of the playlist's models in worker threads, several
// files at once, so that the thread that lists them keeps answering. A model
// is made at once with its identity only; while its track is built the
// model is on loan to a worker: until trackLoaded() nothing but its identity
// (name, paths, file information) may be read, and it is given up only
// through discard(). Lives on the thread that reads the models.
class KdTrackLoader : public QObject
{
    Q_OBJECT

public:
    explicit KdTrackLoader(const QString &cacheDir, QObject *parent = nullptr);
    // Waits for the builds in progress.
    ~KdTrackLoader() override;

    // A model for the recording at path with its track queued for building.
    // The caller owns it (and gives it up through discard()).
    VoFileInfoModel *load(const QString &path);
    // Builds model's track before every other queued one, at once.
    void prioritise(VoFileInfoModel *model);
    // Deletes model now, or as soon as the worker building it is done.
    void discard(VoFileInfoModel *model);
    // Stops building: queued models stay without their track, and the
    // running builds are waited for.
    void shutDown();

    bool isLoading(const VoFileInfoModel *model) const;

    // Runs on the worker right after it built a track, while the model is
    // still on loan to it: for work on the track that should not wait for
    // this thread (the trips' summary reads the file). Set before the
    // first load().
    void setBuildStep(std::function<void(const VoFileInfoModel &)> step);

signals:
    // model's track is ready on the loader's thread, with what reading its
    // GPS log gave: the status and the error beyond it (English, for the
    // log; empty when nothing went wrong).
    void trackLoaded(VoFileInfoModel *model, TrackStatus status, const QString &error);
    // done of total files of the current batch are read; at done == total
    // the batch is over and the next load() starts a new one.
    void progressChanged(int done, int total);

private:
    // Starts workers while there is queued work for them; extra lets one
    // more start than the queue normally uses.
    void startWorkers(bool extra = false);
    // A worker's loop: builds queued models until none is left that it may take.
    void buildQueued();
    // The next model a worker may build, marked running; null when none.
    VoFileInfoModel *takeNext();
    // Takes in built tracks for a share of this turn, the rest on the next.
    void deliverBuilt();
    void finished(VoFileInfoModel *model, TrackStatus status, const QString &error);
    // A queued model that no worker took back on this thread.
    void reclaim(VoFileInfoModel *model);
    void countDone();

    QString m_cacheDir;
    std::function<void(const VoFileInfoModel &)> m_buildStep;
    QThread *m_home;
    // Builds run on the loader's own pool, so that shutting down waits for
    // them and nothing else.
    QThreadPool m_pool;
    int m_parallelBuilds;
    // The workers take their next model themselves, without waiting for
    // this thread: the queue, the running set, the worker count and the
    // shut-down flag are shared under the mutex.
    mutable QMutex m_mutex;
    QList<VoFileInfoModel *> m_queue;
    QSet<VoFileInfoModel *> m_running;
    int m_workers = 0;
    bool m_shutDown = false;
    QSet<VoFileInfoModel *> m_discarded;
    // Built by a worker, not yet taken in on this thread, in the order built.
    struct Built {
        VoFileInfoModel *model = nullptr;
        TrackStatus status = TrackStatus::Read;
        QString error;
    };
    QList<Built> m_built;
    QTimer m_delivery;
    // Files of the current batch: every load() since the loader was last idle.
    int m_batchSize = 0;
    int m_batchDone = 0;
};

Q_DECLARE_METATYPE(TrackStatus)

#endif
