#include "trips/tripclock.h"

#include <QCoreApplication>
#include <QTimeZone>

QDateTime tripLocalTime(const QDateTime &utc, const QString &zoneId)
{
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
