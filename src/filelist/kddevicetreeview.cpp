#include "filelist/kddevicetreeview.h"

#include "filelist/filerowgeometry.h"
#include "filelist/kdplaylistmodel.h"
#include "filelist/kdtreeitemdelegate.h"
#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

KdDeviceTreeView::KdDeviceTreeView(QWidget *parent)
    : QTreeView(parent)
{
    header()->hide();
    // No branch column, whose selection highlight would show beside the
    // painted name: the delegate paints the fold marks and sets clips in.
    setRootIsDecorated(false);
    setIndentation(0);
    setExpandsOnDoubleClick(false);
    setFocusPolicy(Qt::NoFocus);
    // Hover events tell the delegate which row is under the pointer, whatever
    // the platform style, so that its name turns blue.
    viewport()->setAttribute(Qt::WA_Hover);
    // Moves with no button held reach the delegate too: the bin lights up
    // and the hand shows as the pointer passes.
    setMouseTracking(true);
    // Rows beyond the panel's height are reached by a scroll bar too, a
    // narrow one in the window's greys that keeps clear of the bins.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }\n"
        "QScrollBar::handle:vertical { background: #dbdbdb; border-radius: 4px; min-height: 24px; }\n"
        "QScrollBar::handle:vertical:hover { background: #999999; }\n"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }\n"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    qRegisterMetaType<VoFileInfoModel *>("VoFileInfoModel");
    m_delegate = std::make_unique<KdTreeItemDelegate>(this);
    setItemDelegate(m_delegate.get());
}

KdDeviceTreeView::~KdDeviceTreeView() = default;

void KdDeviceTreeView::setPlaylist(Playlist *playlist)
{
    auto *model = new KdPlaylistModel(playlist, this);
    setModel(model);
    delete m_itemModel;
    m_itemModel = model;
    m_playlist = playlist;
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &KdDeviceTreeView::keepWatchedRows);
    connect(model, &QAbstractItemModel::layoutChanged, this, &KdDeviceTreeView::restoreWatchedRows);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &KdDeviceTreeView::keepWatchedRows);
    connect(model, &QAbstractItemModel::rowsInserted, this, &KdDeviceTreeView::restoreWatchedRows);
    connect(playlist, &Playlist::currentChanged, model, [this](VoFileInfoModel *file) {
        const QModelIndex row = m_itemModel->indexOf(file);
        if (row.isValid())
            scrollTo(shownRow(row), QAbstractItemView::EnsureVisible);
    });
}

QModelIndex KdDeviceTreeView::shownRow(const QModelIndex &index) const
{
    QModelIndex shown = index;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
        if (!isExpanded(up))
            shown = up;
    }
    return shown;
}

void KdDeviceTreeView::keepWatchedRows()
{
    // A list at its top stays there: rows listed above the first come into sight.
    m_topRow = verticalScrollBar()->value() > 0 ? indexAt(QPoint(1, 1)) : QModelIndex();
    m_rowsInSight.clear();
    QModelIndexList watched = selectionModel()->selectedIndexes();
    if (m_playlist && m_playlist->current())
        watched << m_itemModel->indexOf(m_playlist->current());
    if (m_topRow.isValid())
        watched << m_topRow;
    for (const QModelIndex &row : qAsConst(watched)) {
        if (row.isValid() && shownRow(row) == row)
            m_rowsInSight << row;
    }
}

// A row in sight before stays in sight: a trip that formed around it opens,
// and the row that was at the top stays there (or its trip's row, folded),
// whatever was listed or grouped above it.
void KdDeviceTreeView::restoreWatchedRows()
{
    for (const QPersistentModelIndex &row : qAsConst(m_rowsInSight)) {
        for (QModelIndex up = row.parent(); row.isValid() && up.isValid(); up = up.parent())
            expand(up);
    }
    m_rowsInSight.clear();
    if (m_topRow.isValid())
        scrollTo(shownRow(m_topRow), QAbstractItemView::PositionAtTop);
    m_topRow = QPersistentModelIndex();
}

bool KdDeviceTreeView::toggleFoldAt(const QPoint &pos)
{
    const QModelIndex row = indexAt(pos);
    if (!row.isValid() || !onFoldMark(pos.x()) || m_itemModel->rowCount(row) == 0)
        return false;
    setExpanded(row, !isExpanded(row));
    return true;
}

void KdDeviceTreeView::mousePressEvent(QMouseEvent *event)
{
    if (!indexAt(event->pos()).isValid())
        clearSelection();
    if (event->button() == Qt::LeftButton)
        toggleFoldAt(event->pos());
    QTreeView::mousePressEvent(event);
}

// The second press of a double-click on a fold mark folds back what the
// first one opened; it plays nothing.
void KdDeviceTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && toggleFoldAt(event->pos()))
        return;
    QTreeView::mouseDoubleClickEvent(event);
}

bool KdDeviceTreeView::viewportEvent(QEvent *event)
{
    // The delegate sees mouse events over rows only; presses, the pointer
    // leaving the list, or moving where there is no row reach it from here.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_delegate->pressStarted();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonRelease:
        m_delegate->restorePointer();
        break;
    case QEvent::MouseMove:
        if (!indexAt(static_cast<QMouseEvent *>(event)->pos()).isValid())
            m_delegate->restorePointer();
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}
