/*
 * Turns a track status into the line shown for it. The switch only marks the English literals for
 * translation; trackStatusText() looks them up at run time, so the context name must be the same
 * in both places.
 */
#include "track/trackstatus.h"

#include <QCoreApplication>

const char *trackStatusSourceText(TrackStatus status)
{
    switch (status) {
    case TrackStatus::Read:
        return "";
    case TrackStatus::Unreadable:
        return QT_TRANSLATE_NOOP("TrackStatus", "Cannot read this recording");
    case TrackStatus::NoGpsData:
        return QT_TRANSLATE_NOOP("TrackStatus", "No GPS data in this recording");
    case TrackStatus::NoFix:
        return QT_TRANSLATE_NOOP("TrackStatus", "No GPS fix in this recording");
    case TrackStatus::UnknownFormat:
        return QT_TRANSLATE_NOOP("TrackStatus", "GPS data in a format this version cannot read");
    case TrackStatus::CutShort:
        return QT_TRANSLATE_NOOP("TrackStatus", "Recording cut short: its index is missing");
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

QString trackStatusText(TrackStatus status)
{
    return QCoreApplication::translate("TrackStatus", trackStatusSourceText(status));
}
