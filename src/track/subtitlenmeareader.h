#ifndef SUBTITLENMEAREADER_H
#define SUBTITLENMEAREADER_H

#include "track/gpsreader.h"

// Fix text in a subtitle track: "tx3g" samples (u16 length, then text) of
// a "text" or "sbtl" handler whose cues hold RMC sentences, one fix per
// RMC, or other recorders' comma text, one fix per cue (the forms are in
// subtitlecue.h). The comma text names its own family.
class SubtitleNmeaReader : public GpsReader
{
public:
    const char *family() const override { return "NMEA subtitles"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
