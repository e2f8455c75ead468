#pragma once

#include <QPointF>
#include <QString>

class QWidget;

// Paints a needle picture rotated clockwise by angleDegrees about the
// widget's integer centre, with the picture's top-left corner at origin.
// The picture is scaled down to fit the widget, never up.
void paintNeedle(QWidget *widget, const QString &picture, double angleDegrees, const QPointF &origin);
