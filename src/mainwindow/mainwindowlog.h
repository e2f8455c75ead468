#pragma once

#include <QLoggingCategory>

// Warnings are on; debug output (the position of every telemetry update) is
// off unless enabled with
// QT_LOGGING_RULES="pelmora.mainwindow.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)
