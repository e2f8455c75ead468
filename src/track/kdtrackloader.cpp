#include "track/kdtrackloader.h"

#include <QFileInfo>
#include <QThread>

#include "track/vofileinfomodel.h"

namespace {

// Building a track is mostly reading the recording: a few at once keep a
// card reader or disk busy without crowding the processor.
const int maxParallelBuilds = 6;

} // namespace

KdTrackLoader::KdTrackLoader(const QString &cacheDir, QObject *parent)
    : QObject(parent)
    , m_cacheDir(cacheDir)
    , m_parallelBuilds(qBound(1, QThread::idealThreadCount(), maxParallelBuilds))
{
    // For queued connections to trackLoaded().
    qRegisterMetaType<VoFileInfoModel *>();
    // One thread more than the queue uses, for a track that is wanted now.
    m_pool.setMaxThreadCount(m_parallelBuilds + 1);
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
    if (m_shutDown)
        return model;
    m_queue.append(model);
    ++m_batchSize;
    emit progressChanged(m_batchDone, m_batchSize);
    startQueued();
    return model;
}

void KdTrackLoader::prioritise(VoFileInfoModel *model)
{
    if (!m_queue.removeOne(model))
        return;
    if (m_busyCachePaths.contains(model->cachePath()))
        m_queue.prepend(model);
    else
        start(model);
}

void KdTrackLoader::discard(VoFileInfoModel *model)
{
    if (m_running.contains(model)) {
        m_discarded.insert(model);
        return;
    }
    if (m_queue.removeOne(model)) {
        ++m_batchDone;
        emit progressChanged(m_batchDone, m_batchSize);
        if (m_batchDone == m_batchSize)
            m_batchDone = m_batchSize = 0;
    }
    delete model;
}

void KdTrackLoader::shutDown()
{
    m_shutDown = true;
    m_queue.clear();
    m_pool.waitForDone();
    // The finished builds' notices are still queued; the models are back on
    // this thread already.
    for (VoFileInfoModel *model : qAsConst(m_running)) {
        if (m_discarded.contains(model))
            delete model;
        else
            model->m_trackReady = true;
    }
    m_running.clear();
    m_discarded.clear();
    m_busyCachePaths.clear();
}

bool KdTrackLoader::isLoading(const VoFileInfoModel *model) const
{
    auto *key = const_cast<VoFileInfoModel *>(model);
    return m_running.contains(key) || m_queue.contains(key);
}

void KdTrackLoader::startQueued()
{
    for (int i = 0; i < m_queue.size() && m_running.size() < m_parallelBuilds;) {
        VoFileInfoModel *model = m_queue.at(i);
        if (m_busyCachePaths.contains(model->cachePath())) {
            ++i;
            continue;
        }
        m_queue.removeAt(i);
        start(model);
    }
}

void KdTrackLoader::start(VoFileInfoModel *model)
{
    m_running.insert(model);
    m_busyCachePaths.insert(model->cachePath());
    // A worker can only take in an object that belongs to no thread; its
    // samples must be made on the thread the model lives in.
    model->moveToThread(nullptr);
    QThread *home = thread();
    m_pool.start([this, model, home] {
        model->moveToThread(QThread::currentThread());
        model->loadTrack();
        model->moveToThread(home);
        QMetaObject::invokeMethod(this, [this, model] { finished(model); }, Qt::QueuedConnection);
    });
}

void KdTrackLoader::finished(VoFileInfoModel *model)
{
    if (!m_running.remove(model))
        return;
    m_busyCachePaths.remove(model->cachePath());
    if (m_discarded.remove(model)) {
        delete model;
    } else {
        model->m_trackReady = true;
        emit trackLoaded(model);
    }
    ++m_batchDone;
    emit progressChanged(m_batchDone, m_batchSize);
    if (m_batchDone == m_batchSize)
        m_batchDone = m_batchSize = 0;
    startQueued();
}
