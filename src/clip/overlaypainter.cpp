/*
 * Lays out and paints the read-outs and the route sketch of one picture. paintOverlay takes its
 * rectangles from overlayLayout, draws the read-out plate with its three texts, then fits the
 * route into the second plate with routeSketch and marks the current fix. Nothing is kept between
 * calls, but the painter's pen, brush, font and render hint are left changed on return.
 */
#include "clip/overlaypainter.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

// The window's blue, for the route, and a plate dark enough for white text
// on any road picture.
const QColor kRouteColour(0x4a, 0x7f, 0xeb);
const QColor kPlateColour(0, 0, 0, 150);

} // namespace

OverlayLayout overlayLayout(const QSize &frameSize)
{
    const int h = frameSize.height();
    const int margin = std::max(4, h / 40);
    const int line = std::max(10, h / 22);
    const QSize readouts(std::min(frameSize.width() / 2, line * 12), line * 4);
    const int side = std::min(h / 4, frameSize.width() / 4);
    OverlayLayout layout;
    layout.readouts = QRect(QPoint(margin, h - margin - readouts.height()), readouts);
    layout.sketch = QRect(frameSize.width() - margin - side, h - margin - side, side, side);
    return layout;
}

QPolygonF routeSketch(const QVector<QPointF> &route, const QRectF &box)
{
    if (route.isEmpty())
        return {};
    double minX = route.first().x();
    double maxX = minX;
    double minY = route.first().y();
    double maxY = minY;
    for (const QPointF &p : route) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // One factor, taken at the middle latitude, serves the whole route: at 60° a degree of
    // longitude is drawn half as long as one of latitude.
    const double xScale = std::cos((minY + maxY) / 2.0 * M_PI / 180.0);
    const double width = (maxX - minX) * xScale;
    const double height = maxY - minY;
    const double extent = std::max(width, height);
    const QPointF centre = box.center();
    // The longer side sets one scale for both axes. With no extent the scale is 0, which avoids
    // dividing by zero and puts every point on the centre.
    const double scale = extent > 0.0 ? std::min(box.width(), box.height()) / extent : 0.0;
    QPolygonF sketch;
    sketch.reserve(route.size());
    for (const QPointF &p : route) {
        const double x = ((p.x() - minX) * xScale - width / 2.0) * scale;
        const double y = ((p.y() - minY) - height / 2.0) * scale;
        // Painter y grows downwards, so the latitude is subtracted to keep north up.
        sketch << QPointF(centre.x() + x, centre.y() - y);
    }
    return sketch;
}

void paintOverlay(QPainter *painter, const QSize &frameSize, const OverlayContent &content)
{
    const OverlayLayout layout = overlayLayout(frameSize);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kPlateColour);
    painter->drawRect(layout.readouts);

    const QRect text = layout.readouts.adjusted(layout.readouts.height() / 10, 0, 0, 0);
    const int line = layout.readouts.height() / 4;
    QFont font = painter->font();
    // The plate is four lines high: the speed takes two, the time and the position one each.
    font.setPixelSize(line * 3 / 2);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(QRect(text.left(), text.top(), text.width(), line * 2), Qt::AlignLeft | Qt::AlignVCenter,
                      content.speed);
    font.setPixelSize(line * 3 / 4);
    font.setBold(false);
    painter->setFont(font);
    painter->drawText(QRect(text.left(), text.top() + line * 2, text.width(), line),
                      Qt::AlignLeft | Qt::AlignVCenter, content.time);
    painter->drawText(QRect(text.left(), text.top() + line * 3, text.width(), line),
                      Qt::AlignLeft | Qt::AlignVCenter, content.position);

    if (content.route.isEmpty())
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(kPlateColour);
    painter->drawRect(layout.sketch);
    const int inset = layout.sketch.width() / 8;
    const QPolygonF sketch = routeSketch(content.route, QRectF(layout.sketch.adjusted(inset, inset, -inset, -inset)));
    painter->setPen(QPen(kRouteColour, std::max(2.0, layout.sketch.width() / 40.0), Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(sketch);
    // The sketch has one point per fix in the same order, so current indexes both; -1 or an index
    // past the end draws no marker.
    if (content.current >= 0 && content.current < sketch.size()) {
        const double radius = std::max(3.0, layout.sketch.width() / 20.0);
        painter->setPen(QPen(Qt::white, radius / 2.0));
        painter->setBrush(kRouteColour);
        painter->drawEllipse(sketch.at(content.current), radius, radius);
    }
}
