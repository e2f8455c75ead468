#pragma once

#include <QRect>
#include <QSize>

// Size of an event mark on the progress slider, in pixels.
constexpr int kProgressMarkWidth = 2;
constexpr int kProgressMarkHeight = 8;

// The mark of a point at fraction (0 to 1) of the recording on a slider of
// the given size: centred on the x a press would seek to (x / width, as the
// slider reports presses), kept inside the slider, centred vertically on
// the groove.
QRect progressMarkRect(double fraction, const QSize &slider);
