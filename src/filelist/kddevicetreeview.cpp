#include "filelist/kddevicetreeview.h"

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
    // A flat list: no branch column, whose selection highlight would show
    // beside the painted name.
    setRootIsDecorated(false);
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
    connect(playlist, &Playlist::currentChanged, model, [this, playlist](VoFileInfoModel *file) {
        const int row = playlist->rowOf(file);
        if (row >= 0)
            scrollTo(m_itemModel->index(row, 0), QAbstractItemView::EnsureVisible);
    });
}

void KdDeviceTreeView::mousePressEvent(QMouseEvent *event)
{
    if (!indexAt(event->pos()).isValid())
        clearSelection();
    QTreeView::mousePressEvent(event);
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
