/*
 * Runs saveClip on a worker thread and posts progress and outcome back as queued calls, so the
 * signals fire on the thread the job lives in. Cancelling just sets an atomic flag; the progress
 * callback hands it to saveClip as its return value the next time it is called.
 */
#include "clip/kdclipjob.h"

#include <cmath>

KdClipJob::KdClipJob(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ClipOutcome>();
    qRegisterMetaType<ClipManifest>();
}

KdClipJob::~KdClipJob()
{
    if (!m_thread)
        return;
    m_cancelled = true;
    m_thread->wait();
    delete m_thread;
}

bool KdClipJob::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void KdClipJob::start(const ClipRequest &request)
{
    if (isRunning())
        return;
    delete m_thread;
    m_cancelled = false;
    // Starting at -1 lets the first report through even at fraction 0, which is above -0.99.
    m_reported = -1.0;
    m_thread = QThread::create([this, request] {
        m_elapsed.start();
        ClipManifest manifest;
        QString error;
        const ClipOutcome outcome = saveClip(
            request,
            [this](double fraction) {
                report(fraction);
                return !m_cancelled;
            },
            &manifest, &error);
        QMetaObject::invokeMethod(
            this, [this, outcome, error, manifest] { emit finished(outcome, error, manifest); },
            Qt::QueuedConnection);
    });
    m_thread->start();
}

void KdClipJob::cancel()
{
    m_cancelled = true;
}

void KdClipJob::report(double fraction)
{
    // A hundred steps are smooth enough for a bar; more only flood the queue.
    if (fraction < m_reported + 0.01 && fraction < 1.0)
        return;
    m_reported = fraction;
    const qint64 elapsed = m_elapsed.elapsed();
    // Assumes a steady pace: 10 s spent at fraction 0.25 leaves 10 * 0.75 / 0.25 = 30 s.
    const qint64 left = fraction > 0.02 ? qint64(std::llround(double(elapsed) * (1.0 - fraction) / fraction)) : -1;
    QMetaObject::invokeMethod(
        this, [this, fraction, left] { emit progressed(fraction, left); }, Qt::QueuedConnection);
}
