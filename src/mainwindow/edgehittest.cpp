/*
 * Holds the geometry of resizing a window by its edges, without touching any window. A point is
 * first classified as a hit, which then maps to the edges to move and to a pointer shape.
 * resizedGeometry applies a pointer movement to those edges.
 */
#include "mainwindow/edgehittest.h"

#include <algorithm>

EdgeHit edgeHitTest(QPoint pos, QSize size)
{
    const int x = pos.x();
    const int y = pos.y();
    const int w = size.width();
    const int h = size.height();
    // The outermost two pixels left and top, and the outermost one right and
    // bottom, belong to no band.
    const bool left = x >= 2 && x <= 5;
    // At width 100 the left band is x 2 to 5 and the right band 95 to 98.
    const bool right = x > w - 6 && x < w - 1;
    const bool top = y >= 2 && y <= 5;
    const bool bottom = y > h - 6 && y < h - 1;

    // Later bands of the order left, right, top, bottom, then the corners
    // top-left, top-right, bottom-left, bottom-right win over earlier ones.
    if (right && bottom)
        return EdgeBottomRight;
    if (left && bottom)
        return EdgeBottomLeft;
    if (right && top)
        return EdgeTopRight;
    if (left && top)
        return EdgeTopLeft;
    if (bottom)
        return EdgeBottom;
    if (top)
        return EdgeTop;
    if (right)
        return EdgeRight;
    if (left)
        return EdgeLeft;
    return EdgeNone;
}

Qt::Edges edgesOf(EdgeHit hit)
{
    switch (hit) {
    case EdgeLeft:
        return Qt::LeftEdge;
    case EdgeRight:
        return Qt::RightEdge;
    case EdgeTop:
        return Qt::TopEdge;
    case EdgeTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case EdgeTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case EdgeBottom:
        return Qt::BottomEdge;
    case EdgeBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case EdgeBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case EdgeNone:
        break;
    }
    // Empty flags tell the caller that there is nothing to resize.
    return {};
}

QRect resizedGeometry(const QRect &geometry, Qt::Edges edges, QPoint delta, QSize minimum)
{
    QRect g = geometry;
    // QRect's right() is left + width - 1, hence the 1. With left 100, right 299 and minimum width
    // 150, left stops at 299 + 1 - 150 = 150, which leaves exactly 150 pixels.
    if (edges & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + delta.x(), g.right() + 1 - minimum.width()));
    // In the same example right stops at 100 - 1 + 150 = 249, again 150 pixels wide.
    if (edges & Qt::RightEdge)
        g.setRight(std::max(g.right() + delta.x(), g.left() - 1 + minimum.width()));
    if (edges & Qt::TopEdge)
        g.setTop(std::min(g.top() + delta.y(), g.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        g.setBottom(std::max(g.bottom() + delta.y(), g.top() - 1 + minimum.height()));
    return g;
}

Qt::CursorShape cursorOf(EdgeHit hit)
{
    switch (hit) {
    case EdgeLeft:
    case EdgeRight:
        return Qt::SizeHorCursor;
    case EdgeTop:
    case EdgeBottom:
        return Qt::SizeVerCursor;
    // Opposite corners resize along the same diagonal, so they share a shape.
    case EdgeTopLeft:
    case EdgeBottomRight:
        return Qt::SizeFDiagCursor;
    case EdgeTopRight:
    case EdgeBottomLeft:
        return Qt::SizeBDiagCursor;
    case EdgeNone:
        break;
    }
    return Qt::ArrowCursor;
}
