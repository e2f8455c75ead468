/*
 * Runs a RecordingRepair on a worker thread and turns its progress and result into signals.
 */
#include "repair/repairjob.h"

#include <QThread>

RepairJob::RepairJob(const QString &recording, const QString &reference, const QString &output, QObject *parent)
    : QObject(parent), m_repair(recording, reference, output)
{
    // Queued signals across threads need the type registered.
    qRegisterMetaType<RepairResult>();
    m_repair.setProgressHandler([this](double done) {
        // 0.421 and 0.429 both give 42, emitted once.
        const int percent = qBound(0, int(done * 100), 100);
        if (percent != m_percent) {
            m_percent = percent;
            emit progressChanged(percent);
        }
        return !m_cancelled;
    });
}

RepairJob::~RepairJob()
{
    // The thread's lambda uses this object, so it must end first.
    cancel();
    if (m_thread)
        m_thread->wait();
}

void RepairJob::start()
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { emit finished(m_repair.run()); }));
    m_thread->start();
}

void RepairJob::cancel()
{
    m_cancelled = true;
}
