#ifndef KDDEFAULTSETTINGS_H
#define KDDEFAULTSETTINGS_H

#include <QMutex>
#include <QObject>
#include <QSettings>

// The user's persistent choices. Getters apply the defaults, setters write
// through at once. Every accessor is serialised by one mutex: the snapshot
// worker reads the snapshot directory while the GUI thread reads the rest.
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

    int gsensorSupport();
    void setGsensorSupport(int code);

    // Tile URL template of the OpenStreetMap page ({z}, {x}, {y}, {s}).
    QString tileUrl();
    void setTileUrl(const QString &url);

    // Path of an MBTiles offline tile pack; empty for none.
    QString offlineMap();
    void setOfflineMap(const QString &path);

private:
    KdDefaultSettings();

    int intValue(const QString &key, int fallback) const;
    int languageUnlocked() const;
    void write(const QString &key, const QVariant &value);

    QMutex m_mutex;
    QSettings m_settings;
};

#endif
