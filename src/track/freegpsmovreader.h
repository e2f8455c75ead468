#ifndef FREEGPSMOVREADER_H
#define FREEGPSMOVREADER_H

#include "track/gpsreader.h"

// freeGPS blocks of the QuickTime sound-chunk form: each block lies a fixed
// distance behind a chunk of the sound track, the distance derived from the
// sound format (channels × bits × rate / 8000 × 1024), or twice that.
class FreeGpsMovReader : public GpsReader
{
public:
    const char *family() const override { return "freeGPS/MOV"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
