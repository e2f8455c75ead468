#ifndef VOVIDEOWINDOW_H
#define VOVIDEOWINDOW_H

#include "playback/framegeometry.h"
#include "playback/kdframesink.h"

#include <QImage>
#include <QMutex>
#include <QOpenGLFunctions>
#include <QOpenGLWindow>
#include <QSize>

#include <memory>

class QOpenGLShader;
class QOpenGLShaderProgram;
class QOpenGLTexture;

// Draws the latest I420 picture through a YUV-to-RGB fragment shader
// straight onto a native surface of its own: a picture repaints this window
// only, never the window around it. Pictures are written into its buffers
// on the decoder's thread; painting runs on the GUI thread, and uploads each
// picture once, into textures made once per picture size.
class VoVideoWindow : public QOpenGLWindow, public KdFrameSink, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    VoVideoWindow();
    ~VoVideoWindow() override;

    // As VoOpenGLWidget describes them.
    void *lockFrame(int width, int height, int bytes) override;
    void unlockFrame() override;
    void clearFrame();
    void setKeepVideoAspect(bool keep);
    bool keepVideoAspect() const;
    void setViewRect(const QRect &rect);
    QRect viewRect() const;

    // Paints the current picture and reads it back; null before the surface
    // was first shown.
    QImage grabPicture();

signals:
    void updateSignal();

public slots:
    void updateSlot();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    char *buffer(int index) const;
    void uploadLatestFrame();
    void uploadPlanes(const char *frame, int width, int height);
    void drawQuad(const QuadExtent &extent);
    void prepareFirstDraw();
    void releaseGL();

    // Guards the buffers' size and which of them holds the latest picture:
    // the decoder's thread writes them, the GUI thread uploads the latest.
    QMutex m_mutex;
    // Two pictures of one size: the latest one and the one being written.
    std::unique_ptr<char[]> m_buffers;
    int m_bufferBytes = 0;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
    int m_latest = -1;
    int m_filling = 0;
    // The latest picture is not in the textures yet.
    bool m_fresh = false;

    // GUI thread only.
    bool m_keepAspect = true;
    QRect m_viewRect;
    QSize m_textureSize;
    bool m_hasPicture = false;

    QOpenGLShader *m_vertexShader = nullptr;
    QOpenGLShader *m_fragmentShader = nullptr;
    QOpenGLShaderProgram *m_program = nullptr;
    QOpenGLTexture *m_textures[3] = {};

    QMetaObject::Connection m_contextGone;
};

#endif // VOVIDEOWINDOW_H
