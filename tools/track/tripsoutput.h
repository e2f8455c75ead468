#ifndef TRIPSOUTPUT_H
#define TRIPSOUTPUT_H

#include <QString>
#include <QStringList>

class QIODevice;

// --trips: the recordings grouped into trips, written to out as JSON (start
// and end UTC, channel, clips in playing order, event copies, distance,
// duration, speeds) or as one track per trip in a track format. Recordings
// that cannot be read get a line on standard error and make the result 1;
// 2 when out does not take everything.
int writeTrips(const QStringList &recordings, const QString &format, int maxGapSeconds, QIODevice *out);

#endif
