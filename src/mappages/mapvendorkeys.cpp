/*
 * Looks up a build-time flag per map type; a type without a case counts as configured.
 */
#include "mappages/mapvendorkeys.h"

#include "settings/settingcodes.h"

bool mapVendorKeyConfigured(int mapType)
{
    switch (mapType) {
    case GoogleMap:
        return PELMORA_GOOGLE_MAPS_KEY_CONFIGURED;
    case BaiduMap:
        return PELMORA_BAIDU_MAPS_AK_CONFIGURED;
    default:
        return true;
    }
}
