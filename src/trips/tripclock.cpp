/*
 * Words times, clock offsets and durations for display, translated in the "Trips" context.
 */
#include "trips/tripclock.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>

QDateTime tripLocalTime(const QDateTime &utc, const QString &zoneId)
{
    // An empty or unknown zone falls through to the system's own.
    if (!zoneId.isEmpty()) {
        const QTimeZone zone(zoneId.toLatin1());
        if (zone.isValid())
            return utc.toTimeZone(zone);
    }
    return utc.toLocalTime();
}

QString clockOffsetText(int hours)
{
    if (hours > 0)
        return QCoreApplication::translate("Trips", "相机时钟比 GPS 时间快 %1 小时").arg(hours);
    if (hours < 0)
        return QCoreApplication::translate("Trips", "相机时钟比 GPS 时间慢 %1 小时").arg(-hours);
    return QString();
}

QString tripDurationText(qint64 milliseconds)
{
    // Units are cut, not rounded: 7,550,000 ms is 7550 s, then 125 minutes, shown as 2 hours 5
    // minutes. Negative durations count as 0 seconds.
    const qint64 seconds = std::max<qint64>(0, milliseconds / 1000);
    if (seconds < 60)
        return QCoreApplication::translate("Trips", "%1 秒").arg(seconds);
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QCoreApplication::translate("Trips", "%1 分钟").arg(minutes);
    return QCoreApplication::translate("Trips", "%1 小时 %2 分钟").arg(minutes / 60).arg(minutes % 60);
}
