#ifndef NMEASENTENCE_H
#define NMEASENTENCE_H

#include <cstddef>

#include "track/gpsrecord.h"

// NMEA 0183 text as recorders write it: any two-letter talker (GP, GN,
// GL, ...), the leading "$" sometimes missing, checksums not checked (some
// recorders write wrong ones on void fixes).

// The first RMC sentence in [begin, end): the position of its talker, or
// null when there is none.
const char *findRmcSentence(const char *begin, const char *end);

// Reads the RMC sentence at sentence (as findRmcSentence gives it, up to
// end) into record: time, status, position, speed, course and date. The
// G values are left as they are. False when a field is malformed.
bool readRmcSentence(const char *sentence, const char *end, GpsRecord *record);

// Another recorders' fix line, without "$" or talker:
// "A,DDMMYY,hhmmss.sss,ddmm.mmmm,N,dddmm.mmmm,E,<km/h>,<altitude>M,X,Y,Z;".
// [begin, end) starts with one (A or V, a date and a time).
bool isCommaFixText(const char *begin, const char *end);
// Reads such a line like an RMC sentence (course 0); G left as it is.
bool readCommaFixText(const char *text, const char *end, GpsRecord *record);

#endif
