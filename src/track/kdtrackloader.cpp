#include "track/kdtrackloader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "track/vofileinfomodel.h"

namespace {

// Building a track is mostly reading the recording: a few at once keep a
// card reader or disk busy without crowding the processor.
const int maxParallelBuilds = 6;
// The part of a turn of the event loop that taking in built tracks may use.
const qint64 deliveryShareMs = 10;

} // namespace

KdTrackLoader::KdTrackLoader(const QString &cacheDir, QObject *parent)
    : QObject(parent)
    , m_cacheDir(cacheDir)
    , m_home(thread())
    , m_parallelBuilds(qBound(1, QThread::idealThreadCount(), maxParallelBuilds))
{
    // For queued connections to trackLoaded().
    qRegisterMetaType<VoFileInfoModel *>();
    qRegisterMetaType<TrackStatus>();
    // One thread more than the queue uses, for a track that is wanted now.
    m_pool.setMaxThreadCount(m_parallelBuilds + 1);
    m_delivery.setSingleShot(true);
    m_delivery.setInterval(0);
    connect(&m_delivery, &QTimer::timeout, this, &KdTrackLoader::deliverBuilt);
}

KdTrackLoader::~KdTrackLoader()
{
    shutDown();
}

VoFileInfoModel *KdTrackLoader::load(const QString &path)
{
    const QFileInfo fi(path);
    auto *model = new VoFileInfoModel(fi.fileName(), fi.absoluteFilePath(), m_cacheDir,
                                      VoFileInfoModel::DeferTrack());
    {
        QMutexLocker locker(&m_mutex);
        if (m_shutDown)
            return model;
        // A worker can only take in an object that belongs to no thread; its
        // samples must be made on the thread the model lives in.
        model->moveToThread(nullptr);
        m_queue.append(model);
    }
    ++m_batchSize;
    emit progressChanged(m_batchDone, m_batchSize);
    startWorkers();
    return model;
}

void KdTrackLoader::prioritise(VoFileInfoModel *model)
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_queue.removeOne(model))
            return;
        m_queue.prepend(model);
    }
    startWorkers(true);
}

void KdTrackLoader::discard(VoFileInfoModel *model)
{
    bool queued = false;
    {
        QMutexLocker locker(&m_mutex);
        if (m_running.contains(model)) {
            m_discarded.insert(model);
            return;
        }
        queued = m_queue.removeOne(model);
    }
    if (queued) {
        reclaim(model);
        countDone();
    }
    delete model;
}

void KdTrackLoader::shutDown()
{
    QList<VoFileInfoModel *> queued;
    {
        QMutexLocker locker(&m_mutex);
        m_shutDown = true;
        queued.swap(m_queue);
    }
    m_pool.waitForDone();
    m_built.clear();
    for (VoFileInfoModel *model : qAsConst(queued))
        reclaim(model);
    // The finished builds were not taken in; the models are back on this
    // thread already.
    for (VoFileInfoModel *model : qAsConst(m_running)) {
        if (m_discarded.contains(model))
            delete model;
        else
            model->m_trackReady = true;
    }
    m_running.clear();
    m_discarded.clear();
}

void KdTrackLoader::setBuildStep(std::function<void(const VoFileInfoModel &)> step)
{
    m_buildStep = std::move(step);
}

bool KdTrackLoader::isLoading(const VoFileInfoModel *model) const
{
    auto *key = const_cast<VoFileInfoModel *>(model);
    QMutexLocker locker(&m_mutex);
    return m_running.contains(key) || m_queue.contains(key);
}

void KdTrackLoader::startWorkers(bool extra)
{
    QMutexLocker locker(&m_mutex);
    const int limit = m_parallelBuilds + (extra ? 1 : 0);
    // A wanted model gets the spare worker even while every other worker is busy.
    for (int free = limit - m_workers; free > 0 && (extra ? !m_queue.isEmpty() : m_queue.size() > m_workers) && !m_shutDown;
         --free) {
        ++m_workers;
        m_pool.start([this] { buildQueued(); });
    }
}

VoFileInfoModel *KdTrackLoader::takeNext()
{
    QMutexLocker locker(&m_mutex);
    if (!m_queue.isEmpty() && !m_shutDown) {
        VoFileInfoModel *model = m_queue.takeFirst();
        m_running.insert(model);
        return model;
    }
    --m_workers;
    return nullptr;
}

void KdTrackLoader::buildQueued()
{
    while (VoFileInfoModel *model = takeNext()) {
        model->moveToThread(QThread::currentThread());
        const VoFileInfoModel::LoadResult result = model->loadTrack();
        if (m_buildStep)
            m_buildStep(*model);
        model->moveToThread(m_home);
        bool first = false;
        {
            QMutexLocker locker(&m_mutex);
            first = m_built.isEmpty();
            m_built.append(Built{model, result.status, result.error});
        }
        if (first)
            QMetaObject::invokeMethod(&m_delivery, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    }
}

// What follows a track's arrival on this thread (its trip, its row) costs
// a fraction of a millisecond; hundreds arriving at once would freeze the
// window, so each turn of the event loop takes in what fits its share. A
// timer brings the next share: timers and input that wait meanwhile go
// first, where queued calls one after another would keep them waiting.
void KdTrackLoader::deliverBuilt()
{
    QElapsedTimer spent;
    spent.start();
    for (;;) {
        Built built;
        {
            QMutexLocker locker(&m_mutex);
            if (m_built.isEmpty())
                return;
            if (spent.elapsed() >= deliveryShareMs) {
                m_delivery.start();
                return;
            }
            built = m_built.takeFirst();
        }
        finished(built.model, built.status, built.error);
    }
}

void KdTrackLoader::finished(VoFileInfoModel *model, TrackStatus status, const QString &error)
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_running.remove(model))
            return;
    }
    if (m_discarded.remove(model)) {
        delete model;
    } else {
        model->m_trackReady = true;
        emit trackLoaded(model, status, error);
    }
    countDone();
    startWorkers();
}

void KdTrackLoader::countDone()
{
    ++m_batchDone;
    emit progressChanged(m_batchDone, m_batchSize);
    if (m_batchDone == m_batchSize)
        m_batchDone = m_batchSize = 0;
}

void KdTrackLoader::reclaim(VoFileInfoModel *model)
{
    model->moveToThread(m_home);
}
