#include "playback/playbacklog.h"

Q_LOGGING_CATEGORY(lcPlayback, "pelmora.playback")
