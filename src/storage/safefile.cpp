/*
 * Turns each write into system calls on m_fd, which open() points at a randomly named temporary
 * file beside the target, or at the target itself when a ChosenFile is a device or pipe. commit()
 * takes m_fd over, closes it and renames the temporary file. m_fd and m_temporary tell discard()
 * what is left to undo, and fail() records the error before discarding. saveNew() needs no object:
 * it claims a free name by exclusive creation.
 */
#include "storage/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Never opens what is already there, a link included.
int createExclusively(const QByteArray &path)
{
    int fd;
    do
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A short write is not an error to the system; the write after it says why.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so a reason is supplied here; otherwise the caller
            // would report a stale one.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        // If 60 of 100 bytes were taken, the next call starts at byte 60 with 40 left.
        data += written;
        size -= written;
    }
    return true;
}

// Closes fd; false with errno set when anything failed, including a write
// the system reports only at close.
bool finish(int fd, bool sync)
{
    bool done = !sync || ::fsync(fd) == 0;
    // The close may change errno, so the reason of a failed fsync is kept across it.
    const int code = errno;
    if (::close(fd) != 0)
        return false;
    errno = code;
    return done;
}

// Where a link the user named leads: a dangling one names the file to make.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    // As the system's own limit on links in a row.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

} // namespace

SafeFile::SafeFile(const QString &path, Destination destination, QObject *parent)
    : QIODevice(parent)
    , m_path(path)
    , m_destination(destination)
{
}

SafeFile::~SafeFile()
{
    discard();
}

bool SafeFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly))
        return false;
    m_failed = false;
    m_target = QFile::encodeName(m_destination == ChosenFile ? followLinks(m_path) : m_path);
    struct stat existing;
    const bool exists = m_destination == ChosenFile && ::stat(m_target.constData(), &existing) == 0;
    // A directory takes the other branch, where the rename in commit() fails and leaves it alone.
    // The m_temporary emptied here makes commit() skip both sync and rename.
    if (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        m_temporary.clear();
        do
            m_fd = ::open(m_target.constData(), O_WRONLY | O_CLOEXEC);
        while (m_fd < 0 && errno == EINTR);
    } else {
        // A name of the same folder, so that the rename cannot cross file systems.
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temporary = m_target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            m_fd = createExclusively(m_temporary);
            // Only a taken name leads to another try; other errors end the loop with errno intact
            // for the message below.
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        // The umask applies to the 0666 asked for at creation, so an existing file's mode, such as
        // 0600, is copied explicitly before any data is written.
        if (m_fd >= 0 && exists && ::fchmod(m_fd, existing.st_mode & 07777) != 0) {
            fail(errno);
            return false;
        }
    }
    if (m_fd < 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    return QIODevice::open(mode | Unbuffered);
}

void SafeFile::close()
{
    discard();
    QIODevice::close();
}

bool SafeFile::isSequential() const
{
    return true;
}

bool SafeFile::commit()
{
    if (m_fd < 0 || m_failed) {
        close();
        return false;
    }
    const int fd = m_fd;
    // finish() closes the descriptor even when it reports failure; were m_fd still set, discard()
    // would close the same number again, perhaps after another thread had reused it.
    m_fd = -1;
    if (!finish(fd, m_destination == ChosenFile && !m_temporary.isEmpty())) {
        fail(errno);
        return false;
    }
    if (!m_temporary.isEmpty() && ::rename(m_temporary.constData(), m_target.constData()) != 0) {
        fail(errno);
        return false;
    }
    m_temporary.clear();
    QIODevice::close();
    return true;
}

qint64 SafeFile::readData(char *, qint64)
{
    return -1;
}

qint64 SafeFile::writeData(const char *data, qint64 size)
{
    // After a failure m_fd is already -1, so nothing more may reach writeAll().
    if (m_failed)
        return -1;
    if (!writeAll(m_fd, data, size)) {
        fail(errno);
        return -1;
    }
    return size;
}

// The first failure is the one reported; the temporary file goes at once.
void SafeFile::fail(int code)
{
    if (!m_failed)
        setErrorString(qt_error_string(code));
    m_failed = true;
    discard();
}

void SafeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool SafeFile::save(const QString &path, Destination destination, const QByteArray &data, QString *error)
{
    SafeFile file(path, destination);
    // The chain stops at the first failure: commit() after a failed write would call close(),
    // which resets the error string read below.
    if (file.open(WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

QString SafeFile::saveNew(const QString &folder, const QString &stem, const QString &suffix, const QByteArray &data,
                          QString *error)
{
    for (int number = 1; number < 10000; ++number) {
        // With stem "trip" and suffix ".gpx" the names tried are trip.gpx, trip_2.gpx and so on up
        // to trip_9999.gpx.
        const QString path = folder + QLatin1Char('/') + stem
            + (number > 1 ? QLatin1Char('_') + QString::number(number) : QString()) + suffix;
        const QByteArray native = QFile::encodeName(path);
        const int fd = createExclusively(native);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *error = qt_error_string(errno);
            return QString();
        }
        bool written = writeAll(fd, data.constData(), data.size());
        // errno is copied before the close and unlink below can overwrite it.
        int code = errno;
        if (written) {
            written = finish(fd, true);
            code = errno;
        } else {
            ::close(fd);
        }
        if (written)
            return path;
        *error = qt_error_string(code);
        ::unlink(native.constData());
        return QString();
    }
    *error = qt_error_string(EEXIST);
    return QString();
}
