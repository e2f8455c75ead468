/*
 * Defines the main window's logging category, enabled from info level up.
 */
#include "mainwindow/mainwindowlog.h"

Q_LOGGING_CATEGORY(lcMainWindow, "pelmora.mainwindow", QtInfoMsg)
