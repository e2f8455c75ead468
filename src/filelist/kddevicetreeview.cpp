#include "filelist/kddevicetreeview.h"

#include "filelist/kdtreeitemdelegate.h"
#include "track/vofileinfomodel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

KdDeviceTreeView::KdDeviceTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_itemModel(new QStandardItemModel(0, 1, this))
{
    setModel(m_itemModel);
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

void KdDeviceTreeView::setFileList(const QList<VoFileInfoModel *> &files)
{
    m_itemModel->clear();
    for (VoFileInfoModel *file : files) {
        auto *item = new QStandardItem;
        item->setToolTip(file->filePath());
        item->setData(QVariant::fromValue(file), Qt::UserRole + 1);
        m_itemModel->appendRow(item);
        file->m_listIndex = item->index();
        if (file->m_isCurrent)
            scrollTo(file->m_listIndex, QAbstractItemView::EnsureVisible);
    }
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
