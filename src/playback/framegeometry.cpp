/*
 * Works out plane offsets in a frame's buffer and the sizes that place its picture in a widget.
 * pictureSize feeds quadExtent, which turns pixels into a share of the widget.
 */
#include "playback/framegeometry.h"

I420Layout i420Layout(int width, int height)
{
    I420Layout layout;
    layout.lumaWidth = width;
    layout.lumaHeight = height;
    layout.chromaWidth = width / 2;
    layout.chromaHeight = height / 2;
    // For 640 x 480, U starts at 307200, V at 384000, and the total is 460800 bytes.
    layout.uOffset = width * height;
    layout.vOffset = width * height * 5 / 4;
    layout.totalBytes = width * height * 3 / 2;
    return layout;
}

QSizeF pictureSize(int frameWidth, int frameHeight, int widgetWidth, int widgetHeight,
                   bool keepAspect)
{
    if (!keepAspect)
        return QSizeF(widgetWidth, widgetHeight);
    const float aspect = float(frameWidth) / float(frameHeight);
    const float widgetW = float(widgetWidth);
    const float widgetH = float(widgetHeight);
    // A widget relatively wider than the frame limits the height; otherwise the width limits: 1920
    // x 1080 in 1000 x 1000 gives 1000 x 562.5.
    if (widgetW / widgetH > aspect)
        return QSizeF(widgetH * aspect, widgetH);
    return QSizeF(widgetW, widgetW / aspect);
}

QuadExtent quadExtent(const QSizeF &picture, int widgetWidth, int widgetHeight)
{
    const double sx = picture.width() / widgetWidth;
    const double sy = picture.height() / widgetHeight;
    // The larger share is scaled up to 1.0, so one axis always fills the widget.
    if (sx > sy)
        return {1.0, sy / sx};
    return {sx / sy, 1.0};
}

QRect toDevicePixels(const QRect &rect, qreal ratio)
{
    const int left = qRound(rect.x() * ratio);
    const int top = qRound(rect.y() * ratio);
    // The width is the difference of rounded edges: at ratio 1.25, x 33 to 66 becomes 41 to 83.
    return QRect(left, top, qRound((rect.x() + rect.width()) * ratio) - left,
                 qRound((rect.y() + rect.height()) * ratio) - top);
}
