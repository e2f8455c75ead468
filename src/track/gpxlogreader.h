#ifndef GPXLOGREADER_H
#define GPXLOGREADER_H

#include "track/gpsreader.h"

// A GPX track beside a clip: one sample per track point that has a time
// (UTC, or with its offset), void where its <fix> is "none". Speed and
// course from the point's <speed> (m/s) and <course> elements in any
// namespace (GPX 1.0, or an extension of 1.1); a point without them takes
// them from the leg from the point before (the first: to the point after).
class GpxLogReader : public GpsReader
{
public:
    const char *family() const override { return "GPX sidecar"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
