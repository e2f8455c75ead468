#ifndef UNPLAYABLERECORDING_H
#define UNPLAYABLERECORDING_H

#include <QFile>
#include <QString>

// Text named like a recording in folder: libVLC opens it and finds nothing
// to play. Empty when it could not be written.
inline QString writeUnplayableRecording(const QString &folder)
{
    const QString path = folder + QStringLiteral("/text.MP4");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("no pictures in here\n").repeated(100)) < 0)
        return QString();
    return path;
}

#endif // UNPLAYABLERECORDING_H
