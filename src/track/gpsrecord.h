#ifndef GPSRECORD_H
#define GPSRECORD_H

#include <cstdint>
#include <string>

// One GPS log entry in the terms of the track cache, whatever layout it came
// from: UTC date and time, ddmm.mmmm positions with their hemisphere
// letters, knots, degrees and raw G counts (256 per g).
struct GpsRecord {
    int32_t hour = 0, minute = 0, second = 0, year = 0, month = 0, day = 0;
    char status = 'V', northSouth = 'N', eastWest = 'E';
    double lat = 0.0, lng = 0.0;
    float speed = 0.0f, course = 0.0f;
    int32_t gx = 0, gy = 0, gz = 0;
};

// Signed decimal degrees as ddmm.mmmm / dddmm.mmmm and N/S, E/W.
void setPositionDegrees(GpsRecord *record, double lat, double lng);
// The date and time of a moment given in seconds since 1970 (UTC).
void setUtcTime(GpsRecord *record, int64_t unixSeconds);
// Days from 1970-01-01 to a civil date (proleptic Gregorian), the inverse
// of setUtcTime's calendar.
int64_t daysFromCivil(int64_t year, int month, int day);

// Appends the record's cache line: the year rule, the zero-coordinate rule
// and the range rules applied, and only the cache's own characters written
// (a status other than A or V and a hemisphere byte other than N/S or E/W
// make the sample void). A line too long for the cache reader is dropped.
void appendRecordLine(std::string *lines, GpsRecord record);

#endif
