#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QTransform>
#include <QWidget>

#include <cmath>
#include <functional>

// What a needle widget paints itself, over a transparent image.
inline QImage renderNeedle(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Where the picture's centre ends up: the widget rotates about its integer
// centre, the picture sits at origin and may be a little off that centre.
inline QPointF needlePivot(QSize widget, QPointF origin, QSize picture, double angle)
{
    const QPointF centre(widget.width() / 2, widget.height() / 2);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.translate(-centre.x(), -centre.y());
    return t.map(origin + QPointF(picture.width() / 2.0, picture.height() / 2.0));
}

inline double paintedReach(const QImage &image, QPointF pivot)
{
    double reach = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= 128)
                reach = std::max(reach, QLineF(pivot, QPointF(x + 0.5, y + 0.5)).length());
        }
    }
    return reach;
}

// Direction of the needle's tip, in screen degrees (0 right, 90 down,
// clockwise): the centroid of the painted pixels in the outer quarter of the
// painted extent around the pivot. For a needle with two long ends,
// `belongs` picks the pixels of the end that is wanted.
inline double needleDirection(const QImage &image, QPointF pivot,
                              const std::function<bool(QPointF, QRgb)> &belongs = {})
{
    const double reach = paintedReach(image, pivot);
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) >= 128 && QLineF(pivot, p).length() >= 0.75 * reach && (!belongs || belongs(p - pivot, pixel))) {
                sx += p.x() - pivot.x();
                sy += p.y() - pivot.y();
            }
        }
    }
    const double degrees = std::atan2(sy, sx) * 180.0 / M_PI;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Mean colour of the needle's outer quarter within 45 degrees of a direction.
inline QColor tipColour(const QImage &image, QPointF pivot, double screenDegrees)
{
    const double reach = paintedReach(image, pivot);
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QLineF ray(pivot, QPointF(x + 0.5, y + 0.5));
            const QRgb pixel = image.pixel(x, y);
            const double towards = std::fmod(std::fabs(360.0 - ray.angle() - screenDegrees), 360.0);
            if (qAlpha(pixel) == 255 && ray.length() >= 0.75 * reach && std::min(towards, 360.0 - towards) < 45.0) {
                r += qRed(pixel);
                g += qGreen(pixel);
                b += qBlue(pixel);
                ++count;
            }
        }
    }
    return count ? QColor(int(r / count), int(g / count), int(b / count)) : QColor();
}

inline int colourDistance(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
        + std::abs(qBlue(pixel) - colour.blue());
}

inline double angleBetween(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Bounding box of the painted pixels.
inline QRect paintedRect(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
