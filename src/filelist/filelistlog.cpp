#include "filelist/filelistlog.h"

// Debug output (a line per painted row) is off unless enabled with
// QT_LOGGING_RULES="pelmora.filelist.debug=true".
Q_LOGGING_CATEGORY(lcFilelist, "pelmora.filelist", QtInfoMsg)
