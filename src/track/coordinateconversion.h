#ifndef COORDINATECONVERSION_H
#define COORDINATECONVERSION_H

// Datum shifts for the Chinese web maps. Outside the China region both
// conversions return their input. The inputs are taken by value, so the
// results may be written back to the variables they came from.
void convert_wgs84_to_gcj02(double lng, double lat, double *gcjLng, double *gcjLat);
void convert_gcj02_to_bd09(double lng, double lat, double *bdLng, double *bdLat);

// Offset polynomials of the GCJ-02 shift, in degrees relative to 105 E, 35 N.
double transformLat(double x, double y);
double transformLon(double x, double y);

// Great-circle distance in metres, kept to four decimals.
double gpsDistance(double lng1, double lat1, double lng2, double lat2);

#endif
