#ifndef TRACKTIME_H
#define TRACKTIME_H

#include <QByteArray>

// A sample's time as the recorder logs it, in UTC.
struct TrackTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads a track cache time, yyyyMMddHHmmss (NUL-terminated), from its
// digits alone: no time zone is looked up, so no local clock change can
// make a moment invalid. False unless text is exactly those 14 digits and
// names a valid date (year 1 to 9999) and time of day.
bool readTrackTime(const char *text, TrackTime *time);

// The time as ISO 8601 in UTC, yyyy-MM-ddTHH:mm:ssZ: appended, or written
// at out (isoTimeLength bytes) with the end returned.
const int isoTimeLength = 20;
void appendIsoTime(QByteArray *out, const TrackTime &time);
char *writeIsoTime(char *out, const TrackTime &time);

#endif
