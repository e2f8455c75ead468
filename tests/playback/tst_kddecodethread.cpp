/*
 * Runs KdDecodeThread with small plain functions in place of a decoder and checks which thread
 * they run on and how long destruction waits. Two of the functions get a Work through the void
 * pointer, whose atomics and semaphores carry their progress back to the test thread.
 */
#include "playback/kddecodethread.h"

#include <QAtomicPointer>
#include <QSemaphore>
#include <QtTest>

#include <thread>

namespace {

struct Work {
    QAtomicPointer<void> threadId;
    QSemaphore started;
    QSemaphore release;
    QAtomicInt finished;
};

void recordThread(void *arg)
{
    auto *work = static_cast<Work *>(arg);
    work->threadId.storeRelease(QThread::currentThreadId());
}

void blockUntilReleased(void *arg)
{
    auto *work = static_cast<Work *>(arg);
    work->started.release();
    work->release.acquire();
    work->finished.storeRelease(1);
}

void doNothing(void *) {}

} // namespace

class TestKdDecodeThread : public QObject
{
    Q_OBJECT

private slots:
    void runsFunctionOnItsOwnThread();
    void destructorWaitsForFunction();
    void destroyRightAfterStart();
};

void TestKdDecodeThread::runsFunctionOnItsOwnThread()
{
    Work work;
    auto *thread = new KdDecodeThread(recordThread, &work);
    QVERIFY(!thread->parent());
    thread->start(QThread::InheritPriority);
    QVERIFY(thread->wait(10000));
    QVERIFY(work.threadId.loadAcquire());
    QVERIFY(work.threadId.loadAcquire() != QThread::currentThreadId());

    QElapsedTimer timer;
    timer.start();
    delete thread;
    // A finished thread is destroyed at once.
    QVERIFY(timer.elapsed() < 1000);
}

void TestKdDecodeThread::destructorWaitsForFunction()
{
    Work work;
    auto *thread = new KdDecodeThread(blockUntilReleased, &work);
    thread->start();
    // Ensures the function is already running, so the delete below meets a busy thread.
    QVERIFY(work.started.tryAcquire(1, 10000));

    // The function returns a little after the destructor has begun.
    std::thread releaser([&work] {
        QThread::msleep(200);
        work.release.release();
    });
    delete thread;
    // Read straight after the delete: 1 means the destructor returned only after the function's
    // last store.
    QCOMPARE(work.finished.loadAcquire(), 1);
    releaser.join();
}

void TestKdDecodeThread::destroyRightAfterStart()
{
    // The destructor must not hold anything the starting thread needs.
    for (int i = 0; i < 50; ++i) {
        // Nothing waits between start and delete, so the delete may come before the function has
        // run; 50 rounds vary the timing.
        auto *thread = new KdDecodeThread(doNothing, nullptr);
        thread->start();
        delete thread;
    }
}

QTEST_GUILESS_MAIN(TestKdDecodeThread)
#include "tst_kddecodethread.moc"
