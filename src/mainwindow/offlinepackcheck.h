#pragma once

#include "settings/offlinemapcheck.h"

// The settings dialog's offline map check: the pack is opened on a thread of
// the global pool, so that a slow drive or a large file does not hold the
// window.
OfflineMapCheck offlinePackCheck();
