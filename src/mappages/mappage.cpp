/*
 * Picks the page for the stored map settings, falling back to OpenStreetMap when the chosen vendor
 * has no key.
 */
#include "mappages/mappage.h"

#include "settings/settingcodes.h"

QString mapPageFileName(int mapType, int language)
{
    if (mapType == BaiduMap)
        return QStringLiteral("tolvanebd");
    if (mapType == OsmMap)
        return QStringLiteral("tolvaneosm");
    if (language == Japanese)
        return QStringLiteral("tolvanegg_ja");
    return QStringLiteral("tolvanegg");
}

MapPageChoice chooseMapPage(int mapType, int language, bool googleKey, bool baiduKey)
{
    // Any other code has always meant the Google map.
    const int chosen = mapType == BaiduMap || mapType == OsmMap ? mapType : GoogleMap;
    MapPageChoice choice;
    // OsmMap never counts as missing a key. BaiduMap without its key gives keyMissing true and
    // shows OsmMap, even if the Google key exists.
    choice.keyMissing = (chosen == GoogleMap && !googleKey) || (chosen == BaiduMap && !baiduKey);
    choice.shownMapType = choice.keyMissing ? int(OsmMap) : chosen;
    choice.fileName = mapPageFileName(choice.shownMapType, language);
    return choice;
}
