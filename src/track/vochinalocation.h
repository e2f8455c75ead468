#ifndef VOCHINALOCATION_H
#define VOCHINALOCATION_H

#include <QList>
#include <QObject>

// Degrees: west is the smallest longitude, south the smallest latitude.
struct GeoRect {
    double west;
    double north;
    double east;
    double south;
};

// The region in which the Chinese map datums apply: mainland China, as a set
// of rectangles minus a set of exclude rectangles (Taiwan, Vietnam, Russia...).
class VoChinaLocation : public QObject
{
    Q_OBJECT

public:
    static VoChinaLocation *instance();

    bool isInChina(double lat, double lng) const;

private:
    VoChinaLocation();

    QList<GeoRect *> m_regionRects;
    QList<GeoRect *> m_excludeRects;
};

#endif
