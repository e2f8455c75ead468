/*
 * Declares the logging category that the repair code traces to.
 */
#ifndef REPAIRLOG_H
#define REPAIRLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRepair)

#endif
