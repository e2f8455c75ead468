#ifndef KDDEFAULTSETTINGS_H
#define KDDEFAULTSETTINGS_H

#include <QMutex>
#include <QObject>
#include <QSettings>

// The user's persistent choices. Getters apply the defaults, setters write
// through at once. Each setting announces itself through its …Changed
// signal, only when the value in force changes: the map type follows the
// language while it is not stored, so a new language can change it as
// well. The language and the speed unit start from the locale (QLocale(),
// the system's unless a default was set). The signals come on the writer's
// thread, after the lock is released.
class KdDefaultSettings : public QObject
{
    Q_OBJECT

public:
    static KdDefaultSettings *instance();

    int language();
    void setLanguage(int code);

    int mapType();
    void setMapType(int code);

    int speedUnit();
    void setSpeedUnit(int code);

    QString snapDir();
    void setSnapDir(const QString &path);

    QString videoDir();
    void setVideoDir(const QString &path);

    bool keepOriginalSize();
    void setKeepOriginalSize(bool keep);

    // How far, in g, the total acceleration must depart from 1 g for a
    // G-sensor event; 0.5 when nothing (or nothing positive) is stored.
    double gsensorEventThreshold();
    void setGsensorEventThreshold(double g);

    // Always GsensorSupported: the dialog's choice is stored, but the panel
    // is always offered, so no change of it is ever in force.
    int gsensorSupport();
    void setGsensorSupport(int code);

    // Tile URL template of the OpenStreetMap page ({z}, {x}, {y}, {s}).
    QString tileUrl();
    void setTileUrl(const QString &url);

    // Path of an MBTiles offline tile pack; empty for none.
    QString offlineMap();
    void setOfflineMap(const QString &path);

    // The longest gap between two clips of one trip, in seconds: 60 when
    // nothing (or nothing from 0 to a day) is stored.
    int tripGapSeconds();
    void setTripGapSeconds(int seconds);

    // The zone times are shown in (an IANA id); empty for the system's.
    QString tripTimeZone();
    void setTripTimeZone(const QString &zoneId);

signals:
    void languageChanged(int code);
    void mapTypeChanged(int code);
    void speedUnitChanged(int code);
    void snapDirChanged(const QString &path);
    void videoDirChanged(const QString &path);
    void keepOriginalSizeChanged(bool keep);
    void gsensorEventThresholdChanged(double g);
    void tileUrlChanged(const QString &url);
    void offlineMapChanged(const QString &path);
    void tripGapSecondsChanged(int seconds);
    void tripTimeZoneChanged(const QString &zoneId);

private:
    KdDefaultSettings();

    int intValue(const QString &key, int fallback) const;
    int languageUnlocked() const;
    int mapTypeUnlocked() const;
    int speedUnitUnlocked() const;
    QString snapDirUnlocked();
    QString videoDirUnlocked() const;
    bool keepOriginalSizeUnlocked() const;
    double gsensorEventThresholdUnlocked() const;
    QString tileUrlUnlocked() const;
    QString offlineMapUnlocked() const;
    int tripGapSecondsUnlocked() const;
    QString tripTimeZoneUnlocked() const;
    void write(const QString &key, const QVariant &value);
    // Writes key under the lock and reports whether the value in force,
    // as read reads it, changed: then changed(new value) is emitted.
    template<typename T, typename Read, typename Changed>
    void writeAndAnnounce(const QString &key, const QVariant &value, Read read, Changed changed);

    // The store is a process-wide service that any thread may use (today
    // only the GUI thread does): the lock keeps a read from meeting a write
    // half done, and the default snapshot folder from being stored twice.
    QMutex m_mutex;
    QSettings m_settings;
};

#endif
