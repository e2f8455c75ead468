#include "playback/progressmarks.h"

#include <algorithm>
#include <cmath>

QRect progressMarkRect(double fraction, const QSize &slider)
{
    const int centre = int(std::floor(std::clamp(fraction, 0.0, 1.0) * slider.width()));
    const int left = std::clamp(centre - kProgressMarkWidth / 2, 0, std::max(slider.width() - kProgressMarkWidth, 0));
    return QRect(left, (slider.height() - kProgressMarkHeight) / 2, kProgressMarkWidth, kProgressMarkHeight);
}
