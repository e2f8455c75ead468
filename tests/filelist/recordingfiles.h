#pragma once

#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

// A playlist of recordings of the given size, listed in the order they are
// added (each a second newer than the one before), their tracks built. The
// files are sparse and named ".ts", from which no GPS log is extracted: the
// file list only shows names and sizes; or they hold the bytes given.
class RecordingFiles
{
public:
    explicit RecordingFiles(const QString &dir) : m_dir(dir), m_playlist(dir + QStringLiteral("/.cache")) {}

    VoFileInfoModel *add(const QString &name, qint64 size, const QByteArray &content = QByteArray())
    {
        QFile file(QDir(m_dir).filePath(name));
        const QDateTime modified = QDateTime(QDate(2023, 1, 15), QTime(8, 0)).addSecs(m_playlist.count());
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.resize(size)
            || !file.setFileTime(modified, QFileDevice::FileModificationTime))
            return nullptr;
        file.close();
        VoFileInfoModel *model = m_playlist.add(file.fileName());
        if (!QTest::qWaitFor([model] { return model->m_trackReady; }, 5000))
            return nullptr;
        return model;
    }

    QList<VoFileInfoModel *> all() const { return m_playlist.files(); }
    Playlist *playlist() { return &m_playlist; }

private:
    QString m_dir;
    Playlist m_playlist;
};
