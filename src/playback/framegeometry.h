#ifndef FRAMEGEOMETRY_H
#define FRAMEGEOMETRY_H

#include <QRect>
#include <QSizeF>

// Where the three planes of a dense I420 frame of width x height lie.
struct I420Layout {
    int lumaWidth;
    int lumaHeight;
    int chromaWidth;
    int chromaHeight;
    int uOffset;
    int vOffset;
    int totalBytes;
};

I420Layout i420Layout(int width, int height);

// The picture a frame occupies in the widget: the whole widget, or the
// largest rectangle of the frame's aspect ratio (single precision).
QSizeF pictureSize(int frameWidth, int frameHeight, int widgetWidth, int widgetHeight,
                   bool keepAspect);

// Half-extent of the centred quad in normalised device coordinates.
struct QuadExtent {
    double ax;
    double ay;
};

QuadExtent quadExtent(const QSizeF &picture, int widgetWidth, int widgetHeight);

// A rectangle of logical pixels in the device pixels of a surface scaled by
// ratio: its edges scaled and rounded, so that the whole surface covers the
// whole framebuffer (as the window system sizes it) and rectangles side by
// side stay side by side.
QRect toDevicePixels(const QRect &rect, qreal ratio);

#endif // FRAMEGEOMETRY_H
