#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A folder on a small file system of its own with room for only `room`
// more bytes (in whole pages), for the tests of a full disk. Mounting one
// needs root: elsewhere isValid() is false and the test skips.
class FullFolder
{
public:
    explicit FullFolder(qint64 room)
    {
        if (!m_mount.isValid() || geteuid() != 0)
            return;
        const QByteArray mountPoint = QFile::encodeName(m_mount.path());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
            return;
        m_mounted = true;
        // The filler lies beside the folder, out of the tests' sight.
        const int filler = ::open(QFile::encodeName(m_mount.filePath(".filler")).constData(), O_WRONLY | O_CREAT, 0600);
        struct statvfs space;
        if (filler < 0 || !QDir(m_mount.path()).mkdir(QStringLiteral("full")) || ::statvfs(mountPoint.constData(), &space) != 0)
            return;
        const qint64 available = qint64(space.f_bavail) * qint64(space.f_frsize);
        m_valid = available > room && ::posix_fallocate(filler, 0, available - room) == 0;
        ::close(filler);
    }
    ~FullFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mount.path()).constData(), MNT_DETACH);
    }
    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_mount.filePath(QStringLiteral("full")); }
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_mount;
    bool m_mounted = false;
    bool m_valid = false;
};
