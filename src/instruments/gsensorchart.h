#pragma once

#include <QVector>
#include <QSize>
#include <QString>

class QPainter;

// Everything one paint of the G-sensor strip chart depends on.
struct GsensorChartState
{
    QSize size;
    bool hasModel = false;
    QVector<float> x;
    QVector<float> y;
    QVector<float> z;
    int currentIndex = 0;
    bool showX = true;
    bool showY = true;
    bool showZ = true;
    // The top of the scale: this reaches the top and bottom edges.
    float maxAbs = 0.0f;
};

// Segments first..last (inclusive); segment i joins sample i to sample i + 1.
// Empty when last < first.
struct GsensorSegmentRange
{
    int first = 0;
    int last = -1;
};

constexpr int kGsensorPixelsPerSample = 4;

// How far the chart is scrolled left so that the marker stays at the right edge.
float gsensorShift(int currentIndex, int width);
float gsensorMarkerX(int currentIndex, float shift);
// Pixels per g: the largest magnitude seen reaches the top and bottom edges.
// A chart that has only seen zeros draws them on the zero line.
float gsensorScale(float half, float maxAbs);
// The top of the scale for a recording whose largest magnitude is maxAbs:
// the next power of two from 0.5 g up, so that the captions read 0.5G, 1G,
// 2G, 4G and so on; 0 while nothing but zeros has been seen.
float gsensorScaleTop(float maxAbs);
// A caption of the scale: "2G", "-0.5G", "0".
QString gsensorCaption(float value);
float gsensorY(float value, float half, float scale);
// Number of segments that the three series form together.
int gsensorSegmentCount(const GsensorChartState &chart);
// The segments that can put a pixel inside the widget, with a margin of two
// samples on either side for the pen's caps and antialiasing.
GsensorSegmentRange gsensorVisibleSegments(const GsensorChartState &chart);
GsensorSegmentRange gsensorAllSegments(const GsensorChartState &chart);

// Frame, marker and the curves of the given segments. Painting all segments
// and painting the visible ones give the same pixels.
void paintGsensorChart(QPainter &painter, const GsensorChartState &chart, GsensorSegmentRange segments);
