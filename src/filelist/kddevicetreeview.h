#pragma once

#include <QList>
#include <QModelIndex>
#include <QTreeView>

#include <memory>

class KdPlaylistModel;
class KdTreeItemDelegate;
class Playlist;

// The playlist panel's list: one row per recording, painted by
// KdTreeItemDelegate, through a KdPlaylistModel of the playlist it shows.
class KdDeviceTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit KdDeviceTreeView(QWidget *parent);
    ~KdDeviceTreeView() override;

    // Shows playlist from now on, and scrolls to its current entry whenever
    // that changes.
    void setPlaylist(Playlist *playlist);

signals:
    // The mouse button was released over the delete button of this row.
    void willDeleteFileSignal(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    KdPlaylistModel *m_itemModel = nullptr;
    std::unique_ptr<KdTreeItemDelegate> m_delegate;
};
