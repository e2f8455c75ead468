#include "filelist/kdplaylistmodel.h"

#include "filelist/folderhints.h"
#include "playlist/playlist.h"
#include "track/trackstatus.h"
#include "track/vofileinfomodel.h"

KdPlaylistModel::KdPlaylistModel(Playlist *playlist, QObject *parent)
    : QAbstractListModel(parent)
    , m_playlist(playlist)
{
    connect(playlist, &Playlist::entryAboutToBeAdded, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(playlist, &Playlist::entryAdded, this, [this] {
        m_folderHintsStale = true;
        endInsertRows();
    });
    connect(playlist, &Playlist::entryAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(playlist, &Playlist::entryRemoved, this, [this] {
        m_folderHintsStale = true;
        endRemoveRows();
    });
    connect(playlist, &Playlist::entryChanged, this, [this](int row) {
        const QModelIndex changed = index(row, 0);
        emit dataChanged(changed, changed);
    });
    // The window may let its playlist go before its widgets.
    connect(playlist, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_playlist = nullptr;
        endResetModel();
    });
}

int KdPlaylistModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_playlist ? 0 : m_playlist->count();
}

QVariant KdPlaylistModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    VoFileInfoModel *file = m_playlist->at(index.row());
    switch (role) {
    case FileRole:
        return QVariant::fromValue(file);
    case Qt::ToolTipRole: {
        // The family of GPS layouts its log was read in, and why its map
        // stays empty, once its track is read.
        QString tip = file->filePath();
        if (file->m_trackReady && !file->trackFormat().isEmpty())
            tip += QLatin1Char('\n') + file->trackFormat();
        if (file->m_trackReady && file->trackStatus() != TrackStatus::Read)
            tip += QLatin1Char('\n') + trackStatusText(file->trackStatus());
        return tip;
    }
    case CurrentRole:
        return file == m_playlist->current();
    case UnplayableRole:
        return m_playlist->isUnplayable(file);
    case FolderHintRole:
        if (m_folderHintsStale) {
            const QList<VoFileInfoModel *> files = m_playlist->files();
            QStringList paths;
            for (const VoFileInfoModel *listed : files)
                paths << listed->filePath();
            const QStringList hints = distinguishingFolders(paths);
            m_folderHints.clear();
            for (int i = 0; i < files.size(); ++i)
                m_folderHints.insert(files.at(i), hints.at(i));
            m_folderHintsStale = false;
        }
        return m_folderHints.value(file);
    default:
        return {};
    }
}
