#ifndef SUBTITLENMEAREADER_H
#define SUBTITLENMEAREADER_H

#include "track/gpsreader.h"

// NMEA text in a subtitle track: "tx3g" samples (u16 length, then text)
// of a "text" or "sbtl" handler holding RMC sentences, one fix per RMC.
// One brand's cues read "gsensori,<range>,<sens>,X,Y,Z;GNRMC,...;CAR,..."
// without "$": X, Y and Z are counts of which <sens> make one g.
class SubtitleNmeaReader : public GpsReader
{
public:
    const char *family() const override { return "NMEA subtitles"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
