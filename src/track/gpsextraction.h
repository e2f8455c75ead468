#ifndef GPSEXTRACTION_H
#define GPSEXTRACTION_H

#include <string>

#include "track/gpsreader.h"

// Reads the GPS log of the recording at videoPath (local 8-bit encoding)
// with the reader its bytes call for, one track cache line per accepted
// record; a recording without a log of its own is read from a file beside
// it (gpssidecar.h). Reentrant: all state is the caller's.
GpsReadResult readGpsLog(const char *videoPath);

// A reader read a GPS log (which may hold no sample with a fix).
bool hasGpsLog(const GpsReadResult &result);

// Replaces the track cache file at cachePath with lines, whole, through a
// new file renamed into place: a link planted there is replaced, never
// followed. False when it cannot be written.
bool writeTrackCache(const char *cachePath, const std::string &lines);

// Both steps: true when GPS data was reached and the cache file written; on
// false the cache file was not touched.
bool extractGpsTrack(const char *videoPath, const char *cachePath);

#endif
