#ifndef OVERLAYPAINTER_H
#define OVERLAYPAINTER_H

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

class QPainter;

// What is drawn on one picture of an overlay copy.
struct OverlayContent {
    QString speed;
    QString time;
    QString position;
    // The fixes of the whole clip as longitude, latitude; current is the
    // one shown as the vehicle's place, -1 for none.
    QVector<QPointF> route;
    int current = -1;
};

// Where the read-outs and the route sketch go on a picture of frameSize:
// the read-outs bottom left, the sketch bottom right, both a margin in.
struct OverlayLayout {
    QRect readouts;
    QRect sketch;
};
OverlayLayout overlayLayout(const QSize &frameSize);

// The route fitted into box, north up, the longitude scaled by the cosine
// of the latitude so that the shape is kept; a single place or none gives
// the box's centre.
QPolygonF routeSketch(const QVector<QPointF> &route, const QRectF &box);

// Paints the read-outs and the sketch (each on a dark translucent plate)
// into a picture of frameSize; only the layout's rectangles are touched.
void paintOverlay(QPainter *painter, const QSize &frameSize, const OverlayContent &content);

#endif
