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
        return QCoreApplication::translate("Trips", "camera clock is %1 h ahead of GPS time").arg(hours);
    if (hours < 0)
        return QCoreApplication::translate("Trips", "camera clock is %1 h behind GPS time").arg(-hours);
    return QString();
}
