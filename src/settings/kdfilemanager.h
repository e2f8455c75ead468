#ifndef KDFILEMANAGER_H
#define KDFILEMANAGER_H

#include <QDir>
#include <QObject>

// Supplies the application's writable directories, creating them on demand.
class KdFileManager : public QObject
{
    Q_OBJECT

public:
    static KdFileManager *instance();

    QString cacheDir();
    // "Pelmora Viewer" in the user's pictures folder, made if missing.
    QString defaultSnapDir();
    // Where earlier versions put snapshots by default: inside the cache
    // folder, which cleaners empty. Not made.
    QString formerDefaultSnapDir() const;

private:
    KdFileManager();

    QDir m_dir;
};

#endif
