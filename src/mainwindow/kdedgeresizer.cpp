#include "mainwindow/kdedgeresizer.h"

#include "mainwindow/edgehittest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

KdEdgeResizer::KdEdgeResizer(QWidget *window, QWidget *excluded, std::function<bool()> fillsScreen)
    : QObject(window)
    , m_window(window)
    , m_excluded(excluded)
    , m_fillsScreen(std::move(fillsScreen))
{
    // Pointer moves with no button held reach the window too, for the cursor.
    m_window->setMouseTracking(true);
    // The platform window exists only once the window is shown: watch the
    // application and pick out that window's events.
    qApp->installEventFilter(this);
}

Qt::Edges KdEdgeResizer::edgesAt(QPoint pos) const
{
    if (m_window->isFullScreen() || m_fillsScreen() || (m_excluded && m_window->childAt(pos) == m_excluded))
        return {};
    return edgesOf(edgeHitTest(pos, m_window->size()));
}

void KdEdgeResizer::showResizeCursor(Qt::Edges edges, QPoint pos)
{
    if (edges) {
        m_window->setCursor(cursorOf(edgeHitTest(pos, m_window->size())));
        m_cursorShown = true;
    } else if (m_cursorShown) {
        m_window->unsetCursor();
        m_cursorShown = false;
    }
}

bool KdEdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_delivering || watched != m_window->windowHandle())
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton || m_pressHeld)
            return false;
        m_heldEdges = edgesAt(press->pos());
        if (!m_heldEdges)
            return false;
        m_pressHeld = true;
        m_doubleClickHeld = false;
        m_heldLocal = press->localPos();
        m_heldScreen = press->screenPos();
        m_heldModifiers = press->modifiers();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Follows the second press of a double-click, which is held: it goes
        // to the widgets after that press.
        if (m_pressHeld)
            m_doubleClickHeld = true;
        return m_pressHeld;
    case QEvent::MouseMove:
        return pointerMoved(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        if (m_pressHeld && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            deliverHeldPress();
        return false;
    case QEvent::Leave:
        showResizeCursor({}, QPoint());
        return false;
    default:
        return false;
    }
}

bool KdEdgeResizer::pointerMoved(QMouseEvent *move)
{
    if (!m_pressHeld) {
        if (move->buttons() == Qt::NoButton)
            showResizeCursor(edgesAt(move->pos()), move->pos());
        return false;
    }
    const QPoint delta = (move->screenPos() - m_heldScreen).toPoint();
    if (delta.manhattanLength() < QApplication::startDragDistance())
        return true;
    m_pressHeld = false;
    // The window system resizes from where the pointer is now: the edges
    // catch up with the way it has come since the press first.
    const QRect before = m_window->geometry();
    m_window->setGeometry(resizedGeometry(before, m_heldEdges, delta, m_window->minimumSize()));
    if (m_window->windowHandle()->startSystemResize(m_heldEdges))
        return true;
    // Without a window manager the request fails and the press goes on to
    // the widgets as usual.
    m_window->setGeometry(before);
    deliverHeldPress();
    return false;
}

void KdEdgeResizer::deliverHeldPress()
{
    m_pressHeld = false;
    QWindow *window = m_window->windowHandle();
    m_delivering = true;
    QMouseEvent press(QEvent::MouseButtonPress, m_heldLocal, m_heldLocal, m_heldScreen, Qt::LeftButton,
                      Qt::LeftButton, m_heldModifiers);
    QCoreApplication::sendEvent(window, &press);
    if (m_doubleClickHeld) {
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, m_heldLocal, m_heldLocal, m_heldScreen,
                                Qt::LeftButton, Qt::LeftButton, m_heldModifiers);
        QCoreApplication::sendEvent(window, &doubleClick);
    }
    m_delivering = false;
}
