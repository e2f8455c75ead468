#pragma once

#include <QRect>
#include <QSize>

class QWidget;
class VoTitleBar;

// A maximised frameless window reaches 3 pixels beyond each edge of the
// available area, so that its 1-pixel border and the edge-resize bands lie
// off screen and the picture fills the whole work area.
inline QRect maximisedGeometry(const QRect &available)
{
    return available.adjusted(-3, -3, 3, 3);
}

// The size a window opens at: as designed where the screen's available area
// has room, else the area's, though never below what its layout needs.
inline QSize openingSize(const QSize &designed, const QSize &minimum, const QSize &available)
{
    return designed.boundedTo(available).expandedTo(minimum);
}

// Maximising only changes the geometry, not the window system's state: the
// title bar keeps the old geometry for restoring.
void maximiseWindow(QWidget *window, VoTitleBar *titleBar);
void restoreWindow(QWidget *window, VoTitleBar *titleBar);
// Shrinks a window that is larger than its screen's available area to fit.
void fitIntoScreen(QWidget *window);
