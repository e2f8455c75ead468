#ifndef FREEGPSTSREADER_H
#define FREEGPSTSREADER_H

#include "track/gpsreader.h"

// freeGPS records in an MPEG transport stream (188-byte packets, or 192 with
// a time code before each): PES packets of a private stream (stream id 0xBD
// or 0xBF) on any PID, the program map listing it or not. Each holds the
// common 64-byte record layout from its first byte, or after a 164-byte
// prefix, with the G counts at 44 (little-endian int32, 256 per g) where
// the MP4 form has them at 52; "1, 2, 3, 4, 5, 6" as int16 there means none.
class FreeGpsTsReader : public GpsReader
{
public:
    const char *family() const override { return "freeGPS/TS"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
