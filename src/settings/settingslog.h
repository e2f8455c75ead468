/*
 * Lets other sources log under lcSettings, which settingslog.cpp defines.
 */
#ifndef SETTINGSLOG_H
#define SETTINGSLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

#endif
