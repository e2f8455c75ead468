/*
 * Paints the rows of the trip list and runs their delete button, which is a drawing made with one
 * hidden QPushButton rather than a widget in each row. editorEvent records the pointer position
 * and the button state (-1 away, 0 hovered, 1 pressed), and paint reads both to draw the button
 * under the pointer. A release over the button goes out as a signal of the view, which also knows
 * whether a trip is folded. The hand cursor is an override for the whole application, taken while
 * hovering and given back on leaving, release or destruction.
 */
#include "filelist/kdtreeitemdelegate.h"

#include "filelist/filelistlog.h"
#include "filelist/filerowgeometry.h"
#include "filelist/kddevicetreeview.h"
#include "filelist/kdplaylistmodel.h"
#include "filelist/listrows.h"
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
    // The button has no parent and is not shown; it lends its style sheet to the drawing in paint.
    m_deleteButton->setStyleSheet(QStringLiteral(
        "QPushButton {border-image: url(:/images_pelmora/images_pelmora/icon_off.png);} "
        "QPushButton:hover {border-image:url(:/images_pelmora/images_pelmora/icon_off_press.png);} "
        "QPushButton:pressed {border-image:url(:/images_pelmora/images_pelmora/icon_off_press.png);}"));
}

KdTreeItemDelegate::~KdTreeItemDelegate()
{
    // The override cursor belongs to the application and would otherwise outlast the delegate.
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

    // Each mouse event starts from the away state, and the old value is kept for comparison so
    // that plain moves do not repaint needlessly. Moving off a hovered button goes from 0 to -1
    // and repaints the viewport; the next move finds -1 both times and does not.
    const int previousState = m_buttonState;
    m_buttonState = -1;
    m_mousePos = mouse->pos();
    if (!deleteButtonRect(option.rect.top()).contains(m_mousePos)) {
        restorePointer();
        if (previousState != m_buttonState)
            m_view->viewport()->update();
        // False hands the event back to the view for its usual handling.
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
        // m_buttonState stays at -1 after a release, so the button is drawn plain until the
        // pointer moves again.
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
    // m_mousePos is shared by all rows, so each row tests it against its own button, and the state
    // shows just where the pointer is.
    if (button.rect.contains(m_mousePos)) {
        if (m_buttonState == 0)
            button.state |= QStyle::State_MouseOver;
        else if (m_buttonState == 1)
            button.state |= QStyle::State_Sunken;
    }
    // The style sheet acts through the button's own style, and passing the button as the widget
    // lets its rules apply to this drawing.
    m_deleteButton->style()->drawControl(QStyle::CE_PushButton, &button, painter, m_deleteButton.get());

    painter->save();
    // Set before the row is painted, as both row painters measure their text with the painter's
    // current font. The save and restore around them keep font and pen from reaching the next row.
    painter->setFont(fileRowFont());
    if (RowKind(index.data(KdPlaylistModel::RowKindRole).toInt()) == RowKind::Trip)
        paintTrip(painter, option, index);
    else
        paintRecording(painter, option, index);
    painter->restore();

    qCDebug(lcFilelist) << "option state" << option.state;
}

namespace {

const QColor kBlue(74, 127, 235);
// The amber of the progress slider's event marks.
const QColor kEventAmber(0xf5, 0xa6, 0x23);

void paintEventMark(QPainter *painter, const QRect &mark)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kEventAmber);
    painter->drawEllipse(mark);
    painter->restore();
}

} // namespace

void KdTreeItemDelegate::paintRecording(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const auto *file = index.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>();
    if (!file)
        return;
    const int top = option.rect.top();
    const QFontMetrics metrics = painter->fontMetrics();

    // A row is filled in once its file's track has been read.
    const bool ready = file->m_trackReady;
    const QColor grey = ready ? QColor(153, 153, 153) : QColor(187, 187, 187);
    const QRect sizeRect = fileSizeRect(top);
    painter->setPen(grey);
    const QString size = ready ? fileSizeText(index.data(KdPlaylistModel::BytesRole).toLongLong()) : QStringLiteral("…");
    painter->drawText(sizeRect, Qt::AlignCenter, metrics.elidedText(size, Qt::ElideMiddle, sizeRect.width()));

    // The room for the name is settled in steps: the place of the row, then the event mark, then
    // the channel marks. The name and its folder hint share what is left, so the order of these
    // steps matters.
    QRect nameRect = index.parent().isValid() ? childNameRect(top) : fileNameRect(top);
    if (index.data(KdPlaylistModel::EventRole).toBool()) {
        paintEventMark(painter, eventMarkRect(nameRect));
        nameRect = afterEventMark(nameRect);
    }
    const bool highlighted = index.data(KdPlaylistModel::CurrentRole).toBool() || (option.state & QStyle::State_MouseOver);
    // Highlighting wins over the red of an unplayable file, so a current row that failed is blue.
    if (highlighted)
        painter->setPen(kBlue);
    else
        painter->setPen(index.data(KdPlaylistModel::UnplayableRole).toBool() ? QColor(224, 82, 82) : grey);
    const QStringList channels = index.data(KdPlaylistModel::ChannelsRole).toStringList();
    nameRect = beforeChannelMarks(nameRect, channels.size());
    const FileNameLine line = fileNameLine(metrics, nameRect, file->fileName(),
                                           index.data(KdPlaylistModel::FolderHintRole).toString());
    painter->drawText(line.nameRect, Qt::AlignLeft | Qt::AlignVCenter, line.name);
    if (!line.hint.isEmpty()) {
        painter->setPen(kFolderHintColour);
        painter->drawText(line.hintRect, Qt::AlignLeft | Qt::AlignVCenter, line.hint);
    }
    paintChannelMarks(painter, top, channels, highlighted ? kBlue : grey);
}

// Outlined, so that they read as marks of the row rather than its name.
void KdTreeItemDelegate::paintChannelMarks(QPainter *painter, int top, const QStringList &marks, const QColor &colour)
{
    if (marks.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font = painter->font();
    font.setPixelSize(10);
    painter->setFont(font);
    painter->setPen(QPen(colour, 1.0));
    for (int i = 0; i < marks.size(); ++i) {
        // A pen one pixel wide is centred on the outline, so the box is drawn half a pixel inside.
        // A mark spanning 10 to 26 is outlined from 10.5 to 25.5, and its strokes fill 10 to 11
        // and 25 to 26, whole pixels within the mark.
        const QRectF box = QRectF(channelMarkRect(top, marks.size(), i)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->drawRoundedRect(box, 3, 3);
        painter->drawText(box, Qt::AlignCenter, marks.at(i));
    }
    painter->restore();
}

// Darker than its clips, so that a drive stands out from the clips below it.
void KdTreeItemDelegate::paintTrip(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const int top = option.rect.top();
    const QFontMetrics metrics = painter->fontMetrics();
    const bool highlighted = index.data(KdPlaylistModel::CurrentRole).toBool() || (option.state & QStyle::State_MouseOver);
    const QColor colour = highlighted ? kBlue : QColor(102, 102, 102);

    const QRect fold = foldMarkRect(top);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, 1.5));
    // Taken from a QRectF, as the centre of a QRect is rounded to whole pixels: for a width of 16
    // from 0 it gives 7 instead of 8.
    const QPointF c = QRectF(fold).center();
    // As y grows downwards, the middle point of the open mark is its lowest and points down, while
    // that of the folded one points right. The fold state is the view's, not the model's.
    if (m_view->isExpanded(index))
        painter->drawPolyline(QPolygonF({c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}));
    else
        painter->drawPolyline(QPolygonF({c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)}));
    painter->restore();

    QRect summary = tripSummaryRect(top);
    if (index.data(KdPlaylistModel::EventRole).toBool()) {
        paintEventMark(painter, eventMarkRect(summary));
        summary = afterEventMark(summary);
    }
    painter->setPen(colour);
    painter->drawText(summary, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, summary.width()));
    // The clip count stands where a recording's row has its size, and stays grey when the row is
    // highlighted.
    const QRect countRect = fileSizeRect(top);
    painter->setPen(QColor(153, 153, 153));
    painter->drawText(countRect, Qt::AlignCenter,
                      metrics.elidedText(index.data(KdPlaylistModel::ClipCountRole).toString(), Qt::ElideRight,
                                         countRect.width()));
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
    // Clears a swallow left over from a double-click whose release landed off the button, which
    // would otherwise eat the release of the next click on it.
    m_swallowRelease = false;
}

void KdTreeItemDelegate::restorePointer()
{
    // Override cursors form a stack, so a restore without an override of our own could drop one
    // set elsewhere.
    if (!m_pointingHand)
        return;
    QApplication::restoreOverrideCursor();
    m_pointingHand = false;
}
