#ifndef GPSSIDECAR_H
#define GPSSIDECAR_H

#include <string>
#include <vector>

#include <QString>

#include "track/gpsreader.h"

// A file beside a recording that may hold its GPS log.
struct GpsSidecar {
    // Local 8-bit encoding, as MediaFile takes it.
    std::string path;
    // For a card-root log: the clip's path relative to the card root, as
    // the log names its clips. Empty for a file of the clip's own name.
    QString clipOnCard;
};

// The existing files that may hold the GPS log of the recording at
// videoPath (local 8-bit encoding), in the order they are asked: files of
// the clip's base name ending in ".nmea", ".gpx", ".srt" or ".gps" (either
// case; a ".gps" brings the ".3gf" beside it) in the clip's folder, then in
// the folders beside it whose names end in "gps" (DCIM/203gps),
// then the "GPSData*.txt" logs of the card root: the nearest of the clip's
// folder and the three above it that has any. What each holds is told by
// its content, not by its name.
std::vector<GpsSidecar> gpsSidecarsOf(const std::string &videoPath);

// Reads the GPS log of the recording from the first of its sidecars whose
// content a reader knows (a card's logs together): true with the result's
// family, lines and error set.
bool readGpsSidecar(const std::string &videoPath, GpsReadResult *result);

#endif
