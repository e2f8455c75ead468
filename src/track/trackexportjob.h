#ifndef TRACKEXPORTJOB_H
#define TRACKEXPORTJOB_H

#include <atomic>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>

#include "track/trackdocument.h"

class QThread;
class VoFileInfoModel;

// An export of track files run on a thread of its own, so that the window
// stays responsive however many recordings it holds: progress and the end
// come as signals on the thread that made the job. A cancelled export
// stops after the recording being written and leaves no file behind; an
// existing file at the path stays as it was. The recordings' tracks must
// be built; the job keeps what it writes of them, so the models may go.
class TrackExportJob : public QObject
{
    Q_OBJECT

public:
    // A trip (tripName not empty) is written as one track of all the
    // recordings, otherwise each recording is a track of its own.
    TrackExportJob(const QString &path, TrackFormat format, const QList<const VoFileInfoModel *> &recordings,
                   const QString &tripName = QString(), QObject *parent = nullptr);
    // Cancels a running export and waits for it.
    ~TrackExportJob() override;

    int recordingCount() const { return m_recordings.size(); }
    void start();
    void cancel();

signals:
    // Recordings written so far, 1 to recordingCount(), each value once.
    void progressChanged(int done);
    // error says why the file could not be written; empty when saved or cancelled.
    void finished(bool saved, bool cancelled, const QString &error);

private:
    void run();

    QString m_path;
    TrackFormat m_format;
    QList<TrackSource> m_recordings;
    QString m_tripName;
    std::unique_ptr<QThread> m_thread;
    // Set by the job's thread, read by the export's.
    std::atomic<bool> m_cancelled{false};
};

#endif
