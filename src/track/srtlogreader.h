#ifndef SRTLOGREADER_H
#define SRTLOGREADER_H

#include "track/gpsreader.h"

// SubRip subtitles beside a clip whose cues hold fix text in one of the
// forms of subtitle tracks (subtitlecue.h): numbered cues, each a timing
// line "00:00:01,000 --> 00:00:02,000" and its text, blank lines between.
class SrtLogReader : public GpsReader
{
public:
    const char *family() const override { return "SRT sidecar"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
