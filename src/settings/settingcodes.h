#ifndef SETTINGCODES_H
#define SETTINGCODES_H

#include <QLocale>
#include <QString>

// The codes are stored as plain integers and double as combo box indexes of
// the settings dialog: never renumber them.
enum Language { Japanese = 0, English = 1, SimplifiedChinese = 2 };
enum MapType { GoogleMap = 0, BaiduMap = 1, OsmMap = 2 };
enum SpeedUnit { KmPerHour = 0, Knot = 1, MilePerHour = 2 };
enum GsensorSupport { GsensorSupported = 0, GsensorNotSupported = 1 };

// What a first start shows, before anything is stored: the interface in the
// locale's language where there is one for it (English otherwise), speeds
// in miles per hour in the United States and the United Kingdom, in
// kilometres per hour elsewhere.
Language languageOfLocale(const QLocale &locale);
SpeedUnit speedUnitOfLocale(const QLocale &locale);

extern const QString g_settingKey_language;
extern const QString g_settingKey_mapType;
extern const QString g_settingKey_speedUnit;
extern const QString g_settingKey_snapDir;
extern const QString g_settingKey_videoDir;
extern const QString g_settingKey_keepOriginalSize;
extern const QString g_settingKey_videoSolution;
extern const QString g_settingKey_gsensorEventThreshold;
extern const QString g_settingKey_tileUrl;
extern const QString g_settingKey_offlineMap;
extern const QString g_settingKey_tripGapSeconds;
extern const QString g_settingKey_tripTimeZone;

// Keys of the store that nothing in the viewer reads or writes; they are kept
// so that stores shared with the recorder's other tools keep their meaning.
extern const QString g_settingKey_autoLogin;
extern const QString g_settingKey_deviceInfo;
extern const QString g_settingKey_localServerList;
extern const QString g_settingKey_loginState;
extern const QString g_settingKey_logout_confirm;
extern const QString g_settingKey_screenSplitType;
extern const QString g_settingKey_serverAddr;
extern const QString g_settingKey_serverPort;
extern const QString g_settingKey_snap_brust;
extern const QString g_settingKey_userlist;
extern const QString g_settingKey_username;
extern const QString g_settingKey_userpwd;

#endif
