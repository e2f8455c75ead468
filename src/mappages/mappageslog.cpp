/*
 * Defines the log category, with debug and info messages off by default.
 */
#include "mappages/mappageslog.h"

Q_LOGGING_CATEGORY(lcMapPages, "pelmora.mappages", QtWarningMsg)
