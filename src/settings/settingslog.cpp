#include "settings/settingslog.h"

// Debug lines (the directory picker's start) are off unless enabled.
Q_LOGGING_CATEGORY(lcSettings, "pelmora.settings", QtInfoMsg)
