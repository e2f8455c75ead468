/*
 * Declares the logging category shared by the track code's messages.
 */
#ifndef TRACKLOG_H
#define TRACKLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrack)

#endif
