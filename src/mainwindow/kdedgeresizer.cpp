#include "mainwindow/kdedgeresizer.h"

#include "mainwindow/edgehittest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

KdEdgeResizer::KdEdgeResizer(QWidget *window, QWidget *excluded)
    : QObject(window)
    , m_window(window)
    , m_excluded(excluded)
{
    // The platform window exists only once the window is shown: watch the
    // application and pick out that window's presses.
    qApp->installEventFilter(this);
}

bool KdEdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || watched != m_window->windowHandle())
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::LeftButton || m_window->isFullScreen())
        return false;
    const QPoint pos = press->pos();
    if (m_window->childAt(pos) == m_excluded)
        return false;
    const Qt::Edges edges = edgesOf(edgeHitTest(pos, m_window->size()));
    // Without a window manager the request fails and the press goes on to
    // the widgets as usual.
    return edges && m_window->windowHandle()->startSystemResize(edges);
}
