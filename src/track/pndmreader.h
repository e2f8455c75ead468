#ifndef PNDMREADER_H
#define PNDMREADER_H

#include "track/gpsreader.h"

// "PNDM" samples of a text track (handler "text", or "sbtl" with a "tx3g"
// entry), one per fix, after the cue's length word when it has one and a
// size word when one precedes the signature: big-endian from the signature,
// u16 speed in mph at 8, i32 latitude and longitude × 180 / 2^31 at 12 and
// 16. No time of their own: the movie's creation (UTC) plus the sample's
// start, to the second below. No course, no fix flag, no G.
class PndmReader : public GpsReader
{
public:
    const char *family() const override { return "PNDM"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
