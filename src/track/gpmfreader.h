#ifndef GPMFREADER_H
#define GPMFREADER_H

#include <vector>

#include "track/gpsreader.h"
#include "track/movietracks.h"

// GPMF, the action cameras' telemetry: samples of a "gpmd" track that open
// with a "DEVC" key. Big-endian KLV, 32-bit aligned: FourCC, type, size,
// u16 repeat; type 0 nests. In a stream ("STRM"): GPS5 (lat, lon, alt,
// 2D speed, 3D speed, each divided by its SCAL) timed by GPSU
// ("yymmddhhmmss.sss", UTC) with the fix in GPSF (2 or 3 is a fix), or
// GPS9 (the GPS5 values, days since 2000, seconds of the day, DOP, fix);
// ACCL (m/s², three axes) gives the G of the fixes of its sample.
class GpmfReader : public GpsReader
{
public:
    const char *family() const override { return "GPMF"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

// Appends the fixes of one GPMF sample; false when its keys are malformed
// (the fixes before the damage are appended).
bool appendGpmfSample(const unsigned char *sample, size_t size, std::string *lines);

// The first track of "gpmd" entries whose first sample opens with a "DEVC"
// key (gpmf true) or, gpmf false, holds something else; null without one.
const MovieTrack *gpmdTrack(const MediaFile &file, const std::vector<MovieTrack> &tracks, bool gpmf);

#endif
