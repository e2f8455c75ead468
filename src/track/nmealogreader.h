#ifndef NMEALOGREADER_H
#define NMEALOGREADER_H

#include "track/gpsreader.h"

// An NMEA log beside a clip (".nmea", or a ".gpx" that holds NMEA): one
// fix per RMC sentence; other sentences and a header such as
// "$GPSCAMTIME ..." are passed over. GGA alone carries no date and gives
// no fix.
class NmeaLogReader : public GpsReader
{
public:
    const char *family() const override { return "NMEA sidecar"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;
};

#endif
