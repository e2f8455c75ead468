/*
 * Picks a map page name; the map type is tested before the language, so Baidu ignores it.
 */
#include "mainwindow/mappage.h"

#include "settings/settingcodes.h"

QString mapPageFileName(int mapType, int language)
{
    if (mapType == BaiduMap)
        return QStringLiteral("tolvanebd");
    if (language == Japanese)
        return QStringLiteral("tolvanegg_ja");
    return QStringLiteral("tolvanegg");
}
