#pragma once

#include <QLoggingCategory>

// The map pages' scheme, the offline tile packs and the map profile.
Q_DECLARE_LOGGING_CATEGORY(lcMapPages)
