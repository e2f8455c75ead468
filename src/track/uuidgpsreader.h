#ifndef UUIDGPSREADER_H
#define UUIDGPSREADER_H

#include "track/gpsreader.h"

// A "uuid" box in "moov" with the identifier 9b630f8d-6374-40ec-8204-
// bc5ff5091728: big-endian 20-byte records from 33 bytes into its payload
// (the identifier included): u32 seconds since 1904 (UTC), u16 speed in
// mph at 4, i32 latitude and longitude × 180 / 2^31 at 12 and 16. No
// course, no fix flag, no G.
class UuidGpsReader : public GpsReader
{
public:
    const char *family() const override { return "uuid GPS"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
