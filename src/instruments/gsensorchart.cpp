/*
 * Does the arithmetic and the painting of a scrolling three-axis strip chart. A shift derived from
 * the current sample places marker and curves alike, and a scale derived from the largest
 * magnitude turns values into heights. The caller chooses the segment range, which
 * paintGsensorChart uses unchecked to index the sample lists.
 */
#include "instruments/gsensorchart.h"

#include <QColor>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

float gsensorShift(int currentIndex, int width)
{
    // At width 400, sample 50 lies at 200 and nothing scrolls; sample 120 lies at 480, so the
    // shift is 80.
    return float(std::max(0, kGsensorPixelsPerSample * currentIndex - width));
}

float gsensorMarkerX(int currentIndex, float shift)
{
    // Half a pixel in from the edge the marker is pinned to, so that its
    // one-pixel line covers a whole pixel column.
    const float offset = shift > 0.0f ? -0.5f : 0.5f;
    // Continuing that example, 480 - 0.5 - 80 puts the marker at 399.5, inside the last pixel
    // column.
    return float(kGsensorPixelsPerSample * currentIndex) + offset - shift;
}

float gsensorScale(float half, float maxAbs)
{
    return maxAbs > 0.0f ? half / maxAbs : 0.0f;
}

float gsensorScaleTop(float maxAbs)
{
    // Written as a negation so that NaN also gives 0.
    if (!(maxAbs > 0.0f))
        return 0.0f;
    float top = 0.5f;
    // A maximum of 1.4 steps through 0.5 and 1 to 2. The upper bound ends the loop for an infinite
    // maximum.
    while (top < maxAbs && top < 1.0e6f)
        top *= 2.0f;
    return top;
}

QString gsensorCaption(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    return QString::number(double(value)) + QLatin1Char('G');
}

float gsensorY(float value, float half, float scale)
{
    // Painter y grows downward, hence the subtraction: positive values lie above the middle line.
    return half - value * scale;
}

int gsensorSegmentCount(const GsensorChartState &chart)
{
    // The shortest series sets the count, so i + 1 stays a valid index in all three. The clamp
    // keeps an empty series from giving -1.
    const int samples = std::min({chart.x.size(), chart.y.size(), chart.z.size()});
    return std::max(0, samples - 1);
}

GsensorSegmentRange gsensorAllSegments(const GsensorChartState &chart)
{
    return {0, gsensorSegmentCount(chart) - 1};
}

GsensorSegmentRange gsensorVisibleSegments(const GsensorChartState &chart)
{
    const float shift = gsensorShift(chart.currentIndex, chart.size.width());
    const int firstOnScreen = int(std::floor(shift / kGsensorPixelsPerSample));
    const int lastOnScreen = int(std::ceil((shift + chart.size.width()) / kGsensorPixelsPerSample));
    // At width 400 and shift 80, samples 20 to 120 are on screen, giving segments 18 to 121 before
    // the limit of the data applies. If the data ends left of the window, last falls below first
    // and nothing is drawn.
    return {std::max(0, firstOnScreen - 2), std::min(gsensorSegmentCount(chart) - 1, lastOnScreen + 1)};
}

namespace {

void paintFrame(QPainter &painter, QSize size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    painter.setPen(QPen(QColor(212, 221, 227), 1.0));
    painter.drawLine(QLineF(0, h * 0.5, w, h * 0.5));
    painter.drawLine(QLineF(0, h - 0.5, w, h - 0.5));
    painter.drawLine(QLineF(0.5, 0, 0.5, h));
}

void paintMarker(QPainter &painter, QSize size, float x)
{
    QPen pen(QColor(47, 179, 255));
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawLine(QLineF(x, 0, x, size.height()));
}

void paintSegment(QPainter &painter, const QPen &pen, const QVector<float> &values, int i,
                  float x1, float x2, float half, float scale)
{
    painter.setPen(pen);
    // Neighbouring segments compute their shared sample identically, so truncating to whole pixels
    // leaves the curve joined.
    painter.drawLine(int(x1), int(gsensorY(values.at(i), half, scale)),
                     int(x2), int(gsensorY(values.at(i + 1), half, scale)));
}

} // namespace

void paintGsensorChart(QPainter &painter, const GsensorChartState &chart, GsensorSegmentRange segments)
{
    paintFrame(painter, chart.size);
    if (!chart.hasModel)
        return;

    const float half = chart.size.height() * 0.5f;
    const float scale = gsensorScale(half, chart.maxAbs);
    const float shift = gsensorShift(chart.currentIndex, chart.size.width());
    paintMarker(painter, chart.size, gsensorMarkerX(chart.currentIndex, shift));

    const QPen penX(QColor(43, 182, 115), 1.0);
    const QPen penY(QColor(0, 186, 239), 1.0);
    const QPen penZ(QColor(248, 88, 101), 1.0);
    // The axes alternate segment by segment, so at a crossing Z lies over Y over X.
    for (int i = segments.first; i <= segments.last; ++i) {
        const float x1 = float(kGsensorPixelsPerSample * i) - shift;
        const float x2 = float(kGsensorPixelsPerSample * i + kGsensorPixelsPerSample) - shift;
        if (chart.showX)
            paintSegment(painter, penX, chart.x, i, x1, x2, half, scale);
        if (chart.showY)
            paintSegment(painter, penY, chart.y, i, x1, x2, half, scale);
        if (chart.showZ)
            paintSegment(painter, penZ, chart.z, i, x1, x2, half, scale);
    }
}
