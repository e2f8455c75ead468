/*
 * Builds the read-out strings from speeds in knots and distances in metres, converting first and
 * cutting or rounding last.
 */
#include "track/figuretexts.h"

#include "track/speedunits.h"
#include "track/trackvalues.h"

QString speedKmhText(float knots)
{
    // The product is narrowed to float before it is cut, so one a hair below a whole number can
    // come out as that number.
    const float kmh = float(double(knots) * kKmhPerKnot);
    return QStringLiteral("%1 Km/h").arg(truncatedToInt(kmh));
}

QString speedKnotText(float knots)
{
    return QStringLiteral("%1 Knot").arg(truncatedToInt(knots));
}

QString speedMphText(float knots)
{
    return QStringLiteral("%1 mph").arg(truncatedToInt(knotsToMph(knots)));
}

QString distanceKmText(double metres)
{
    return QStringLiteral("%1 Km").arg(QString::number(metres / 1000.0, 'f', 1));
}

QString distanceMileText(double metres)
{
    // Worked out in float, unlike the other two distances, so the last digit may differ from a
    // result in double.
    const float km = float(metres) / 1000.0f;
    const float nauticalMiles = float(km / kKmhPerKnot);
    return QStringLiteral("%1 mile").arg(QString::number(nauticalMiles, 'f', 1));
}

QString distanceStatuteMileText(double metres)
{
    return QStringLiteral("%1 mi").arg(QString::number(metres / kMetresPerMile, 'f', 1));
}
