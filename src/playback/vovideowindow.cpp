#include "playback/vovideowindow.h"

#include "playback/framegeometry.h"
#include "playback/playbacklog.h"

#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLShader>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

#include <cstring>

namespace {

const char kVertexSource[] =
    "attribute vec4 vertexIn;             attribute vec2 textureIn;     varying vec2 textureOut;"
    "      void main(void)               {                                 gl_Position = vertexIn;"
    "         textureOut = textureIn;     }";

const char kFragmentSource[] =
    "varying lowp vec2 textureOut;             uniform sampler2D tex_y;     uniform sampler2D tex_u;"
    "     uniform sampler2D tex_v;     void main(void)     {         mediump vec3 yuv;         lowp vec3"
    " rgb;         yuv.x = texture2D(tex_y, textureOut).r;         yuv.y = texture2D(tex_u, textureOut)"
    ".r - 0.5;         yuv.z = texture2D(tex_v, textureOut).r - 0.5;         rgb = mat3( 1.0,       1.0,"
    "         1.0,                     0.0,       -0.39465,  2.03211,                     1.13983, -0.58060,"
    "  0.0) * yuv;         gl_FragColor = vec4(rgb, 1.0);     }";

constexpr GLuint kVertexLocation = 3;
constexpr GLuint kTextureLocation = 4;

// Row 0 of a texture is the top row of the frame, so t = 1 is the bottom.
const GLfloat kTextureCoords[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};

} // namespace

// Blitting from its own framebuffer keeps the picture between paints, so
// that it can be read back for a snapshot of the screen or a test.
VoVideoWindow::VoVideoWindow()
    : QOpenGLWindow(QOpenGLWindow::PartialUpdateBlit)
{
    // Clicks, the wheel and drags belong to the play widget underneath.
    setFlag(Qt::WindowTransparentForInput);
    connect(this, &VoVideoWindow::updateSignal, this, &VoVideoWindow::updateSlot);
}

VoVideoWindow::~VoVideoWindow()
{
    disconnect(m_contextGone);
    releaseGL();
}

void VoVideoWindow::showFrame(const void *data, int width, int height)
{
    QMutexLocker locker(&m_mutex);
    m_frameWidth = width;
    m_frameHeight = height;
    const int bytes = i420Layout(width, height).totalBytes;
    // The same buffer serves every frame of one size: no allocation per frame.
    if (!m_frame || bytes != m_frameBytes) {
        m_frame.reset(new char[bytes]);
        m_frameBytes = bytes;
    }
    std::memcpy(m_frame.get(), data, size_t(bytes));
    emit updateSignal();
}

void VoVideoWindow::clearFrame()
{
    QMutexLocker locker(&m_mutex);
    m_frame.reset();
    m_frameBytes = 0;
    update();
}

// Repaints at once: a paused picture would otherwise keep the old shape.
void VoVideoWindow::setKeepVideoAspect(bool keep)
{
    m_keepAspect = keep;
    update();
}

bool VoVideoWindow::keepVideoAspect() const
{
    return m_keepAspect;
}

void VoVideoWindow::setViewRect(const QRect &rect)
{
    m_viewRect = rect;
    update();
}

QRect VoVideoWindow::viewRect() const
{
    return m_viewRect.isEmpty() ? QRect(QPoint(0, 0), size()) : m_viewRect;
}

QImage VoVideoWindow::grabPicture()
{
    if (!isValid())
        return QImage();
    makeCurrent();
    paintGL();
    return grabFramebuffer();
}

void VoVideoWindow::updateSlot()
{
    // The paint pass sets the viewport and flushes; GL calls here would run
    // without a current context (or before initializeGL).
    update();
}

void VoVideoWindow::initializeGL()
{
    {
        QMutexLocker locker(&m_mutex);
        initializeOpenGLFunctions();
        glEnable(GL_DEPTH_TEST);
        // Moving into another window without shared contexts replaces the
        // context, and the GL objects must go with the old one.
        disconnect(m_contextGone);
        m_contextGone = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &VoVideoWindow::releaseGL);

        m_vertexShader = new QOpenGLShader(QOpenGLShader::Vertex, this);
        m_vertexShader->compileSourceCode(kVertexSource);
        m_fragmentShader = new QOpenGLShader(QOpenGLShader::Fragment, this);
        m_fragmentShader->compileSourceCode(kFragmentSource);

        m_program = new QOpenGLShaderProgram;
        m_program->addShader(m_fragmentShader);
        m_program->addShader(m_vertexShader);
        m_program->bindAttributeLocation("vertexIn", kVertexLocation);
        m_program->bindAttributeLocation("textureIn", kTextureLocation);
        m_program->link();
        m_program->bind();

        m_uniformY = m_program->uniformLocation("tex_y");
        m_uniformU = m_program->uniformLocation("tex_u");
        m_uniformV = m_program->uniformLocation("tex_v");

        m_textureY = new QOpenGLTexture(QOpenGLTexture::Target2D);
        m_textureU = new QOpenGLTexture(QOpenGLTexture::Target2D);
        m_textureV = new QOpenGLTexture(QOpenGLTexture::Target2D);
        m_textureY->create();
        m_textureU->create();
        m_textureV->create();
        m_textureIdY = m_textureY->textureId();
        m_textureIdU = m_textureU->textureId();
        m_textureIdV = m_textureV->textureId();

        glClearColor(0, 0, 0, 0);
    }
    qCWarning(lcPlayback) << "updateBehavior()" << updateBehavior();
}

void VoVideoWindow::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h == 0 ? 1 : h);
}

void VoVideoWindow::paintGL()
{
    QMutexLocker locker(&m_mutex);
    // Without a frame the area turns black: the framebuffer keeps its
    // contents between paints, and a stopped playback must not leave its
    // last picture behind.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_frame)
        return;

    const I420Layout layout = i420Layout(m_frameWidth, m_frameHeight);
    const char *frame = m_frame.get();
    // Planes are tightly packed; odd chroma rows (427 bytes for 854 wide)
    // would be read with a skewed stride at the default alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadPlane(0, m_textureIdY, layout.lumaWidth, layout.lumaHeight, frame);
    uploadPlane(1, m_textureIdU, layout.chromaWidth, layout.chromaHeight, frame + layout.uOffset);
    uploadPlane(2, m_textureIdV, layout.chromaWidth, layout.chromaHeight, frame + layout.vOffset);

    glUniform1i(m_uniformY, 0);
    glUniform1i(m_uniformU, 1);
    glUniform1i(m_uniformV, 2);

    // The quad is laid out in the whole picture area; the viewport puts that
    // area where it lies (GL counts rows from the bottom) and clips the rest.
    const QRect area = viewRect();
    glViewport(area.x(), height() - area.y() - area.height(), area.width(), area.height());
    const QSizeF picture = pictureSize(m_frameWidth, m_frameHeight, area.width(), area.height(), m_keepAspect);
    const QuadExtent extent = quadExtent(picture, area.width(), area.height());
    const GLfloat ax = GLfloat(extent.ax);
    const GLfloat ay = GLfloat(extent.ay);
    const GLfloat vertices[] = {-ax, -ay, ax, -ay, -ax, ay, ax, ay};

    glVertexAttribPointer(kVertexLocation, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kTextureLocation, 2, GL_FLOAT, GL_FALSE, 0, kTextureCoords);
    glEnableVertexAttribArray(kVertexLocation);
    glEnableVertexAttribArray(kTextureLocation);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glViewport(0, 0, width(), height());
    glFlush();
}

void VoVideoWindow::uploadPlane(int unit, GLuint textureId, int width, int height, const char *pixels)
{
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void VoVideoWindow::releaseGL()
{
    if (!m_program)
        return;
    makeCurrent();
    delete m_textureY;
    delete m_textureU;
    delete m_textureV;
    delete m_program;
    delete m_vertexShader;
    delete m_fragmentShader;
    m_textureY = m_textureU = m_textureV = nullptr;
    m_program = nullptr;
    m_vertexShader = m_fragmentShader = nullptr;
    m_textureIdY = m_textureIdU = m_textureIdV = 0;
    doneCurrent();
}
