/*
 * Turns fractions of a recording into rectangles on the slider, all placed through markLeft so
 * that marks and band line up.
 */
#include "playback/progressmarks.h"

#include <algorithm>
#include <cmath>

namespace {

int markLeft(double fraction, int width)
{
    const int centre = int(std::floor(std::clamp(fraction, 0.0, 1.0) * width));
    // At width 200, fraction 1 gives 199, pulled back to 198. The inner max keeps the bounds in
    // order on a slider narrower than a mark.
    return std::clamp(centre - kProgressMarkWidth / 2, 0, std::max(width - kProgressMarkWidth, 0));
}

} // namespace

QRect progressMarkRect(double fraction, const QSize &slider)
{
    return QRect(markLeft(fraction, slider.width()), (slider.height() - kProgressMarkHeight) / 2, kProgressMarkWidth,
                 kProgressMarkHeight);
}

QRect clipMarkRect(double fraction, const QSize &slider)
{
    return QRect(markLeft(fraction, slider.width()), 0, kProgressMarkWidth, slider.height());
}

QRect clipBandRect(double in, double out, const QSize &slider)
{
    // Starts past the in mark, so marks that touch or overlap leave no band.
    const int left = markLeft(in, slider.width()) + kProgressMarkWidth;
    const int right = markLeft(out, slider.width());
    if (right <= left)
        return QRect();
    return QRect(left, (slider.height() - kProgressMarkHeight) / 2, right - left, kProgressMarkHeight);
}
