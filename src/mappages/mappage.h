#pragma once

#include <QString>

// File name of the installed map page for a map type and interface language
// (settings codes): the Baidu page for the Baidu map, the OpenStreetMap page
// for that map, otherwise the Google page, in its Japanese variant for the
// Japanese interface.
QString mapPageFileName(int mapType, int language);

// The page the map view shows. A vendor's page without its key would stay
// empty, so the OpenStreetMap page stands in for it.
struct MapPageChoice
{
    QString fileName;
    int shownMapType = 0; // whose coordinates the page takes
    bool keyMissing = false; // the chosen vendor's key was not configured
};

MapPageChoice chooseMapPage(int mapType, int language, bool googleKey, bool baiduKey);
