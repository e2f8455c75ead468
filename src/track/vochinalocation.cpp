/*
 * Decides whether a position lies in the region of the Chinese map datums by testing it against
 * two lists of rectangles. The lists are filled once, when the single instance is first asked for,
 * and only read afterwards.
 */
#include "track/vochinalocation.h"

#include "track/tracklog.h"

namespace {

// Points on an edge count as inside.
bool contains(const GeoRect *rect, double lat, double lng)
{
    return lng >= rect->west && lng <= rect->east && lat <= rect->north && lat >= rect->south;
}

} // namespace

VoChinaLocation *VoChinaLocation::instance()
{
    // Created on first use and never deleted, so it stays usable during program exit.
    static VoChinaLocation *location = new VoChinaLocation;
    return location;
}

VoChinaLocation::VoChinaLocation()
{
    // The values are in the order west, north, east, south.
    m_regionRects = {
        new GeoRect{79.4462, 49.2204, 96.33, 42.8899},
        new GeoRect{109.6872, 54.1415, 135.0002, 39.3742},
        new GeoRect{73.1246, 42.8899, 124.143255, 29.5297},
        new GeoRect{82.9684, 29.5297, 97.0352, 26.7186},
        new GeoRect{97.0253, 29.5297, 124.367395, 20.414096},
        new GeoRect{107.975793, 20.414096, 111.744104, 17.871542},
    };
    m_excludeRects = {
        new GeoRect{119.921265, 25.398623, 122.497559, 21.785006},
        new GeoRect{101.8652, 22.284, 106.665, 20.0988},
        new GeoRect{106.4525, 21.5422, 108.051, 20.4878},
        new GeoRect{109.0323, 55.8175, 119.127, 50.3257},
        new GeoRect{127.4568, 55.8175, 137.0227, 49.5574},
        new GeoRect{131.2662, 44.8922, 137.0227, 42.5692},
    };
}

bool VoChinaLocation::isInChina(double lat, double lng) const
{
    for (const GeoRect *region : m_regionRects) {
        if (!contains(region, lat, lng))
            continue;
        // Excludes win over every region. Latitude 25.03, longitude 121.56 lies in the fifth
        // region but also in the first exclude, so the answer is false.
        for (const GeoRect *exclude : m_excludeRects) {
            if (contains(exclude, lat, lng)) {
                qCDebug(lcTrack) << "in exclude rectange";
                return false;
            }
        }
        qCDebug(lcTrack) << "in region rectange";
        return true;
    }
    qCDebug(lcTrack) << "out of region rectange";
    return false;
}
