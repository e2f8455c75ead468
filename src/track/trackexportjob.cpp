/*
 * Runs one export on a thread of its own and reports back by signals. The constructor copies what
 * it needs from the models, start() creates the thread once, and run() does the writing there. The
 * atomic flag set by cancel() is looked at between recordings, through the progress callback.
 */
#include "track/trackexportjob.h"

#include <QThread>

TrackExportJob::TrackExportJob(const QString &path, TrackFormat format,
                               const QList<const VoFileInfoModel *> &recordings, const QString &tripName,
                               QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_format(format)
    , m_recordings(trackSources(recordings))
    , m_tripName(tripName)
{
}

TrackExportJob::~TrackExportJob()
{
    cancel();
    // cancel() only raises the flag, and the thread still uses this object's members until run()
    // returns.
    if (m_thread)
        m_thread->wait();
}

void TrackExportJob::start()
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start();
}

void TrackExportJob::cancel()
{
    m_cancelled = true;
}

void TrackExportJob::run()
{
    const ExportProgress progress = [this](int done) {
        emit progressChanged(done);
        return !m_cancelled;
    };
    QString error;
    const bool saved = m_tripName.isEmpty() ? saveTrackFile(m_path, m_format, m_recordings, &error, progress)
                                            : saveTripFile(m_path, m_format, m_tripName, m_recordings, &error, progress);
    // A cancel that comes after the last check still counts as saved, and a write error counts as
    // a failure even when cancelled.
    emit finished(saved, !saved && m_cancelled && error.isEmpty(), error);
}
