#pragma once

#include <QString>

#include <functional>

class QObject;

// Whether an offline tile pack can be used, as a check reports it.
enum class OfflineMapState {
    NoPack,     // no path given
    Usable,
    Missing,    // no file at the path
    Unreadable, // a file, but it cannot be opened or read
    NotMbTiles, // readable, but not an MBTiles file of raster tiles
    NoTiles,    // an MBTiles file without a tile of any zoom level
    TooSlow,    // its reading ran out of time
};

// Looks at the pack at path away from the caller's thread, and calls done on
// context's thread with the answer, unless context is gone by then. The
// settings dialog is handed one, so that it needs to know nothing of packs.
using OfflineMapCheck =
    std::function<void(const QString &path, QObject *context, std::function<void(OfflineMapState)> done)>;
