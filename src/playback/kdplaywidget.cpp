/*
 * Lays one or more video renderers out in this widget and turns mouse, wheel and keys into
 * zooming, panning, swapping and signals. Pictures keep fixed numbers: 0 is the main renderer,
 * which this widget feeds as a frame sink itself, and channelSink(i) hands out number i + 1.
 * m_order maps slots to picture numbers, slot 0 being the large one, and m_slots holds the slots'
 * rectangles. Changes of count, order, arrangement or size end in layoutPictures, which places the
 * renderers and restacks them. Input goes the other way: a point finds a slot in m_slots, and
 * m_order gives its picture.
 */
#include "playback/kdplaywidget.h"
#include "ui_kdplaywidget.h"

#include "playback/playbackkeys.h"
#include "playback/playbacklog.h"
#include "playback/voopenglwidget.h"
#include "playback/zoomgeometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <utility>

KdPlayWidget::KdPlayWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::KdPlayWidget)
    , m_sideBySide(new QPushButton(this))
    , m_notice(new QLabel(this))
{
    // Also connects the on_..._clicked and on_..._customContextMenuRequested slots by object name,
    // so renaming one side alone cuts the connection silently.
    ui->setupUi(this);
    ui->widget_zoom->hide();
    ui->widget_show_rgb->hide();
    // The renderers never take input: the pointer acts on this widget, which
    // knows which picture lies under it.
    ui->widget_opengl->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The main picture stays at index 0 for good; setFrameRect and channelSink count on that.
    m_pictures.append(Picture{ui->widget_opengl, 0, QRect()});
    m_order = {0};

    m_sideBySide->setObjectName(QStringLiteral("pushBtn_sideBySide"));
    m_sideBySide->setCheckable(true);
    // With the focus on it, the button would take Space as a click, and the key would no longer
    // reach keyPressEvent.
    m_sideBySide->setFocusPolicy(Qt::NoFocus);
    retranslate();
    m_sideBySide->setStyleSheet(QStringLiteral("QPushButton { background-color: rgba(51, 51, 51, 0.6); color: "
                                               "rgb(255, 255, 255); border: none; padding: 3px 8px; }\n"
                                               "QPushButton:checked { background-color: rgba(74, 127, 235, 0.9); }"));
    m_sideBySide->hide();
    // Only the view changes; corner and inset size are carried over from the arrangement in force.
    connect(m_sideBySide, &QPushButton::toggled, this, [this](bool sideBySide) {
        ChannelArrangement arrangement = m_arrangement;
        arrangement.view = sideBySide ? ChannelView::SideBySide : ChannelView::PictureInPicture;
        setArrangement(arrangement);
    });

    m_notice->setObjectName(QStringLiteral("label_notice"));
    m_notice->setStyleSheet(QStringLiteral("background-color: rgba(51, 51, 51, 0.8);\ncolor: rgb(255, 255, 255);\n"
                                           "font: 12px \"微软雅黑\";\npadding: 4px 8px;"));
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notice->setWordWrap(true);
    m_notice->hide();
    // Long enough to read a path, short enough not to hide the picture.
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(6000);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        m_noticeLines.clear();
        m_notice->hide();
    });
    // A frame was handed over, then the renderer put a picture on screen.
    connect(ui->widget_opengl, &VoOpenGLWidget::updateSignal, this, [this] { m_frameArrived = true; });
    // A renderer also swaps when it repaints without having been given a frame. Such swaps are
    // passed over until the first frame has arrived.
    connect(ui->widget_opengl, &VoOpenGLWidget::frameSwapped, this, [this] {
        if (m_frameArrived)
            emit pictureShown();
    });
}

KdPlayWidget::~KdPlayWidget()
{
    // Frees just the struct of pointers; the widgets it names are children of this one and go with
    // it.
    delete ui;
}

void *KdPlayWidget::lockFrame(int width, int height, int bytes)
{
    return ui->widget_opengl->lockFrame(width, height, bytes);
}

void KdPlayWidget::unlockFrame()
{
    ui->widget_opengl->unlockFrame();
}

// Makes renderers up to the one asked for and keeps them for later calls. With only the main
// picture there, index 2 creates pictures 1, 2 and 3 and returns 3. They stay hidden until
// setChannelCount includes them, and this widget owns them.
KdFrameSink *KdPlayWidget::channelSink(int index)
{
    while (m_pictures.size() < index + 2) {
        auto *renderer = new VoOpenGLWidget(this);
        renderer->setObjectName(QStringLiteral("widget_channel_%1").arg(m_pictures.size()));
        renderer->setKeepVideoAspect(keepVideoAspect());
        renderer->setAttribute(Qt::WA_TransparentForMouseEvents);
        renderer->hide();
        m_pictures.append(Picture{renderer, 0, QRect()});
    }
    return m_pictures.at(index + 1).renderer;
}

// count leaves out the main picture and is cut to the renderers channelSink has made, so the sinks
// must be asked for first. With two made, a count of 3 shows 1 + 2 = 3 pictures.
void KdPlayWidget::setChannelCount(int count)
{
    const int shown = 1 + qBound(0, count, m_pictures.size() - 1);
    // An unchanged count keeps the order, and with it a swap the user made.
    if (shown == m_shown)
        return;
    m_shown = shown;
    // A new count puts the main picture back in the large slot. m_order must hold exactly m_shown
    // entries, as layoutPictures reads one for each slot.
    m_order.clear();
    for (int i = 0; i < m_shown; ++i)
        m_order << i;
    for (int i = m_shown; i < m_pictures.size(); ++i) {
        m_pictures.at(i).renderer->clearFrame();
        m_pictures.at(i).renderer->hide();
    }
    m_sideBySide->setVisible(m_shown > 1);
    layoutPictures();
}

void KdPlayWidget::setArrangement(const ChannelArrangement &arrangement)
{
    const bool changed = arrangement.view != m_arrangement.view || arrangement.corner != m_arrangement.corner
        || arrangement.insetDivisor != m_arrangement.insetDivisor;
    // Stored before setChecked, which emits toggled at once and so calls this method again. That
    // inner call then finds nothing changed and returns; otherwise layout and signal would run
    // twice.
    m_arrangement = arrangement;
    m_sideBySide->setChecked(arrangement.view == ChannelView::SideBySide);
    if (!changed)
        return;
    layoutPictures();
    emit arrangementChanged();
}

// Trades places with whatever is in slot 0: from the order 0, 1, 2, slot 2 gives 2, 1, 0. Slot 0,
// a slot not shown and the -1 of a failed lookup do nothing.
void KdPlayWidget::swapWithMain(int slot)
{
    if (slot <= 0 || slot >= m_shown)
        return;
    std::swap(m_order[0], m_order[slot]);
    layoutPictures();
}

// The button is sized anew because its width follows the text.
void KdPlayWidget::retranslate()
{
    m_sideBySide->setText(tr("并排"));
    m_sideBySide->setToolTip(tr("并排显示各路画面"));
    m_sideBySide->adjustSize();
}

void KdPlayWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Takes a picture number, 0 being the main one, not a channelSink index. One that is not shown is
// not in m_order; indexOf then gives -1, which swapWithMain ignores.
void KdPlayWidget::showLarge(int channel)
{
    swapWithMain(m_order.indexOf(channel));
}

// Each renderer takes its slot; a picture whose size changed starts unzoomed.
// The insets are native surfaces like the large one: raised in slot order,
// the overlays over them all.
void KdPlayWidget::layoutPictures()
{
    m_slots = channelRects(size(), m_shown, m_arrangement);
    for (int slot = 0; slot < m_shown; ++slot) {
        const int picture = m_order.at(slot);
        VoOpenGLWidget *renderer = m_pictures.at(picture).renderer;
        // Compared before setGeometry, which would make the sizes equal. A null frame marks a
        // picture that resizeEvent wants reset even where its slot kept its size.
        const bool resized = renderer->size() != m_slots.at(slot).size();
        renderer->setGeometry(m_slots.at(slot));
        if (resized || m_pictures.at(picture).frame.isNull())
            resetZoom(picture);
        renderer->show();
    }
    for (int slot = 1; slot < m_shown; ++slot)
        m_pictures.at(m_order.at(slot)).renderer->raise();
    raiseOverlays();
}

void KdPlayWidget::raiseOverlays()
{
    // Hidden overlays are skipped because showOverSurface would show them. The list order is the
    // stacking order, so the notice ends on top.
    for (QWidget *overlay : {static_cast<QWidget *>(m_sideBySide), ui->widget_zoom, static_cast<QWidget *>(m_notice)}) {
        if (overlay->isVisible())
            showOverSurface(overlay);
    }
}

// The picture's number rather than its slot; -1 where no slot lies under pos.
int KdPlayWidget::pictureUnder(const QPoint &pos) const
{
    const int slot = pictureAt(m_slots, pos);
    return slot < 0 ? -1 : m_order.at(slot);
}

void KdPlayWidget::setKeepVideoAspect(bool keep)
{
    for (const Picture &picture : qAsConst(m_pictures))
        picture.renderer->setKeepVideoAspect(keep);
}

bool KdPlayWidget::keepVideoAspect() const
{
    return ui->widget_opengl->keepVideoAspect();
}

void KdPlayWidget::startVideo()
{
    m_videoActive = 1;
}

// Zoom levels stay as they are, but zooming is refused until startVideo.
void KdPlayWidget::stopVideo()
{
    m_videoActive = 0;
    for (const Picture &picture : qAsConst(m_pictures))
        picture.renderer->clearFrame();
}

// Keeps the latest three lines, and each new one restarts the timer for all: texts at 0 and 5
// seconds both go at 11.
void KdPlayWidget::showNotice(const QString &text)
{
    m_noticeLines << text;
    while (m_noticeLines.size() > 3)
        m_noticeLines.removeFirst();
    m_notice->setText(m_noticeLines.join(QLatin1Char('\n')));
    // Placed after the text is set, since the wrapped text decides the height.
    placeNotice();
    showOverSurface(m_notice);
    m_noticeTimer.start();
}

// The picture is a native surface: what lies over it must be native too.
// Made so only once this widget exists on screen, and alone: by default a
// native child makes its siblings native, and they their ancestors, and
// native windows around the window's own would take its events.
void KdPlayWidget::showOverSurface(QWidget *overlay)
{
    if (testAttribute(Qt::WA_WState_Created) && !overlay->testAttribute(Qt::WA_NativeWindow)) {
        // Both attributes must be set before WA_NativeWindow, which creates the native window on
        // the spot. This one holds for the whole application.
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        overlay->setAttribute(Qt::WA_DontCreateNativeAncestors);
        overlay->setAttribute(Qt::WA_NativeWindow);
    }
    overlay->show();
    overlay->raise();
}

void KdPlayWidget::placeNotice()
{
    // The margin is 10 on each side: a width of 300 leaves 280. Below 20 the width stops at 0
    // instead of turning negative.
    m_notice->setGeometry(10, 10, qMax(width() - 20, 0), m_notice->heightForWidth(qMax(width() - 20, 0)));
}

void KdPlayWidget::on_pushBtn_zoomAdd_clicked()
{
    zoomIn(m_order.first());
}

void KdPlayWidget::on_pushBtn_zoomMin_clicked()
{
    zoomOut(m_order.first());
}

void KdPlayWidget::zoomIn(int picture)
{
    Picture &p = m_pictures[picture];
    if (m_videoActive != 1 || p.zoomLevel >= kMaxZoomLevel)
        return;
    ++p.zoomLevel;
    // Starts from the present rectangle, so a picture that was panned is zoomed from where it
    // lies.
    setFrameRect(picture, zoomInRect(p.frame, p.renderer->size()));
    showZoomLevel();
}

void KdPlayWidget::zoomOut(int picture)
{
    Picture &p = m_pictures[picture];
    if (m_videoActive != 1)
        return;
    // The level is lowered first, and zoomOutRect gets the new one. From level 1 it reaches 0, and
    // resetZoom fills the slot again, undoing any panning too.
    p.zoomLevel = qMax(p.zoomLevel - 1, 0);
    if (p.zoomLevel > 0) {
        setFrameRect(picture, zoomOutRect(p.frame, p.renderer->size(), p.zoomLevel));
        showZoomLevel();
    } else {
        resetZoom(picture);
    }
}

// The indicator tells the large picture's level.
void KdPlayWidget::showZoomLevel()
{
    const int level = m_pictures.at(m_order.first()).zoomLevel;
    if (level <= 0) {
        ui->label_zoom->setText(QString());
        ui->widget_zoom->hide();
        return;
    }
    ui->label_zoom->setText(QString::asprintf("%dX", level));
    showOverSurface(ui->widget_zoom);
}

void KdPlayWidget::on_KdPlayWidget_customContextMenuRequested(const QPoint &)
{
    emit showCustomMenuSignal(this);
}

void KdPlayWidget::mousePressEvent(QMouseEvent *event)
{
    qCDebug(lcPlayback) << event->button();
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        setCursor(Qt::ClosedHandCursor);
        m_lastMousePos = m_pressPos = event->pos();
        // The slot is kept for the whole drag, so the picture grabbed stays the one acted on when
        // the pointer leaves it.
        m_pressSlot = pictureAt(m_slots, event->pos());
        m_movingInset = false;
    }
}

// A left drag pans a zoomed picture; on an inset that is not zoomed it
// moves the inset, which lands in the nearest corner.
void KdPlayWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_pressSlot < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int picture = m_order.at(m_pressSlot);
    // The step since the last move event, not since the press; panRect and keptInside add it to
    // the present rectangle.
    const QPoint offset = event->pos() - m_lastMousePos;
    if (m_pictures.at(picture).zoomLevel > 0) {
        const Picture &p = m_pictures.at(picture);
        setFrameRect(picture, panRect(p.frame, offset, p.renderer->size()));
    } else if (m_pressSlot > 0 && m_arrangement.view == ChannelView::PictureInPicture
               && (m_movingInset
                   || (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())) {
        // Once set, the inset keeps following even when the pointer returns near the press point.
        // Travel before the threshold is not made up: with a start distance of 10 and events at 4
        // and 12, the inset moves by 8.
        m_movingInset = true;
        VoOpenGLWidget *renderer = m_pictures.at(picture).renderer;
        // Only the renderer moves; m_slots keeps the old place until the release lays the pictures
        // out again.
        renderer->setGeometry(keptInside(renderer->geometry(), offset, size()));
    }
    m_lastMousePos = event->pos();
}

void KdPlayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(lcPlayback) << event->button();
    QWidget::mouseReleaseEvent(event);
    // Slot 0 is left out: the large picture has no corner to move to and nothing to swap with.
    if (event->button() == Qt::LeftButton && m_pressSlot > 0 && m_pressSlot < m_shown) {
        // Asked before the distance, so an inset dragged out and back is not taken for a click. In
        // an unchanged corner setArrangement would return without a layout and leave the inset
        // where it was dropped.
        if (m_movingInset) {
            ChannelArrangement arrangement = m_arrangement;
            arrangement.corner
                = nearestCorner(size(), m_pictures.at(m_order.at(m_pressSlot)).renderer->geometry().center());
            // Dropped back in its own corner, it returns to its place there.
            if (arrangement.corner == m_arrangement.corner)
                layoutPictures();
            else
                setArrangement(arrangement);
        } else if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance()
                   && pictureAt(m_slots, event->pos()) == m_pressSlot) {
            swapWithMain(m_pressSlot);
        }
    }
    // The release of any button ends the drag; further moves are ignored until the next left
    // press.
    m_pressSlot = -1;
    m_movingInset = false;
    m_lastMousePos = QPoint(0, 0);
    setCursor(Qt::ArrowCursor);
}

// Does not call the base class, which would pass the event to mousePressEvent and record a slot.
// The first click on an inset has already swapped it in, and the second release would then swap it
// back.
void KdPlayWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    qCDebug(lcPlayback) << "KdPlayWidget::mouseDoubleClickEvent" << 129;
    if (event->buttons() == Qt::LeftButton) {
        qCDebug(lcPlayback) << event->buttons();
        emit enterFullscreenSignal();
    }
}

void KdPlayWidget::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    qCDebug(lcPlayback) << "is whell event" << delta;
    // The wheel zooms the picture under the pointer, insets included, while the zoom buttons act
    // on the large one. One event is one level, however large its delta.
    const int picture = pictureUnder(event->position().toPoint());
    if (m_videoActive != 1 || picture < 0)
        return;
    if (delta > 0)
        zoomIn(picture);
    else
        zoomOut(picture);
}

void KdPlayWidget::keyPressEvent(QKeyEvent *event)
{
    // Modifiers are part of the code, so Shift+N needs its own case and Ctrl+N does not pass for
    // N.
    const int key = playbackKeyCode(event->key(), event->modifiers());
    qCDebug(lcPlayback) << "key is" << key;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_N:
    case Qt::SHIFT | Qt::Key_N:
        emit playWidgetKeyEventSignal(key);
        break;
    default:
        // The widget holds the window's focus: Escape only leaves full
        // screen, and other keys (Ctrl+N) go on to the window.
        if (key == Qt::Key_Escape && isFullScreen())
            emit enterFullscreenSignal();
        else
            event->ignore();
        break;
    }
}

void KdPlayWidget::resizeEvent(QResizeEvent *event)
{
    // Every frame is cleared, also those of pictures not shown: they are reset when a layout next
    // includes them.
    QWidget::resizeEvent(event);
    // Also while no video is active, so the indicator never shows a stale level.
    for (int picture = 0; picture < m_pictures.size(); ++picture)
        m_pictures[picture].frame = QRect();
    layoutPictures();
    // Keeps 10 pixels from the right and bottom edges: in a width of 400 it spans 361 to 390.
    ui->widget_zoom->setGeometry(width() - 39, height() - 35, 29, 25);
    m_sideBySide->adjustSize();
    m_sideBySide->move(10, height() - 10 - m_sideBySide->height());
    placeNotice();
}

// The renderer keeps its slot's size whatever the zoom: it is told where
// the zoomed picture lies and draws the part of it that shows.
void KdPlayWidget::setFrameRect(int picture, const QRect &rect)
{
    Picture &p = m_pictures[picture];
    p.frame = rect;
    p.renderer->setViewRect(rect);
    // widget_show_rgb follows the main picture's rectangle, whichever slot that picture is in.
    if (picture == 0)
        ui->widget_show_rgb->setGeometry(rect);
}

void KdPlayWidget::resetZoom(int picture)
{
    // The level goes first because showZoomLevel reads it. The rectangle is taken from the
    // renderer's size, so layoutPictures sets the geometry before calling this.
    m_pictures[picture].zoomLevel = 0;
    setFrameRect(picture, QRect(QPoint(0, 0), m_pictures.at(picture).renderer->size()));
    showZoomLevel();
}
