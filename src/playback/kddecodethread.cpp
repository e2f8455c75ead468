#include "playback/kddecodethread.h"

#include "playback/playbacklog.h"

#include <QMutexLocker>

KdDecodeThread::KdDecodeThread(Function func, void *arg)
    : m_func(func)
    , m_arg(arg)
{
}

KdDecodeThread::~KdDecodeThread()
{
    qCWarning(lcPlayback) << "will destroy thread" << QThread::currentThreadId();
    // wait() alone waits for the function: holding m_mutex around it would
    // deadlock with a thread that has been started but not yet locked it.
    requestInterruption();
    quit();
    wait();
    qCWarning(lcPlayback) << "did destroy thread" << QThread::currentThreadId();
}

void KdDecodeThread::run()
{
    {
        QMutexLocker locker(&m_mutex);
        m_func(m_arg);
    }
    qCWarning(lcPlayback) << "did end run..." << QThread::currentThreadId();
}
