#ifndef KDEDGERESIZER_H
#define KDEDGERESIZER_H

#include <QObject>
#include <QPointF>

#include <functional>

class QMouseEvent;
class QWidget;

// Lets the window system resize a frameless window from its 4-pixel edge
// bands. Over a band the pointer shows which way it resizes. A left press in
// a band is held back from the widgets: once the pointer has moved past the
// drag distance with the button held the window system resizes from there,
// and a release before that delivers the press and the release as an
// ordinary click. Watches the window's own platform window, which sees every
// mouse event before the widgets do.
class KdEdgeResizer : public QObject
{
    Q_OBJECT

public:
    // `excluded` is a child over which the bands do not apply; while
    // `fillsScreen` answers true (the window is maximised) there are none.
    KdEdgeResizer(QWidget *window, QWidget *excluded, std::function<bool()> fillsScreen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Edges edgesAt(QPoint pos) const;
    void showResizeCursor(Qt::Edges edges, QPoint pos);
    bool pointerMoved(QMouseEvent *move);
    void deliverHeldPress();

    QWidget *m_window;
    QWidget *m_excluded;
    std::function<bool()> m_fillsScreen;
    bool m_cursorShown = false;

    // The press held back, in the coordinates of its event.
    bool m_pressHeld = false;
    bool m_doubleClickHeld = false;
    Qt::Edges m_heldEdges;
    QPointF m_heldLocal;
    QPointF m_heldScreen;
    Qt::KeyboardModifiers m_heldModifiers;
    bool m_delivering = false;
};

#endif
