#pragma once

#include <QString>

// One tile of the web map's square grid: zoom z, column x from the west,
// row y from the north (the "XYZ" numbering of tile servers and Leaflet).
struct TileAddress
{
    int z = -1;
    int x = -1;
    int y = -1;

    bool isValid() const { return z >= 0; }
};

// Highest zoom level a tile request may name; 2^z still fits an int.
constexpr int kMaxTileZoom = 30;

// The tile named by a path of the form "/z/x/y" (an extension such as
// ".png" after y is allowed); invalid for anything else, or for a column or
// row outside the zoom level's grid.
TileAddress tileAddressFromPath(const QString &path);

// MBTiles files number rows from the south (TMS): the row stored for an XYZ
// row y at zoom z.
int mbtilesRow(int z, int y);

// A box of latitudes and longitudes (degrees, WGS-84 as the web map has
// them); invalid until set.
struct GeoBounds
{
    double south = 0;
    double west = 0;
    double north = 0;
    double east = 0;
    bool valid = false;
};

// The area covered by the tiles of zoom z from columns x0 to x1 and XYZ rows
// y0 to y1 (inclusive, clamped to the grid).
GeoBounds tileBounds(int z, int x0, int x1, int y0, int y1);
