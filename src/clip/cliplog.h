/*
 * Declares the lcClip logging category, which cliplog.cpp defines at info level.
 */
#ifndef CLIPLOG_H
#define CLIPLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcClip)

#endif
