#pragma once

#include <QString>

// The trip figures as the read-outs show them: speeds truncated to whole
// units, distances to one decimal, each with its unit word.
QString speedKmhText(float knots);
QString speedKnotText(float knots);
QString speedMphText(float knots);
QString distanceKmText(double metres);
// Nautical miles.
QString distanceMileText(double metres);
QString distanceStatuteMileText(double metres);
