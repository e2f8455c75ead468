#ifndef ZOOMGEOMETRY_H
#define ZOOMGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>

// Digital zoom of the play widget. Every step grows or shrinks the picture
// rectangle by one eighth of the widget (integer steps) around its centre.
constexpr int kMaxZoomLevel = 14;

QRect zoomInRect(const QRect &frame, const QSize &widget);

// newLevel is the level after the step; at 0 the picture fits the widget.
QRect zoomOutRect(const QRect &frame, const QSize &widget, int newLevel);

// Moves a zoomed picture by offset, keeping it over the whole widget.
QRect panRect(const QRect &frame, const QPoint &offset, const QSize &widget);

#endif // ZOOMGEOMETRY_H
