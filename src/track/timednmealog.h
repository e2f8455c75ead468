#ifndef TIMEDNMEALOG_H
#define TIMEDNMEALOG_H

#include <cstddef>
#include <string>

// The GPS log pair of one recorder family, inside a recording (children
// "gps " and "3gf " of a file-level "free" box) or beside it (".gps" and
// ".3gf" files of the clip's base name), both read by this one function:
// - gps: NMEA lines, each prefixed "[unix milliseconds]"; the RMC lines
//   become samples (void fixes kept as such), other sentences are skipped;
// - accel (may be empty): 10-byte big-endian records, u32 milliseconds
//   since the first GPS line and three i16 axes in tenths of m/s², ended
//   by 0xFFFFFFFF or the end of the bytes.
// Every sample takes the last reading at or before its own time (the first
// reading before any), converted to 256 counts per g.
void appendTimedNmeaLog(const char *gps, size_t gpsSize, const unsigned char *accel, size_t accelSize,
                        std::string *lines);

#endif
