/*
 * Computes where the pictures lie and answers hits, drops and drags against those rectangles, all
 * in whole pixels. The order of the list matters: index 0 is the main picture, and pictureAt
 * relies on later entries lying on top.
 */
#include "playback/channelgeometry.h"

QVector<QRect> channelRects(const QSize &area, int count, const ChannelArrangement &arrangement)
{
    QVector<QRect> rects;
    if (count <= 0)
        return rects;
    if (arrangement.view == ChannelView::SideBySide) {
        for (int i = 0; i < count; ++i) {
            // Both edges come from the full width, so rounding leaves no gap: 100 pixels for 3
            // pictures gives widths 33, 33 and 34.
            const int left = area.width() * i / count;
            const int right = area.width() * (i + 1) / count;
            rects << QRect(left, 0, right - left, area.height());
        }
        return rects;
    }
    rects << QRect(QPoint(0, 0), area);
    const int divisor = qMax(2, arrangement.insetDivisor);
    const QSize inset(area.width() / divisor, area.height() / divisor);
    const bool left = arrangement.corner == InsetCorner::TopLeft || arrangement.corner == InsetCorner::BottomLeft;
    const bool top = arrangement.corner == InsetCorner::TopLeft || arrangement.corner == InsetCorner::TopRight;
    const int x = left ? kInsetMargin : area.width() - kInsetMargin - inset.width();
    for (int i = 1; i < count; ++i) {
        // In an 800 x 600 area with divisor 4, bottom-right insets are 200 x 150 at x = 588, the
        // first at y = 438, the second 162 higher at 276.
        const int away = (i - 1) * (inset.height() + kInsetMargin);
        const int y = top ? kInsetMargin + away : area.height() - kInsetMargin - inset.height() - away;
        rects << QRect(QPoint(x, y), inset);
    }
    return rects;
}

InsetCorner nearestCorner(const QSize &area, const QPoint &point)
{
    // Doubling the point avoids rounding half the width; a point exactly in the middle counts as
    // right, and likewise as bottom.
    const bool left = 2 * point.x() < area.width();
    const bool top = 2 * point.y() < area.height();
    if (top)
        return left ? InsetCorner::TopLeft : InsetCorner::TopRight;
    return left ? InsetCorner::BottomLeft : InsetCorner::BottomRight;
}

int pictureAt(const QVector<QRect> &rects, const QPoint &point)
{
    for (int i = rects.size() - 1; i >= 0; --i) {
        if (rects.at(i).contains(point))
            return i;
    }
    return -1;
}

QRect keptInside(const QRect &rect, const QPoint &offset, const QSize &area)
{
    QRect moved = rect.translated(offset);
    // The inner qMax keeps the upper bound from going negative: a rectangle wider than the area
    // sits at 0.
    moved.moveLeft(qBound(0, moved.left(), qMax(0, area.width() - moved.width())));
    moved.moveTop(qBound(0, moved.top(), qMax(0, area.height() - moved.height())));
    return moved;
}
