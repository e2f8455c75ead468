#include "clip/cliplog.h"

// Tracing of the cut (key frames, offsets) is debug level:
// QT_LOGGING_RULES="pelmora.clip.debug=true".
Q_LOGGING_CATEGORY(lcClip, "pelmora.clip", QtInfoMsg)
