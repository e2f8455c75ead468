/*
 * Wraps the native GL window in an ordinary QWidget. Picture, aspect and view calls go straight to
 * the window, so buffering, locking and painting follow its rules; this class adds only the
 * embedding, the resizing and the relay of two signals. A picture takes lockFrame, the writing of
 * the returned buffer, then unlockFrame.
 */
#include "playback/voopenglwidget.h"

#include "playback/vovideowindow.h"

#include <QResizeEvent>

VoOpenGLWidget::VoOpenGLWidget(QWidget *parent)
    : QWidget(parent)
    , m_window(new VoVideoWindow)
    , m_container(QWidget::createWindowContainer(m_window, this))
{
    // Native ancestors would take the window's own events from it (the edge
    // resizer watches them). Mouse and keys go to the play widget behind.
    m_container->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setFocusPolicy(Qt::NoFocus);
    // An automatic connection would queue the signal to this widget's thread; the direct one
    // passes it on within the decoder's own call.
    connect(m_window, &VoVideoWindow::updateSignal, this, &VoOpenGLWidget::updateSignal, Qt::DirectConnection);
    connect(m_window, &QOpenGLWindow::frameSwapped, this, &VoOpenGLWidget::frameSwapped);
}

// The container owns the window.
VoOpenGLWidget::~VoOpenGLWidget() = default;

void *VoOpenGLWidget::lockFrame(int width, int height, int bytes)
{
    return m_window->lockFrame(width, height, bytes);
}

void VoOpenGLWidget::unlockFrame()
{
    m_window->unlockFrame();
}

void VoOpenGLWidget::clearFrame()
{
    m_window->clearFrame();
}

void VoOpenGLWidget::setKeepVideoAspect(bool keep)
{
    m_window->setKeepVideoAspect(keep);
}

bool VoOpenGLWidget::keepVideoAspect() const
{
    return m_window->keepVideoAspect();
}

void VoOpenGLWidget::setViewRect(const QRect &rect)
{
    m_window->setViewRect(rect);
}

QRect VoOpenGLWidget::viewRect() const
{
    return m_window->viewRect();
}

QImage VoOpenGLWidget::grabFramebuffer()
{
    return m_window->grabPicture();
}

void VoOpenGLWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout holds the container, so it is fitted by hand at every resize.
    m_container->setGeometry(rect());
}
