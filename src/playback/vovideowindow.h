#ifndef VOVIDEOWINDOW_H
#define VOVIDEOWINDOW_H

#include <QMutex>
#include <QOpenGLFunctions>
#include <QImage>
#include <QOpenGLWindow>

#include <memory>

class QOpenGLShader;
class QOpenGLShaderProgram;
class QOpenGLTexture;

// Draws the latest I420 frame through a YUV-to-RGB fragment shader on a
// native surface of its own: a frame repaints this window only, never the
// window around it. Frames arrive on the decoder's thread (showFrame);
// painting runs on the GUI thread.
class VoVideoWindow : public QOpenGLWindow, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    VoVideoWindow();
    ~VoVideoWindow() override;

    // As VoOpenGLWidget describes them.
    void showFrame(const void *data, int width, int height);
    void clearFrame();
    void setKeepVideoAspect(bool keep);
    bool keepVideoAspect() const;
    void setViewRect(const QRect &rect);
    QRect viewRect() const;

    // Paints the current frame and reads it back; null before the surface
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
    void releaseGL();
    void uploadPlane(int unit, GLuint textureId, int width, int height, const char *pixels);

    QMutex m_mutex;
    std::unique_ptr<char[]> m_frame;
    int m_frameBytes = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_keepAspect = true;
    QRect m_viewRect;

    QOpenGLShader *m_vertexShader = nullptr;
    QOpenGLShader *m_fragmentShader = nullptr;
    QOpenGLShaderProgram *m_program = nullptr;
    QOpenGLTexture *m_textureY = nullptr;
    QOpenGLTexture *m_textureU = nullptr;
    QOpenGLTexture *m_textureV = nullptr;
    GLuint m_textureIdY = 0;
    GLuint m_textureIdU = 0;
    GLuint m_textureIdV = 0;
    int m_uniformY = -1;
    int m_uniformU = -1;
    int m_uniformV = -1;

    QMetaObject::Connection m_contextGone;
};

#endif // VOVIDEOWINDOW_H
