#ifndef VOOPENGLWIDGET_H
#define VOOPENGLWIDGET_H

#include <QMutex>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <memory>

class QOpenGLShader;
class QOpenGLShaderProgram;
class QOpenGLTexture;

// Draws the latest I420 frame through a YUV-to-RGB fragment shader. Frames
// arrive on the decoder's thread (showFrame); painting runs on the GUI thread.
class VoOpenGLWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit VoOpenGLWidget(QWidget *parent = nullptr);
    ~VoOpenGLWidget() override;

    // Copies width x height x 3 / 2 bytes of dense I420 from data.
    void showFrame(const void *data, int width, int height);
    void clearFrame();

    void setKeepVideoAspect(bool keep);
    bool keepVideoAspect() const;

    // Where the whole picture area lies in the widget's coordinates: larger
    // than the widget and partly outside it when zoomed. Only the visible
    // part is drawn, so the cost does not grow with the zoom.
    void setViewRect(const QRect &rect);
    QRect viewRect() const;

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

#endif // VOOPENGLWIDGET_H
