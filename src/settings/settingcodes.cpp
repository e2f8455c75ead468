/*
 * Derives first-start codes from a locale and defines the key strings of the store. The two
 * functions look only at the locale passed in and keep no state; the keys are constants whose text
 * is made from their own variable names.
 */
#include "settings/settingcodes.h"

Language languageOfLocale(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Japanese:
        return Japanese;
    // Only the language is tested, so zh_TW gets this code as well as zh_CN.
    case QLocale::Chinese:
        return SimplifiedChinese;
    default:
        return English;
    }
}

SpeedUnit speedUnitOfLocale(const QLocale &locale)
{
    // Language and country must both match: en_GB gives miles, en_CA kilometres.
    const bool miles = locale.language() == QLocale::English
                       && (locale.country() == QLocale::UnitedStates || locale.country() == QLocale::UnitedKingdom);
    return miles ? MilePerHour : KmPerHour;
}

// The key is the variable's whole name, g_settingKey_ included, so renaming a variable loses the
// values stored under the old key.
#define PELMORA_SETTING_KEY(name) const QString name = QStringLiteral(#name)

PELMORA_SETTING_KEY(g_settingKey_language);
PELMORA_SETTING_KEY(g_settingKey_mapType);
PELMORA_SETTING_KEY(g_settingKey_speedUnit);
PELMORA_SETTING_KEY(g_settingKey_snapDir);
PELMORA_SETTING_KEY(g_settingKey_videoDir);
PELMORA_SETTING_KEY(g_settingKey_keepOriginalSize);
PELMORA_SETTING_KEY(g_settingKey_videoSolution);
PELMORA_SETTING_KEY(g_settingKey_gsensorEventThreshold);
PELMORA_SETTING_KEY(g_settingKey_tileUrl);
PELMORA_SETTING_KEY(g_settingKey_offlineMap);
PELMORA_SETTING_KEY(g_settingKey_tripGapSeconds);
PELMORA_SETTING_KEY(g_settingKey_tripTimeZone);

PELMORA_SETTING_KEY(g_settingKey_autoLogin);
PELMORA_SETTING_KEY(g_settingKey_deviceInfo);
PELMORA_SETTING_KEY(g_settingKey_localServerList);
PELMORA_SETTING_KEY(g_settingKey_loginState);
PELMORA_SETTING_KEY(g_settingKey_logout_confirm);
PELMORA_SETTING_KEY(g_settingKey_screenSplitType);
PELMORA_SETTING_KEY(g_settingKey_serverAddr);
PELMORA_SETTING_KEY(g_settingKey_serverPort);
PELMORA_SETTING_KEY(g_settingKey_snap_brust);
PELMORA_SETTING_KEY(g_settingKey_userlist);
PELMORA_SETTING_KEY(g_settingKey_username);
PELMORA_SETTING_KEY(g_settingKey_userpwd);
