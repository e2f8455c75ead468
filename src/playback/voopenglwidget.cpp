#include "playback/voopenglwidget.h"

#include "playback/vovideowindow.h"

#include <QResizeEvent>

VoOpenGLWidget::VoOpenGLWidget(QWidget *parent)
    : QWidget(parent)
    , m_window(new VoVideoWindow)
    , m_container(QWidget::createWindowContainer(m_window, this))
{
    // Mouse and keys go to the play widget behind the surface.
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setFocusPolicy(Qt::NoFocus);
}

// The container owns the window.
VoOpenGLWidget::~VoOpenGLWidget() = default;

void VoOpenGLWidget::showFrame(const void *data, int width, int height)
{
    m_window->showFrame(data, width, height);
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
    m_container->setGeometry(rect());
}
