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

// The in or out mark of a clip at fraction: as wide as an event mark, at the
// same x, from top to bottom of the slider so that it stands out from them.
QRect clipMarkRect(double fraction, const QSize &slider);
// The band between a clip's in and out marks, over the groove; empty when
// out does not lie after in.
QRect clipBandRect(double in, double out, const QSize &slider);
