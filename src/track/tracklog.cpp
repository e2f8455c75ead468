#include "track/tracklog.h"

Q_LOGGING_CATEGORY(lcTrack, "pelmora.track")
