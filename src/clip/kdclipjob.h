#ifndef KDCLIPJOB_H
#define KDCLIPJOB_H

#include <atomic>

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include "clip/clipsaver.h"

// One save of a clip on a thread of its own, so that the window stays
// usable: its progress with an estimate of the time left, a cancel that
// leaves nothing behind, and the outcome, all as signals on the thread that
// made the job.
class KdClipJob : public QObject
{
    Q_OBJECT

public:
    explicit KdClipJob(QObject *parent = nullptr);
    // Cancels a save still running and waits for it to stop.
    ~KdClipJob() override;

    void start(const ClipRequest &request);
    void cancel();
    bool isRunning() const;

signals:
    // fraction 0 to 1; msLeft -1 while there is no estimate yet.
    void progressed(double fraction, qint64 msLeft);
    void finished(ClipOutcome outcome, const QString &error, const ClipManifest &manifest);

private:
    void report(double fraction);

    QThread *m_thread = nullptr;
    // Set by the job's thread, read by the saving thread between steps.
    std::atomic_bool m_cancelled{false};
    // Both only touched by the saving thread while it runs.
    QElapsedTimer m_elapsed;
    double m_reported = -1.0;
};

Q_DECLARE_METATYPE(ClipOutcome)
Q_DECLARE_METATYPE(ClipManifest)

#endif
