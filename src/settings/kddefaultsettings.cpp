#include "settings/kddefaultsettings.h"

#include "settings/kdfilemanager.h"
#include "settings/settingcodes.h"

#include <QMutexLocker>

#include <cmath>

KdDefaultSettings *KdDefaultSettings::instance()
{
    // Never destroyed; the static initialisation is thread-safe, so a first
    // call from the snapshot worker cannot race the GUI thread.
    static KdDefaultSettings *const settings = new KdDefaultSettings;
    return settings;
}

KdDefaultSettings::KdDefaultSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope,
                 QStringLiteral("TARX"), QStringLiteral("Pelmora Viewer"))
{
}

int KdDefaultSettings::intValue(const QString &key, int fallback) const
{
    if (!m_settings.contains(key))
        return fallback;
    return m_settings.value(key, QVariant()).toInt();
}

int KdDefaultSettings::languageUnlocked() const
{
    return intValue(g_settingKey_language, Japanese);
}

void KdDefaultSettings::write(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

int KdDefaultSettings::language()
{
    QMutexLocker lock(&m_mutex);
    return languageUnlocked();
}

void KdDefaultSettings::setLanguage(int code)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_language, code);
}

int KdDefaultSettings::mapType()
{
    QMutexLocker lock(&m_mutex);
    // Computed at every read and not stored, so it follows the language
    // until the user saves a map type of their own.
    const int fallback = languageUnlocked() == SimplifiedChinese ? BaiduMap : GoogleMap;
    return intValue(g_settingKey_mapType, fallback);
}

void KdDefaultSettings::setMapType(int code)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_mapType, code);
}

int KdDefaultSettings::speedUnit()
{
    QMutexLocker lock(&m_mutex);
    const int fallback = languageUnlocked() == SimplifiedChinese ? KmPerHour : Knot;
    return intValue(g_settingKey_speedUnit, fallback);
}

void KdDefaultSettings::setSpeedUnit(int code)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_speedUnit, code);
}

QString KdDefaultSettings::snapDir()
{
    QMutexLocker lock(&m_mutex);
    // The default is materialised on first read; from then on it behaves
    // like a directory the user chose.
    if (!m_settings.contains(g_settingKey_snapDir))
        write(g_settingKey_snapDir, KdFileManager::instance()->defaultSnapDir());
    return m_settings.value(g_settingKey_snapDir).toString();
}

void KdDefaultSettings::setSnapDir(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_snapDir, path);
}

QString KdDefaultSettings::videoDir()
{
    QMutexLocker lock(&m_mutex);
    return m_settings.value(g_settingKey_videoDir, QString()).toString();
}

void KdDefaultSettings::setVideoDir(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_videoDir, path);
}

bool KdDefaultSettings::keepOriginalSize()
{
    QMutexLocker lock(&m_mutex);
    return intValue(g_settingKey_keepOriginalSize, 1) != 0;
}

void KdDefaultSettings::setKeepOriginalSize(bool keep)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_keepOriginalSize, keep ? 1 : 0);
}

double KdDefaultSettings::gsensorEventThreshold()
{
    QMutexLocker lock(&m_mutex);
    bool ok = false;
    const double g = m_settings.value(g_settingKey_gsensorEventThreshold).toDouble(&ok);
    // Zero or less would make every sample an event.
    return ok && g > 0.0 && std::isfinite(g) ? g : 0.5;
}

void KdDefaultSettings::setGsensorEventThreshold(double g)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_gsensorEventThreshold, g);
}

int KdDefaultSettings::gsensorSupport()
{
    // The dialog's choice is stored, but the G-sensor panel is always offered.
    return GsensorSupported;
}

void KdDefaultSettings::setGsensorSupport(int code)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_videoSolution, code);
}

QString KdDefaultSettings::tileUrl()
{
    QMutexLocker lock(&m_mutex);
    return m_settings.value(g_settingKey_tileUrl, QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"))
        .toString();
}

void KdDefaultSettings::setTileUrl(const QString &url)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_tileUrl, url);
}

QString KdDefaultSettings::offlineMap()
{
    QMutexLocker lock(&m_mutex);
    return m_settings.value(g_settingKey_offlineMap, QString()).toString();
}

void KdDefaultSettings::setOfflineMap(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    write(g_settingKey_offlineMap, path);
}
