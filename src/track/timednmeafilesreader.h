#ifndef TIMEDNMEAFILESREADER_H
#define TIMEDNMEAFILESREADER_H

#include "track/gpsreader.h"

// The ".gps" file that older models of one recorder family write beside
// the clip (NMEA lines each prefixed "[unix milliseconds]"), with the G
// readings of the ".3gf" file of the same base name when there is one
// (timednmealog.h).
class TimedNmeaFilesReader : public GpsReader
{
public:
    const char *family() const override { return "gps/3gf files"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
