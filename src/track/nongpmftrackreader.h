#ifndef NONGPMFTRACKREADER_H
#define NONGPMFTRACKREADER_H

#include "track/gpsreader.h"

// A "gpmd" track whose samples are not GPMF: recorders of several brands
// put records of their own (some ciphered, none published) in a track of
// that name. Known to hold GPS, read as a format this version cannot read.
class NonGpmfTrackReader : public GpsReader
{
public:
    const char *family() const override { return "gpmd (not GPMF)"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
