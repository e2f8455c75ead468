#ifndef KDEDGERESIZER_H
#define KDEDGERESIZER_H

#include <QObject>

class QWidget;

// Lets the window system resize a frameless window from its 4-pixel edge
// bands: a left press in a band starts a system resize there. Watches the
// window's own platform window, which sees every press before the widgets do.
class KdEdgeResizer : public QObject
{
    Q_OBJECT

public:
    // `excluded` is a child over which the bands do not apply.
    KdEdgeResizer(QWidget *window, QWidget *excluded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QWidget *m_excluded;
};

#endif
