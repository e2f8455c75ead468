/*
 * Computes the picture rectangle for zoom steps and panning, in widget coordinates and without
 * keeping state: the caller passes in the current rectangle and stores the result.
 */
#include "playback/zoomgeometry.h"

#include <algorithm>

namespace {

// Expects extent to be at least widgetExtent. For 1000 over 800 the result lies between -200 and
// 0, so -300 becomes -200.
int clampToCover(int coordinate, int extent, int widgetExtent)
{
    if (coordinate > 0)
        return 0;
    if (coordinate + extent < widgetExtent)
        return widgetExtent - extent;
    return coordinate;
}

} // namespace

QRect zoomInRect(const QRect &frame, const QSize &widget)
{
    const int sx = widget.width() / 8;
    const int sy = widget.height() / 8;
    return QRect(frame.x() - sx / 2, frame.y() - sy / 2, frame.width() + sx, frame.height() + sy);
}

QRect zoomOutRect(const QRect &frame, const QSize &widget, int newLevel)
{
    // Returning the widget's own rectangle drops any offset left by panning and rounding.
    if (newLevel <= 0)
        return QRect(QPoint(0, 0), widget);
    const int sx = widget.width() / 8;
    const int sy = widget.height() / 8;
    // Shrinking may uncover an edge of an off-centre picture. With a widget 800 wide, x -190 and
    // width 1000 become -140 and 900; the right edge at 760 falls short, so x moves to -100.
    int x = std::min(frame.x() + sx / 2, 0);
    int y = std::min(frame.y() + sy / 2, 0);
    const int w = frame.width() - sx;
    const int h = frame.height() - sy;
    if (x + w < widget.width())
        x = widget.width() - w;
    if (y + h < widget.height())
        y = widget.height() - h;
    return QRect(x, y, w, h);
}

QRect panRect(const QRect &frame, const QPoint &offset, const QSize &widget)
{
    const QPoint moved = frame.topLeft() + offset;
    return QRect(QPoint(clampToCover(moved.x(), frame.width(), widget.width()),
                        clampToCover(moved.y(), frame.height(), widget.height())),
                 frame.size());
}
