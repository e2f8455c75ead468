#ifndef KDPLAYWIDGET_H
#define KDPLAYWIDGET_H

#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "playback/kdframesink.h"

class QLabel;

namespace Ui {
class KdPlayWidget;
}

// The video area: hosts the renderer, zooms and pans the picture, and
// forwards the user's full-screen, key and context-menu requests.
class KdPlayWidget : public QWidget, public KdFrameSink
{
    Q_OBJECT

public:
    explicit KdPlayWidget(QWidget *parent = nullptr);
    ~KdPlayWidget() override;

    // Run on the decoder's thread; touch only the renderer.
    void *lockFrame(int width, int height, int bytes) override;
    void unlockFrame() override;
    void setKeepVideoAspect(bool keep);
    bool keepVideoAspect() const;
    void startVideo();
    void stopVideo();
    // Shows a line over the top of the picture for a few seconds, below the
    // latest ones still showing.
    void showNotice(const QString &text);

    // Called directly by the main window's zoom buttons and keys. Not slots:
    // no child of the form carries these names, so connecting them by name
    // could only fail.
    void on_pushBtn_zoomMin_clicked();
    void on_pushBtn_zoomAdd_clicked();

signals:
    void showCustomMenuSignal(void *data);
    void enterFullscreenSignal();
    void playWidgetKeyEventSignal(int key);
    // A picture of a file is on screen (again at every later one).
    void pictureShown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_KdPlayWidget_customContextMenuRequested(const QPoint &pos);

private:
    void setFrameRect(const QRect &rect);
    void resetZoom();
    void placeNotice();
    void showOverSurface(QWidget *overlay);

    Ui::KdPlayWidget *ui;
    int m_zoomLevel = 0;
    QPoint m_lastMousePos;
    int m_videoActive = 0;
    bool m_frameArrived = false;
    QLabel *m_notice;
    QStringList m_noticeLines;
    QTimer m_noticeTimer;
};

#endif // KDPLAYWIDGET_H
