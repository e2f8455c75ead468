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
    QString defaultSnapDir();

private:
    KdFileManager();

    QDir m_dir;
};

#endif
