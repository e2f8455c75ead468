#ifndef REPAIRJOB_H
#define REPAIRJOB_H

#include <atomic>
#include <memory>

#include <QObject>
#include <QString>

#include "repair/recordingrepair.h"

class QThread;

// A repair run on a thread of its own, for the window: it reports its
// progress and its result as signals on the thread that made the job, and
// stops early when cancelled (leaving nothing behind).
class RepairJob : public QObject
{
    Q_OBJECT

public:
    RepairJob(const QString &recording, const QString &reference, const QString &output,
              QObject *parent = nullptr);
    // Cancels a running repair and waits for it.
    ~RepairJob() override;

    void start();
    void cancel();

signals:
    // 0 to 100, each value once.
    void progressChanged(int percent);
    void finished(const RepairResult &result);

private:
    RecordingRepair m_repair;
    std::unique_ptr<QThread> m_thread;
    // Set by the window's thread, read by the repair's.
    std::atomic<bool> m_cancelled{false};
    // Only the repair's thread touches it.
    int m_percent = -1;
};

Q_DECLARE_METATYPE(RepairResult)

#endif
