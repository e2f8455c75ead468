/*
 * Converts and bounds the raw numbers of GPS records, so that code behind it needs no range checks
 * of its own.
 */
#include "track/trackvalues.h"

#include <climits>
#include <cmath>

namespace {

const float maxSpeedKnots = 1000.0f;
const float fullCircle = 360.0f;
const int maxGCount = 64 * 256;

} // namespace

double degreesFromRaw(float raw)
{
    // For example 4807.038 gives x = 48.07038, whole = 48 and 7.038 minutes, so 48.1173 degrees.
    // Truncation gives both parts the sign of raw.
    const float x = float(double(raw) / 100.0);
    const float whole = std::trunc(x);
    float minutes = x - whole;
    minutes = minutes * 100.0f;
    minutes = minutes / 60.0f;
    return double(minutes + whole);
}

bool isPlausiblePosition(double lat, double lng)
{
    return std::isfinite(lat) && std::isfinite(lng) && std::fabs(lat) <= 90.0 && std::fabs(lng) <= 180.0;
}

float plausibleSpeed(float knots)
{
    // NaN fails both comparisons and so becomes 0.
    return knots >= 0.0f && knots <= maxSpeedKnots ? knots : 0.0f;
}

float plausibleCourse(float degrees)
{
    return degrees >= 0.0f && degrees <= fullCircle ? degrees : 0.0f;
}

int plausibleGCount(int counts)
{
    return counts >= -maxGCount && counts <= maxGCount ? counts : 0;
}

int truncatedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits come before the cast, which is undefined for values outside int.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}
