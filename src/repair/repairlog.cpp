#include "repair/repairlog.h"

// Tracing of the media data walk is debug level:
// QT_LOGGING_RULES="pelmora.repair.debug=true".
Q_LOGGING_CATEGORY(lcRepair, "pelmora.repair", QtInfoMsg)
