#ifndef CAMMREADER_H
#define CAMMREADER_H

#include "track/gpsreader.h"

// "camm" tracks of 360° cameras: little-endian packets of u16 reserved,
// u16 type. Type 6: f64 time at 4, u32 fix at 12 (2 or 3 is a fix), f64
// latitude and longitude at 16 and 24, f32 altitude at 32, f32 velocities
// east and north at 44 and 48 (m/s), 60 bytes. Type 5: f64 latitude,
// longitude and altitude at 4, 12 and 20, 28 bytes, no time: it takes that
// of the type-6 packet before it. Other types are stepped over by their
// sizes; an unknown one ends the sample.
class CammReader : public GpsReader
{
public:
    const char *family() const override { return "camm"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

// The state between the packets of a track: the time of the last type-6
// packet and whether there was one.
struct CammClock {
    bool known = false;
    double unixSeconds = 0;
    // The movie's creation time, which tells the two epochs apart.
    int64_t creation = 0;
};

// Appends the fixes of one camm sample; false when a packet is cut short
// or of an unknown type (the fixes before it are appended).
bool appendCammSample(const unsigned char *sample, size_t size, CammClock *clock, std::string *lines);

#endif
