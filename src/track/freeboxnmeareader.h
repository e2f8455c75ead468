#ifndef FREEBOXNMEAREADER_H
#define FREEBOXNMEAREADER_H

#include "track/gpsreader.h"

// A file-level "free" box that holds boxes of its own ("cprt", "sttm",
// "ptnm", "ptrh", "thum", "gps ", "3gf "), one of them "gps ": a timed
// NMEA log and its accelerometer readings (see timednmealog.h).
class FreeBoxNmeaReader : public GpsReader
{
public:
    const char *family() const override { return "free box NMEA"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
