#ifndef EDGEHITTEST_H
#define EDGEHITTEST_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// Hit-test codes of the frameless window's resize bands; the numbers are the
// Windows WM_NCHITTEST results, so they can be handed to Windows unchanged.
enum EdgeHit {
    EdgeNone = 0,
    EdgeLeft = 10,
    EdgeRight = 11,
    EdgeTop = 12,
    EdgeTopLeft = 13,
    EdgeTopRight = 14,
    EdgeBottom = 15,
    EdgeBottomLeft = 16,
    EdgeBottomRight = 17,
};

// Which 4-pixel resize band of a window of `size` the point `pos` (window
// coordinates) lies in; corners win over edges.
EdgeHit edgeHitTest(QPoint pos, QSize size);

// The window edges a hit asks the window system to move.
Qt::Edges edgesOf(EdgeHit hit);

// The geometry after the given edges have followed the pointer by delta,
// no smaller than minimum: the opposite edges stay where they are.
QRect resizedGeometry(const QRect &geometry, Qt::Edges edges, QPoint delta, QSize minimum);

// The pointer shape that tells which way a band resizes; Qt::ArrowCursor
// outside every band.
Qt::CursorShape cursorOf(EdgeHit hit);

#endif
