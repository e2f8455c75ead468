#ifndef FREEGPSDIALECT_H
#define FREEGPSDIALECT_H

#include <cstddef>
#include <string>

#include "track/gpsrecord.h"
#include "track/mediafile.h"

// The freeGPS block dialects that other models of the platform write, each
// told by its signature, given the block's bytes from its box start:
// - NMEA text: the camera's clock as 14 digits (yyyymmddhhmmss) at 52,
//   G counts (little-endian int32, 256 per g) at 68, an RMC sentence after;
// - "$S" records: big-endian, 32 bytes each from 0x30: "$S", u16 speed
//   (m/s × 100), i16 heading (degrees × 100), u16 year, u8 month, day,
//   hour, minute, u16 seconds × 10, a byte, i32 latitude and longitude
//   (degrees × 1e7).
// Appends the block's lines and returns true when it is in one of them.
// A ciphered block (see below) is taken as a dialect of no lines.
bool appendFreeGpsDialect(const unsigned char *block, size_t size, std::string *lines);

// The block holds its record in a cipher: text XOR 0xAA (the bytes
// aa aa f2 e1 f0 ee 54 54 at 18), or text shifted by 16 ("4W`b]S<" at 60).
bool isCipheredFreeGpsBlock(const unsigned char *block, size_t size);

// Bytes of a block that tell the dialects and forms apart and hold their
// records, an RMC sentence after the G counts included (NMEA text further
// in is read up to the block's size, at most 64 KiB).
const size_t freeGpsHeadBytes = 256;
// As appendFreeGpsDialect, for the block at blockPos of the file whose
// first got bytes are in head; blockSize as its index or box says.
bool appendFreeGpsDialectAt(const MediaFile &file, int64_t blockPos, int64_t blockSize, const unsigned char *head,
                            size_t got, std::string *lines);

// The common old form may carry its position a second time as doubles
// (ddmm.mmmm) at 0x70 and 0x80; when both lie within 0.001 of the floats,
// they replace them.
void refineWithDoubles(const unsigned char *block, size_t size, GpsRecord *record);

#endif
