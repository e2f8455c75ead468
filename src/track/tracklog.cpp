#include "track/tracklog.h"

// Per-record and per-sample tracing is debug level, off unless asked for:
// QT_LOGGING_RULES="pelmora.track.debug=true".
Q_LOGGING_CATEGORY(lcTrack, "pelmora.track", QtInfoMsg)
