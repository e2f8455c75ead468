#ifndef VOOPENGLWIDGET_H
#define VOOPENGLWIDGET_H

#include "playback/kdframesink.h"

#include <QImage>
#include <QRect>
#include <QWidget>

class VoVideoWindow;

// The video area's renderer: the latest I420 picture drawn through a
// YUV-to-RGB shader on a native GL surface of its own (VoVideoWindow), so a
// video frame repaints the picture only and not the window around it.
// Pictures are written into it on the decoder's thread (KdFrameSink); one
// equal to the picture shown repaints nothing.
class VoOpenGLWidget : public QWidget, public KdFrameSink
{
    Q_OBJECT

public:
    explicit VoOpenGLWidget(QWidget *parent = nullptr);
    ~VoOpenGLWidget() override;

    void *lockFrame(int width, int height, int bytes) override;
    void unlockFrame() override;
    void clearFrame();

    void setKeepVideoAspect(bool keep);
    bool keepVideoAspect() const;

    // Where the whole picture area lies in the widget's coordinates: larger
    // than the widget and partly outside it when zoomed. Only the visible
    // part is drawn, so the cost does not grow with the zoom. Logical
    // pixels, as every size here; the picture is drawn in device pixels.
    void setViewRect(const QRect &rect);
    QRect viewRect() const;

    // The picture as drawn now, in device pixels (the image carries the
    // ratio); null before the widget was first shown.
    QImage grabFramebuffer();
    VoVideoWindow *videoWindow() const { return m_window; }

signals:
    // A new picture arrived (emitted on the decoder's thread), and a paint
    // of the surface reached the screen.
    void updateSignal();
    void frameSwapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VoVideoWindow *m_window;
    QWidget *m_container;
};

#endif // VOOPENGLWIDGET_H
