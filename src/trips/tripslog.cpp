/*
 * Defines lcTrips, which by default drops messages below info level.
 */
#include "trips/tripslog.h"

Q_LOGGING_CATEGORY(lcTrips, "pelmora.trips", QtInfoMsg)
