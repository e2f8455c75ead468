#include "playback/kdplaywidget.h"
#include "ui_kdplaywidget.h"

#include "playback/playbackkeys.h"
#include "playback/playbacklog.h"
#include "playback/zoomgeometry.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

KdPlayWidget::KdPlayWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::KdPlayWidget)
    , m_notice(new QLabel(this))
{
    ui->setupUi(this);
    ui->widget_zoom->hide();
    ui->widget_show_rgb->hide();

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
    connect(ui->widget_opengl, &VoOpenGLWidget::frameSwapped, this, [this] {
        if (m_frameArrived)
            emit pictureShown();
    });
}

KdPlayWidget::~KdPlayWidget()
{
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

void KdPlayWidget::setKeepVideoAspect(bool keep)
{
    ui->widget_opengl->setKeepVideoAspect(keep);
}

bool KdPlayWidget::keepVideoAspect() const
{
    return ui->widget_opengl->keepVideoAspect();
}

void KdPlayWidget::startVideo()
{
    m_videoActive = 1;
}

void KdPlayWidget::stopVideo()
{
    m_videoActive = 0;
    ui->widget_opengl->clearFrame();
}

void KdPlayWidget::showNotice(const QString &text)
{
    m_noticeLines << text;
    while (m_noticeLines.size() > 3)
        m_noticeLines.removeFirst();
    m_notice->setText(m_noticeLines.join(QLatin1Char('\n')));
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
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        overlay->setAttribute(Qt::WA_DontCreateNativeAncestors);
        overlay->setAttribute(Qt::WA_NativeWindow);
    }
    overlay->show();
    overlay->raise();
}

void KdPlayWidget::placeNotice()
{
    m_notice->setGeometry(10, 10, qMax(width() - 20, 0), m_notice->heightForWidth(qMax(width() - 20, 0)));
}

void KdPlayWidget::on_pushBtn_zoomAdd_clicked()
{
    if (m_videoActive != 1)
        return;
    if (m_zoomLevel >= kMaxZoomLevel) {
        m_zoomLevel = kMaxZoomLevel;
        return;
    }
    ++m_zoomLevel;
    ui->label_zoom->setText(QString::asprintf("%dX", m_zoomLevel));
    setFrameRect(zoomInRect(ui->widget_show_rgb->geometry(), size()));
    showOverSurface(ui->widget_zoom);
}

void KdPlayWidget::on_pushBtn_zoomMin_clicked()
{
    if (m_videoActive != 1)
        return;
    m_zoomLevel = qMax(m_zoomLevel - 1, 0);
    if (m_zoomLevel > 0) {
        setFrameRect(zoomOutRect(ui->widget_show_rgb->geometry(), size(), m_zoomLevel));
        ui->label_zoom->setText(QString::asprintf("%dX", m_zoomLevel));
    } else {
        resetZoom();
    }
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
        m_lastMousePos = event->pos();
    }
}

void KdPlayWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Only a left-button drag pans: other buttons never stored a start point.
    if (m_zoomLevel <= 0 || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint offset = event->pos() - m_lastMousePos;
    setFrameRect(panRect(ui->widget_show_rgb->geometry(), offset, size()));
    m_lastMousePos = event->pos();
}

void KdPlayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(lcPlayback) << event->button();
    QWidget::mouseReleaseEvent(event);
    m_lastMousePos = QPoint(0, 0);
    setCursor(Qt::ArrowCursor);
}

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
    if (m_videoActive != 1)
        return;
    if (delta > 0)
        on_pushBtn_zoomAdd_clicked();
    else
        on_pushBtn_zoomMin_clicked();
}

void KdPlayWidget::keyPressEvent(QKeyEvent *event)
{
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
    QWidget::resizeEvent(event);
    // Also while no video is active, so the indicator never shows a stale level.
    if (m_zoomLevel > 0)
        resetZoom();
    setFrameRect(QRect(QPoint(0, 0), size()));
    ui->widget_zoom->setGeometry(width() - 39, height() - 35, 29, 25);
    placeNotice();
}

// The renderer keeps the widget's size whatever the zoom: it is told where
// the zoomed picture lies and draws the part of it that shows.
void KdPlayWidget::setFrameRect(const QRect &rect)
{
    ui->widget_show_rgb->setGeometry(rect);
    ui->widget_opengl->setGeometry(QRect(QPoint(0, 0), size()));
    ui->widget_opengl->setViewRect(rect);
}

void KdPlayWidget::resetZoom()
{
    m_zoomLevel = 0;
    setFrameRect(QRect(QPoint(0, 0), size()));
    ui->label_zoom->setText(QString());
    ui->widget_zoom->hide();
}
