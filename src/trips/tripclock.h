#ifndef TRIPCLOCK_H
#define TRIPCLOCK_H

#include <QDateTime>
#include <QString>

// utc in the zone named by zoneId (an IANA id such as "Asia/Shanghai", a
// card recorded elsewhere), or in the system's zone when zoneId is empty or
// not a zone this system knows.
QDateTime tripLocalTime(const QDateTime &utc, const QString &zoneId);

// "camera clock is 8 h ahead of GPS time" (or behind) in English, as the
// translator in force words it; empty for 0.
QString clockOffsetText(int hours);

// A trip's length for its row: "45 s" under a minute, "12 min", "1 h 5 min",
// as the translator in force words them; minutes truncated.
QString tripDurationText(qint64 milliseconds);

#endif
