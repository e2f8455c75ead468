/*
 * Declares the logging category that the playback code writes to.
 */
#ifndef PLAYBACKLOG_H
#define PLAYBACKLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlayback)

#endif // PLAYBACKLOG_H
