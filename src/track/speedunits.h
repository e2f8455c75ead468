#pragma once

// A knot is one nautical mile (1852 m) an hour; a statute mile is 1609.344 m.
constexpr double kKmhPerKnot = 1.852;
constexpr double kMetresPerMile = 1609.344;
constexpr double kMphPerKnot = 1852.0 / kMetresPerMile;

// Miles per hour from knots, the product in double, rounded to float.
inline float knotsToMph(float knots)
{
    return float(double(knots) * kMphPerKnot);
}
