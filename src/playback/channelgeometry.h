#ifndef CHANNELGEOMETRY_H
#define CHANNELGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// How the channels of one moment share the video area: the main picture
// fills it with the others small over a corner, or all side by side.
enum class ChannelView {
    PictureInPicture,
    SideBySide,
};

enum class InsetCorner {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

struct ChannelArrangement {
    ChannelView view = ChannelView::PictureInPicture;
    InsetCorner corner = InsetCorner::BottomRight;
    // An inset is a quarter (4) or a third (3) of the area's width and height.
    int insetDivisor = 4;
};

// Logical pixels between an inset and the area's edges, and between insets.
constexpr int kInsetMargin = 12;

// Where each of count pictures lies in an area of size: the main one first.
// Insets stack from the corner along its side, the next one further from it;
// side by side, the pictures take equal columns, the main one on the left.
QVector<QRect> channelRects(const QSize &area, int count, const ChannelArrangement &arrangement);

// The corner nearest to point, for an inset dropped with its centre there.
InsetCorner nearestCorner(const QSize &area, const QPoint &point);

// The index of the picture under point: insets lie over the main one, so
// they are looked at first; -1 outside every picture.
int pictureAt(const QVector<QRect> &rects, const QPoint &point);

// rect moved by offset, kept inside an area of size.
QRect keptInside(const QRect &rect, const QPoint &offset, const QSize &area);

#endif
