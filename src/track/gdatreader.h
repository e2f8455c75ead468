#ifndef GDATREADER_H
#define GDATREADER_H

#include <string>
#include <vector>

#include "track/gpsreader.h"

// A "gdat" box (at the file level, in "moov" or in its "udta") holding
// Base64 of JSON: {"gpsData": [{"datetime", "lat", "lon", "speed",
// "bearing", "xAcc", "yAcc", "zAcc", "gpsStatus"}, ...]}. Degrees, mph,
// degrees from north, g; the time as ISO 8601 (UTC when it names no zone)
// or as Unix seconds; the status as "A"/"V", 1/0 or true/false (a fix
// when missing).
class GdatReader : public GpsReader
{
public:
    const char *family() const override { return "gdat"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

enum class GdatPayload { Whole, CutShort, Unknown };

// Appends the lines of a gdat box's payload. JSON cut short (a recording
// cut short) gives its whole entries.
GdatPayload appendGdatPayload(const std::vector<unsigned char> &payload, std::string *lines);

#endif
