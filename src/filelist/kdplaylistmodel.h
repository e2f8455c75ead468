#pragma once

#include <QAbstractListModel>
#include <QHash>

class Playlist;
class VoFileInfoModel;

// The playlist as the file list shows it: one row per entry, in the
// playlist's order, following its row signals. The row's data are its file
// model (FileRole), its path (as tool tip), its marks, and the folders that
// tell it apart from entries of the same name.
class KdPlaylistModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        FileRole = Qt::UserRole + 1, // VoFileInfoModel *, not owned
        CurrentRole,                 // bool: the entry selected for playback
        UnplayableRole,              // bool: the player failed on it
        FolderHintRole,              // QString: empty unless another entry has its name
    };

    explicit KdPlaylistModel(Playlist *playlist, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    Playlist *m_playlist;
    // Worked out again on the first look after the entries changed.
    mutable QHash<const VoFileInfoModel *, QString> m_folderHints;
    mutable bool m_folderHintsStale = true;
};
