#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a folder read-only, or writable again, for whoever runs the test:
// root writes into folders whatever their mode, but not into an immutable
// one. False where that cannot be done (root on a file system without the
// immutable flag).
inline bool setFolderReadOnly(const QString &path, bool readOnly)
{
    if (geteuid() != 0) {
        const QFile::Permissions read = QFile::ReadOwner | QFile::ExeOwner;
        return QFile::setPermissions(path, readOnly ? read : read | QFile::WriteOwner);
    }
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}
