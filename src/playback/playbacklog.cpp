#include "playback/playbacklog.h"

// Debug lines (libVLC's own log among them) only when asked for.
Q_LOGGING_CATEGORY(lcPlayback, "pelmora.playback", QtInfoMsg)
