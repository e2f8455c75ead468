/*
 * Declares lcTrips so that several sources can log under it.
 */
#ifndef TRIPSLOG_H
#define TRIPSLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrips)

#endif
