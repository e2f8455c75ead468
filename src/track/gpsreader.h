#ifndef GPSREADER_H
#define GPSREADER_H

#include <string>

#include "track/mediafile.h"
#include "track/trackstatus.h"

// What reading a recording's GPS log gave: the track cache lines of its
// samples, why there are none (or not all), and the family that read them.
struct GpsReadResult {
    TrackStatus status = TrackStatus::NoGpsData;
    // What went wrong beyond the status, in English for the log; empty when
    // nothing did.
    std::string error;
    // The family's name; empty when no reader knew the recording.
    std::string format;
    std::string lines;
};

// One family of GPS layouts. detect() looks at the file's bytes only (never
// its name, never a track's name alone) and is cheap: box headers and the
// first record at most; it traces what it walks. read() replaces result->lines and may set an error
// (a damaged box gives the samples before it) and name the family's form
// more closely in result->format; the caller sets the status from the
// samples, unless read() gave none and set UnknownFormat (GPS data found,
// but in a cipher or layout it cannot decode).
class GpsReader
{
public:
    virtual ~GpsReader() = default;
    virtual const char *family() const = 0;
    virtual bool detect(const MediaFile &file) const = 0;
    virtual void read(const MediaFile &file, GpsReadResult *result) const = 0;
};

#endif
