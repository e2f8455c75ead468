/*
 * Runs the function once, without an event loop, and blocks in the destructor until it has
 * returned.
 */
#include "playback/kddecodethread.h"

#include "playback/playbacklog.h"

KdDecodeThread::KdDecodeThread(Function func, void *arg)
    : m_func(func)
    , m_arg(arg)
{
}

KdDecodeThread::~KdDecodeThread()
{
    qCDebug(lcPlayback) << "will destroy thread" << QThread::currentThreadId();
    // wait() alone waits for the function.
    requestInterruption();
    quit();
    // Destroying a QThread that is still running aborts the program.
    wait();
    qCDebug(lcPlayback) << "did destroy thread" << QThread::currentThreadId();
}

void KdDecodeThread::run()
{
    m_func(m_arg);
    qCDebug(lcPlayback) << "did end run..." << QThread::currentThreadId();
}
