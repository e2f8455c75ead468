/*
 * Declares the lcApp logging category, which translator.cpp defines and logs to.
 */
#ifndef APPLOG_H
#define APPLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)

#endif
