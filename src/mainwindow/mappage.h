#pragma once

#include <QString>

// File name of the installed map page for a map type and interface language
// (settings codes): the Baidu page for the Baidu map, otherwise the Google
// page, in its Japanese variant for the Japanese interface.
QString mapPageFileName(int mapType, int language);
