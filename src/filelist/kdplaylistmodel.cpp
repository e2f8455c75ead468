#include "filelist/kdplaylistmodel.h"

#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"

KdPlaylistModel::KdPlaylistModel(Playlist *playlist, QObject *parent)
    : QAbstractListModel(parent)
    , m_playlist(playlist)
{
    connect(playlist, &Playlist::entryAboutToBeAdded, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(playlist, &Playlist::entryAdded, this, [this] { endInsertRows(); });
    connect(playlist, &Playlist::entryAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(playlist, &Playlist::entryRemoved, this, [this] { endRemoveRows(); });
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
    case Qt::ToolTipRole:
        return file->filePath();
    case CurrentRole:
        return file == m_playlist->current();
    case UnplayableRole:
        return m_playlist->isUnplayable(file);
    default:
        return {};
    }
}
