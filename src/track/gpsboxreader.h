#ifndef GPSBOXREADER_H
#define GPSBOXREADER_H

#include "track/gpsreader.h"

// A file-level "GPS " box of 36-byte little-endian records: u32 seconds
// since the movie's creation time at 8, u32 speed in metres per hour at 12,
// 'N'/'S' at 16, u32 latitude (ddmm.mmm × 1000) at 17, 'E'/'W' at 21, u32
// longitude at 22. An all-zero record ends the log. No course, no G.
class GpsBoxReader : public GpsReader
{
public:
    const char *family() const override { return "GPS box"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
