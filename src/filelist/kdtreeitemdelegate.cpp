#include "filelist/kdtreeitemdelegate.h"

#include "filelist/filelistlog.h"
#include "filelist/filerowgeometry.h"
#include "filelist/kddevicetreeview.h"
#include "filelist/kdplaylistmodel.h"
#include "track/vofileinfomodel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

KdTreeItemDelegate::KdTreeItemDelegate(KdDeviceTreeView *view, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_deleteButton(std::make_unique<QPushButton>())
    , m_view(view)
{
    m_deleteButton->setStyleSheet(QStringLiteral(
        "QPushButton {border-image: url(:/images_pelmora/images_pelmora/icon_off.png);} "
        "QPushButton:hover {border-image:url(:/images_pelmora/images_pelmora/icon_off_press.png);} "
        "QPushButton:pressed {border-image:url(:/images_pelmora/images_pelmora/icon_off_press.png);}"));
}

KdTreeItemDelegate::~KdTreeItemDelegate()
{
    restorePointer();
}

QSize KdTreeItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return fileRowSize();
}

QWidget *KdTreeItemDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

bool KdTreeItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;

    const int previousState = m_buttonState;
    m_buttonState = -1;
    m_mousePos = mouse->pos();
    if (!deleteButtonRect(option.rect.top()).contains(m_mousePos)) {
        restorePointer();
        if (previousState != m_buttonState)
            m_view->viewport()->update();
        return false;
    }

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_buttonState = 1;
        break;
    case QEvent::MouseButtonDblClick:
        // The first click of the pair has removed a file already; the
        // second release would remove the one that moved up under the bin.
        m_swallowRelease = true;
        break;
    case QEvent::MouseButtonRelease:
        restorePointer();
        m_view->viewport()->update();
        if (m_swallowRelease) {
            m_swallowRelease = false;
            return true;
        }
        // The receiver may rebuild the list: nothing of the row is used after this.
        emit m_view->willDeleteFileSignal(index);
        return true;
    case QEvent::MouseMove:
        m_buttonState = 0;
        showPointingHand();
        break;
    default:
        break;
    }
    if (previousState != m_buttonState)
        m_view->viewport()->update();
    // Consumed, so that a press on the button does not select the row.
    return true;
}

void KdTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int top = option.rect.top();

    QStyleOptionButton button;
    button.state = QStyle::State_Enabled;
    button.rect = deleteButtonRect(top);
    if (button.rect.contains(m_mousePos)) {
        if (m_buttonState == 0)
            button.state |= QStyle::State_MouseOver;
        else if (m_buttonState == 1)
            button.state |= QStyle::State_Sunken;
    }
    m_deleteButton->style()->drawControl(QStyle::CE_PushButton, &button, painter, m_deleteButton.get());

    const auto *file = index.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>();
    if (!file)
        return;

    painter->save();
    painter->setFont(fileRowFont());
    const QFontMetrics metrics = painter->fontMetrics();

    // A row is filled in once its file's track has been read.
    const bool ready = file->m_trackReady;
    const QColor grey = ready ? QColor(153, 153, 153) : QColor(187, 187, 187);
    const QRect sizeRect = fileSizeRect(top);
    painter->setPen(grey);
    const QString size = ready ? fileSizeText(file->fileInfo().size()) : QStringLiteral("…");
    painter->drawText(sizeRect, Qt::AlignCenter, metrics.elidedText(size, Qt::ElideMiddle, sizeRect.width()));

    const QRect nameRect = fileNameRect(top);
    const bool highlighted = index.data(KdPlaylistModel::CurrentRole).toBool() || (option.state & QStyle::State_MouseOver);
    if (highlighted)
        painter->setPen(QColor(74, 127, 235));
    else
        painter->setPen(index.data(KdPlaylistModel::UnplayableRole).toBool() ? QColor(224, 82, 82) : grey);
    const FileNameLine line = fileNameLine(metrics, nameRect, file->fileName(),
                                           index.data(KdPlaylistModel::FolderHintRole).toString());
    painter->drawText(line.nameRect, Qt::AlignLeft | Qt::AlignVCenter, line.name);
    if (!line.hint.isEmpty()) {
        painter->setPen(kFolderHintColour);
        painter->drawText(line.hintRect, Qt::AlignLeft | Qt::AlignVCenter, line.hint);
    }
    painter->restore();

    qCDebug(lcFilelist) << "option state" << option.state;
}

void KdTreeItemDelegate::showPointingHand()
{
    // One override at a time, however many moves arrive over the button.
    if (m_pointingHand)
        return;
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    m_pointingHand = true;
}

void KdTreeItemDelegate::pressStarted()
{
    m_swallowRelease = false;
}

void KdTreeItemDelegate::restorePointer()
{
    if (!m_pointingHand)
        return;
    QApplication::restoreOverrideCursor();
    m_pointingHand = false;
}
