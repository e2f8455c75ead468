#ifndef TRACKVALUES_H
#define TRACKVALUES_H

// The numbers of a GPS record as the rest of the program may rely on them:
// finite, in range, and converted the same way by the extraction and the
// cache reader.

// Decimal degrees from the recorder's ddmm.mmmm (dddmm.mmmm): x = raw / 100,
// whole degrees = x truncated toward zero, the minutes of the rest added.
// The steps run in single precision, which decides the sixth decimal shown.
double degreesFromRaw(float raw);

// A position a map can show: finite, |lat| <= 90, |lng| <= 180.
bool isPlausiblePosition(double lat, double lng);

// Out-of-range and non-finite values read as 0: speed 0 to 1000 knots,
// course 0 to 360 degrees, G counts within 64 g (256 counts per g).
float plausibleSpeed(float knots);
float plausibleCourse(float degrees);
int plausibleGCount(int counts);

// Truncation toward zero for the read-outs, saturating at the int range;
// NaN reads 0.
int truncatedToInt(double value);

#endif
