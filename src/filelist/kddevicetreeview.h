#pragma once

#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

#include <memory>

class KdPlaylistModel;
class KdTreeItemDelegate;
class Playlist;

// The playlist panel's list: a row per trip with its clips below it, folded
// or open, and a row per recording outside a trip, painted by
// KdTreeItemDelegate, through a KdPlaylistModel of the playlist it shows.
// A press on a trip's fold mark folds or opens it; a double-click elsewhere
// is the window's (it plays the row). Regrouping the trips never hides or
// scrolls away what the user was looking at.
class KdDeviceTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit KdDeviceTreeView(QWidget *parent);
    ~KdDeviceTreeView() override;

    // Shows playlist from now on, and scrolls to its current entry whenever
    // that changes.
    void setPlaylist(Playlist *playlist);
    KdPlaylistModel *playlistModel() const { return m_itemModel; }

signals:
    // The mouse button was released over the delete button of this row.
    void willDeleteFileSignal(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // The row of index, or the row of its trip while that is folded.
    QModelIndex shownRow(const QModelIndex &index) const;
    bool toggleFoldAt(const QPoint &pos);
    void keepWatchedRows();
    void restoreWatchedRows();

    // Before a regrouping: the row at the top (unless the list was at its
    // top), and it and the current and selected rows if they were in sight.
    QPersistentModelIndex m_topRow;
    QList<QPersistentModelIndex> m_rowsInSight;

    KdPlaylistModel *m_itemModel = nullptr;
    QPointer<Playlist> m_playlist;
    std::unique_ptr<KdTreeItemDelegate> m_delegate;
};
