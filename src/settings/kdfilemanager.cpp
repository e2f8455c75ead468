/*
 * Builds folder paths from the platform's standard locations through one shared manager. Two of
 * the lookups create their folder on each call, so one deleted while the program runs is made
 * again.
 */
#include "settings/kdfilemanager.h"

#include <QStandardPaths>

KdFileManager *KdFileManager::instance()
{
    // Never destroyed: callers may still use it while the process shuts down.
    static KdFileManager *const manager = new KdFileManager;
    return manager;
}

KdFileManager::KdFileManager()
    : m_dir(QString())
{
}

QString KdFileManager::cacheDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // mkpath makes missing parents too and accepts a folder that already exists.
    m_dir.mkpath(base);
    return base;
}

QString KdFileManager::defaultSnapDir()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
        + QStringLiteral("/Pelmora Viewer");
    m_dir.mkpath(path);
    return path;
}

QString KdFileManager::formerDefaultSnapDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Pictures");
}
