/*
 * Keeps the viewer's settings in a QSettings store and supplies a default where none is saved. The
 * Unlocked readers work out the value in force and expect m_mutex to be held; the public getters
 * that read the store take the lock and call them. Setters compare the value in force before and
 * after the write, and emit a change signal once the lock is released.
 */
#include "settings/kddefaultsettings.h"

#include "settings/kdfilemanager.h"
#include "settings/settingcodes.h"

#include <QDir>
#include <QMutexLocker>

#include <cmath>

KdDefaultSettings *KdDefaultSettings::instance()
{
    // Never destroyed; the static initialisation is thread-safe.
    static KdDefaultSettings *const settings = new KdDefaultSettings;
    return settings;
}

// Organisation and application name locate the store: with either changed, saved settings would no
// longer be found.
KdDefaultSettings::KdDefaultSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope,
                 QStringLiteral("TARX"), QStringLiteral("Pelmora Viewer"))
{
}

// The fallback covers only an absent key; a stored text that is no number reads as 0.
int KdDefaultSettings::intValue(const QString &key, int fallback) const
{
    if (!m_settings.contains(key))
        return fallback;
    return m_settings.value(key, QVariant()).toInt();
}

// Call with m_mutex held. The sync writes to disk at once and also takes in what other processes
// have changed.
void KdDefaultSettings::write(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

// Compares what the reader returns, not what is stored. With no threshold saved, 0.5 is in force,
// so saving 0.5 or -1 emits nothing: both read back as 0.5. The signal carries the value read
// back, which may differ from the one passed in.
template<typename T, typename Read, typename Changed>
void KdDefaultSettings::writeAndAnnounce(const QString &key, const QVariant &value, Read read, Changed changed)
{
    T before;
    T after;
    {
        QMutexLocker lock(&m_mutex);
        before = (this->*read)();
        write(key, value);
        after = (this->*read)();
    }
    // Emitted outside the lock, so a directly connected slot can call the getters.
    if (after != before)
        emit(this->*changed)(after);
}

int KdDefaultSettings::languageUnlocked() const
{
    return intValue(g_settingKey_language, languageOfLocale(QLocale()));
}

// Computed at every read and not stored, so the map type follows the
// language, and the unit the locale, until the user saves ones of their own.
int KdDefaultSettings::mapTypeUnlocked() const
{
    return intValue(g_settingKey_mapType, languageUnlocked() == SimplifiedChinese ? BaiduMap : GoogleMap);
}

int KdDefaultSettings::speedUnitUnlocked() const
{
    return intValue(g_settingKey_speedUnit, speedUnitOfLocale(QLocale()));
}

int KdDefaultSettings::language()
{
    QMutexLocker lock(&m_mutex);
    return languageUnlocked();
}

// Does not use writeAndAnnounce() because a new language can change two values. With no map type
// saved, a switch to SimplifiedChinese also turns GoogleMap into BaiduMap, and both changes must
// be announced.
void KdDefaultSettings::setLanguage(int code)
{
    int language[2];
    int mapType[2];
    {
        // One lock spans all reads and the write, so that no other setter here can slip in between
        // and blur the comparison.
        QMutexLocker lock(&m_mutex);
        language[0] = languageUnlocked();
        mapType[0] = mapTypeUnlocked();
        write(g_settingKey_language, code);
        language[1] = languageUnlocked();
        mapType[1] = mapTypeUnlocked();
    }
    if (language[1] != language[0])
        emit languageChanged(language[1]);
    if (mapType[1] != mapType[0])
        emit mapTypeChanged(mapType[1]);
}

int KdDefaultSettings::mapType()
{
    QMutexLocker lock(&m_mutex);
    return mapTypeUnlocked();
}

void KdDefaultSettings::setMapType(int code)
{
    writeAndAnnounce<int>(g_settingKey_mapType, code, &KdDefaultSettings::mapTypeUnlocked,
                          &KdDefaultSettings::mapTypeChanged);
}

int KdDefaultSettings::speedUnit()
{
    QMutexLocker lock(&m_mutex);
    return speedUnitUnlocked();
}

void KdDefaultSettings::setSpeedUnit(int code)
{
    writeAndAnnounce<int>(g_settingKey_speedUnit, code, &KdDefaultSettings::speedUnitUnlocked,
                          &KdDefaultSettings::speedUnitChanged);
}

// The default is materialised on first read; from then on it behaves like a
// directory the user chose. Storing it changes nothing in force.
QString KdDefaultSettings::snapDirUnlocked()
{
    // The store wrote the default on first read, so users of earlier
    // versions have the former default stored: it moves with the default.
    const QVariant stored = m_settings.value(g_settingKey_snapDir);
    // Both paths are cleaned first, so a trailing or doubled slash does not hide a match.
    if (!stored.isValid()
        || (stored.type() == QVariant::String
            && QDir::cleanPath(stored.toString()) == QDir::cleanPath(KdFileManager::instance()->formerDefaultSnapDir())))
        write(g_settingKey_snapDir, KdFileManager::instance()->defaultSnapDir());
    return m_settings.value(g_settingKey_snapDir).toString();
}

QString KdDefaultSettings::snapDir()
{
    QMutexLocker lock(&m_mutex);
    return snapDirUnlocked();
}

// The read before the write may itself store the default. Saving that same directory on a new
// store therefore emits nothing.
void KdDefaultSettings::setSnapDir(const QString &path)
{
    writeAndAnnounce<QString>(g_settingKey_snapDir, path, &KdDefaultSettings::snapDirUnlocked,
                              &KdDefaultSettings::snapDirChanged);
}

QString KdDefaultSettings::videoDirUnlocked() const
{
    // Empty when nothing is saved; a saved empty path looks the same.
    return m_settings.value(g_settingKey_videoDir, QString()).toString();
}

QString KdDefaultSettings::videoDir()
{
    QMutexLocker lock(&m_mutex);
    return videoDirUnlocked();
}

void KdDefaultSettings::setVideoDir(const QString &path)
{
    writeAndAnnounce<QString>(g_settingKey_videoDir, path, &KdDefaultSettings::videoDirUnlocked,
                              &KdDefaultSettings::videoDirChanged);
}

bool KdDefaultSettings::keepOriginalSizeUnlocked() const
{
    // On by default, and any nonzero number counts as on.
    return intValue(g_settingKey_keepOriginalSize, 1) != 0;
}

bool KdDefaultSettings::keepOriginalSize()
{
    QMutexLocker lock(&m_mutex);
    return keepOriginalSizeUnlocked();
}

void KdDefaultSettings::setKeepOriginalSize(bool keep)
{
    // Stored as a number because intValue() reads it with toInt(), which makes 0 of the text
    // "true".
    writeAndAnnounce<bool>(g_settingKey_keepOriginalSize, keep ? 1 : 0, &KdDefaultSettings::keepOriginalSizeUnlocked,
                           &KdDefaultSettings::keepOriginalSizeChanged);
}

double KdDefaultSettings::gsensorEventThresholdUnlocked() const
{
    bool ok = false;
    // An absent key or a text that is no number clears ok. NaN fails the comparison with zero, and
    // infinity needs the check of its own.
    const double g = m_settings.value(g_settingKey_gsensorEventThreshold).toDouble(&ok);
    // Zero or less would make every sample an event.
    return ok && g > 0.0 && std::isfinite(g) ? g : 0.5;
}

double KdDefaultSettings::gsensorEventThreshold()
{
    QMutexLocker lock(&m_mutex);
    return gsensorEventThresholdUnlocked();
}

// Stores the value as given; the range is checked at reading.
void KdDefaultSettings::setGsensorEventThreshold(double g)
{
    writeAndAnnounce<double>(g_settingKey_gsensorEventThreshold, g, &KdDefaultSettings::gsensorEventThresholdUnlocked,
                             &KdDefaultSettings::gsensorEventThresholdChanged);
}

// A constant that touches no shared state, so it takes no lock.
int KdDefaultSettings::gsensorSupport()
{
    return GsensorSupported;
}

void KdDefaultSettings::setGsensorSupport(int code)
{
    QMutexLocker lock(&m_mutex);
    // gsensorSupport() does not depend on this value, so there is no change to announce.
    write(g_settingKey_videoSolution, code);
}

QString KdDefaultSettings::tileUrlUnlocked() const
{
    // The default serves only while the key is absent; a saved empty text comes back empty. The
    // braces mark the places for zoom, column and row.
    return m_settings.value(g_settingKey_tileUrl, QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"))
        .toString();
}

QString KdDefaultSettings::tileUrl()
{
    QMutexLocker lock(&m_mutex);
    return tileUrlUnlocked();
}

void KdDefaultSettings::setTileUrl(const QString &url)
{
    writeAndAnnounce<QString>(g_settingKey_tileUrl, url, &KdDefaultSettings::tileUrlUnlocked,
                              &KdDefaultSettings::tileUrlChanged);
}

QString KdDefaultSettings::offlineMapUnlocked() const
{
    // Empty when no map is saved.
    return m_settings.value(g_settingKey_offlineMap, QString()).toString();
}

QString KdDefaultSettings::offlineMap()
{
    QMutexLocker lock(&m_mutex);
    return offlineMapUnlocked();
}

void KdDefaultSettings::setOfflineMap(const QString &path)
{
    writeAndAnnounce<QString>(g_settingKey_offlineMap, path, &KdDefaultSettings::offlineMapUnlocked,
                              &KdDefaultSettings::offlineMapChanged);
}

int KdDefaultSettings::tripGapSecondsUnlocked() const
{
    bool ok = false;
    const int seconds = m_settings.value(g_settingKey_tripGapSeconds).toInt(&ok);
    // Both ends are allowed: 0 and 86400 are kept, while -1, 90000, an absent key or a text that
    // is no number give 60.
    return ok && seconds >= 0 && seconds <= 86400 ? seconds : 60;
}

int KdDefaultSettings::tripGapSeconds()
{
    QMutexLocker lock(&m_mutex);
    return tripGapSecondsUnlocked();
}

// Saving 90000 over 300 announces 60, the value then in force; over 60 it announces nothing.
void KdDefaultSettings::setTripGapSeconds(int seconds)
{
    writeAndAnnounce<int>(g_settingKey_tripGapSeconds, seconds, &KdDefaultSettings::tripGapSecondsUnlocked,
                          &KdDefaultSettings::tripGapSecondsChanged);
}

QString KdDefaultSettings::tripTimeZoneUnlocked() const
{
    // Empty when nothing is saved. The id is handed on as stored, without a check that such a zone
    // exists.
    return m_settings.value(g_settingKey_tripTimeZone, QString()).toString();
}

QString KdDefaultSettings::tripTimeZone()
{
    QMutexLocker lock(&m_mutex);
    return tripTimeZoneUnlocked();
}

void KdDefaultSettings::setTripTimeZone(const QString &zoneId)
{
    writeAndAnnounce<QString>(g_settingKey_tripTimeZone, zoneId, &KdDefaultSettings::tripTimeZoneUnlocked,
                              &KdDefaultSettings::tripTimeZoneChanged);
}
