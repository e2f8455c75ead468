/*
 * Draws a picture turned about the middle of a widget, shared by the needle labels.
 */
#include "instruments/needlepainter.h"

#include <QIcon>
#include <QPainter>
#include <QWidget>

void paintNeedle(QWidget *widget, const QString &picture, double angleDegrees, const QPointF &origin)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const int cx = widget->width() / 2;
    const int cy = widget->height() / 2;
    // The last transform applies first: the centre moves to the origin, is turned there, then
    // moves back.
    painter.translate(cx, cy);
    painter.rotate(angleDegrees);
    painter.translate(-cx, -cy);

    const QPixmap needle = QIcon(picture).pixmap(widget->size(), QIcon::Normal, QIcon::On);
    painter.drawPixmap(origin, needle);
}
