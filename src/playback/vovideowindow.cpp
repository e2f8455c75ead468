#include "playback/vovideowindow.h"

#include "playback/framegeometry.h"

#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLShader>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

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

// Painting goes straight to the window, with no framebuffer of its own to
// blit from and no depth buffer: on a software rasteriser each would cost
// another pass over every pixel. Every paint draws the whole window.
VoVideoWindow::VoVideoWindow()
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate)
{
    QSurfaceFormat surface = format();
    surface.setDepthBufferSize(0);
    surface.setStencilBufferSize(0);
    setFormat(surface);
    // Clicks, the wheel and drags belong to the play widget underneath.
    setFlag(Qt::WindowTransparentForInput);
    connect(this, &VoVideoWindow::updateSignal, this, &VoVideoWindow::updateSlot);
}

VoVideoWindow::~VoVideoWindow()
{
    disconnect(m_contextGone);
    releaseGL();
}

char *VoVideoWindow::buffer(int index) const
{
    return m_buffers.get() + size_t(index) * size_t(m_bufferBytes);
}

void *VoVideoWindow::lockFrame(int width, int height, int bytes)
{
    QMutexLocker locker(&m_mutex);
    // Allocated once per size, not per picture.
    if (!m_buffers || width != m_bufferWidth || height != m_bufferHeight || bytes != m_bufferBytes) {
        m_buffers.reset(new char[size_t(bytes) * 2]);
        m_bufferBytes = bytes;
        m_bufferWidth = width;
        m_bufferHeight = height;
        m_latest = -1;
        m_fresh = false;
    }
    m_filling = m_latest == 0 ? 1 : 0;
    return buffer(m_filling);
}

// The decoder's thread alone writes the buffers and moves the latest one,
// so the comparison needs no lock; painting only reads the latest.
void VoVideoWindow::unlockFrame()
{
    int latest;
    int bytes;
    {
        QMutexLocker locker(&m_mutex);
        latest = m_latest;
        bytes = i420Layout(m_bufferWidth, m_bufferHeight).totalBytes;
    }
    // libVLC hands a paused picture over again about 13 times a second: a
    // picture equal to the one shown is neither uploaded nor painted again.
    if (latest >= 0 && std::memcmp(buffer(latest), buffer(m_filling), size_t(bytes)) == 0)
        return;
    {
        QMutexLocker locker(&m_mutex);
        m_latest = m_filling;
        m_fresh = true;
    }
    emit updateSignal();
}

void VoVideoWindow::clearFrame()
{
    {
        QMutexLocker locker(&m_mutex);
        m_latest = -1;
        m_fresh = false;
    }
    m_hasPicture = false;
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

// Reads the back buffer just painted, before any swap.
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
    // The paint pass sets the viewport and uploads; GL calls here would run
    // without a current context (or before initializeGL).
    update();
}

void VoVideoWindow::initializeGL()
{
    initializeOpenGLFunctions();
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
    m_program->setUniformValue("tex_y", 0);
    m_program->setUniformValue("tex_u", 1);
    m_program->setUniformValue("tex_v", 2);

    for (QOpenGLTexture *&texture : m_textures) {
        texture = new QOpenGLTexture(QOpenGLTexture::Target2D);
        texture->create();
        glBindTexture(GL_TEXTURE_2D, texture->textureId());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Planes are tightly packed; odd chroma rows (427 bytes for 854 wide)
    // would be read with a skewed stride at the default alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glClearColor(0, 0, 0, 0);

    // New textures are empty: the latest picture goes into them again.
    m_textureSize = QSize();
    m_hasPicture = false;
    {
        QMutexLocker locker(&m_mutex);
        m_fresh = m_latest >= 0;
    }
    QTimer::singleShot(0, this, &VoVideoWindow::prepareFirstDraw);
}

// Sizes come in logical pixels; GL counts device pixels.
void VoVideoWindow::resizeGL(int w, int h)
{
    const QRect surface = toDevicePixels(QRect(0, 0, w, h), devicePixelRatio());
    glViewport(0, 0, surface.width(), qMax(surface.height(), 1));
}

void VoVideoWindow::paintGL()
{
    uploadLatestFrame();
    // Without a picture the area turns black: a stopped playback must not
    // leave its last picture behind.
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_hasPicture)
        return;

    // The quad is laid out in the whole picture area; the viewport puts that
    // area where it lies (GL counts rows from the bottom) and clips the rest.
    const qreal ratio = devicePixelRatio();
    const QRect surface = toDevicePixels(QRect(QPoint(0, 0), size()), ratio);
    const QRect area = toDevicePixels(viewRect(), ratio);
    glViewport(area.x(), surface.height() - area.y() - area.height(), area.width(), area.height());
    const QSizeF picture =
        pictureSize(m_textureSize.width(), m_textureSize.height(), area.width(), area.height(), m_keepAspect);
    drawQuad(quadExtent(picture, area.width(), area.height()));
    glViewport(0, 0, surface.width(), surface.height());
}

void VoVideoWindow::drawQuad(const QuadExtent &extent)
{
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, m_textures[unit]->textureId());
    }
    const GLfloat ax = GLfloat(extent.ax);
    const GLfloat ay = GLfloat(extent.ay);
    const GLfloat vertices[] = {-ax, -ay, ax, -ay, -ax, ay, ax, ay};

    glVertexAttribPointer(kVertexLocation, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kTextureLocation, 2, GL_FLOAT, GL_FALSE, 0, kTextureCoords);
    glEnableVertexAttribArray(kVertexLocation);
    glEnableVertexAttribArray(kTextureLocation);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Under the lock, so that the decoder does not write the buffer meanwhile.
void VoVideoWindow::uploadLatestFrame()
{
    QMutexLocker locker(&m_mutex);
    if (!m_fresh)
        return;
    m_fresh = false;
    uploadPlanes(buffer(m_latest), m_bufferWidth, m_bufferHeight);
    m_hasPicture = true;
}

void VoVideoWindow::uploadPlanes(const char *frame, int width, int height)
{
    const I420Layout layout = i420Layout(width, height);
    const int widths[] = {layout.lumaWidth, layout.chromaWidth, layout.chromaWidth};
    const int heights[] = {layout.lumaHeight, layout.chromaHeight, layout.chromaHeight};
    const int offsets[] = {0, layout.uOffset, layout.vOffset};
    const bool allocate = m_textureSize != QSize(width, height);
    for (int plane = 0; plane < 3; ++plane) {
        glBindTexture(GL_TEXTURE_2D, m_textures[plane]->textureId());
        if (allocate)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, widths[plane], heights[plane], 0, GL_RED, GL_UNSIGNED_BYTE,
                         nullptr);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, widths[plane], heights[plane], GL_RED, GL_UNSIGNED_BYTE,
                        frame + offsets[plane]);
    }
    m_textureSize = QSize(width, height);
}

// A software rasteriser (Mesa's llvmpipe) compiles the shader for the
// textures and surface it draws with at the first draw, about 0.1 s. One
// draw of a small picture into one pixel of the back buffer, never shown,
// pays that on an idle turn before the first picture instead of freezing
// it. The sizes are not powers of two, as a video's planes are not: the
// compiled code depends on that.
void VoVideoWindow::prepareFirstDraw()
{
    if (!m_program || m_textureSize.isValid())
        return;
    makeCurrent();
    const QSize size(6, 6);
    const I420Layout layout = i420Layout(size.width(), size.height());
    std::vector<char> black(size_t(layout.totalBytes), char(0));
    std::fill(black.begin() + layout.uOffset, black.end(), char(128));
    uploadPlanes(black.data(), size.width(), size.height());
    glViewport(0, 0, 1, 1);
    drawQuad(QuadExtent{1.0, 1.0});
    doneCurrent();
}

void VoVideoWindow::releaseGL()
{
    if (!m_program)
        return;
    makeCurrent();
    for (QOpenGLTexture *&texture : m_textures) {
        delete texture;
        texture = nullptr;
    }
    delete m_program;
    delete m_vertexShader;
    delete m_fragmentShader;
    m_program = nullptr;
    m_vertexShader = m_fragmentShader = nullptr;
    doneCurrent();
}
