#ifndef FREEGPSINDEXREADER_H
#define FREEGPSINDEXREADER_H

#include "track/gpsreader.h"
#include "track/gpsrecord.h"

// freeGPS blocks listed by a "gps " box in "moov": u32 version, u32 count,
// count × (u32 position, u32 size) of the blocks in "mdat". Each block holds
// one 64-byte record 16 bytes in (the new form) or 48 bytes in (the old
// form, told apart by its status byte).
class FreeGpsIndexReader : public GpsReader
{
public:
    const char *family() const override { return "freeGPS"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;

    // The "gps " box reached by the walk of the file level and "moov"; its
    // offset, or -1. The walk steps over the boxes recorders put before it
    // and ends at any other.
    static int64_t findIndexBox(const MediaFile &file, BoxHeader *box, bool trace);
};

// The 64-byte record shared by the freeGPS forms, integers and reals
// little-endian, from its first byte (the hour).
GpsRecord decodeFreeGpsRecord(const unsigned char *record);

// Appends the line of one GPS block given from its box start, in the old
// form (status at 72, with its doubles where they are) or else the new one
// (status at 40); bytes past size are never read. False when the block holds no record.
bool appendGpsBlockRecord(const unsigned char *block, size_t size, std::string *lines);

#endif
