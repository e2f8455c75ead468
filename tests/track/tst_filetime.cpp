/*
 * Sets a known modification time on an empty file and checks that fileModifiedMs returns it in
 * milliseconds since 1970. Each row gives seconds and nanoseconds, which utimensat puts on the
 * target. The result is compared with a fixed number and with QFileInfo::lastModified, read either
 * directly or through a symbolic link.
 */
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "track/filetime.h"

#include <fcntl.h>
#include <sys/stat.h>

class TestFileTime : public QObject
{
    Q_OBJECT

private slots:
    void asQtReadsIt_data();
    void asQtReadsIt();
};

// Catalogues keep the time Qt read; the same file must give the same time.
void TestFileTime::asQtReadsIt_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("nanoseconds");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("a whole second") << qint64(1700000000) << qint64(0) << false << qint64(1700000000000);
    // 999999999 ns is 999 whole milliseconds; rounding to the nearest would give 1700000001000
    // instead.
    QTest::newRow("the part below a millisecond is dropped")
        << qint64(1700000000) << qint64(999999999) << false << qint64(1700000000999);
    // Nanoseconds count forward even before 1970: -2 s is -2000 ms, plus 250 ms gives -1750.
    QTest::newRow("before 1970") << qint64(-2) << qint64(250000000) << false << qint64(-1750);
    // 4102444800 is beyond 2147483647, the largest signed 32-bit second.
    QTest::newRow("after 2038") << qint64(4102444800) << qint64(5000000) << false << qint64(4102444800005);
    QTest::newRow("a link gives its target's time")
        << qint64(1600000000) << qint64(123000000) << true << qint64(1600000000123);
}

void TestFileTime::asQtReadsIt()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, nanoseconds);
    QFETCH(bool, throughLink);
    QFETCH(qint64, expected);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("clip.MP4"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString path = target;
    if (throughLink) {
        path = dir.filePath(QStringLiteral("link.MP4"));
        QVERIFY(QFile::link(target, path));
    }
    // Made before the time is set: the time is read now, not when it was made.
    const QFileInfo info(path);
    QVERIFY(info.exists());
    const struct timespec times[2] = {{time_t(seconds), long(nanoseconds)}, {time_t(seconds), long(nanoseconds)}};
    // The time goes on the target by its own path, so a link row that read the link itself would
    // see the present time.
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0), 0);

    QCOMPARE(fileModifiedMs(info), expected);
    QCOMPARE(fileModifiedMs(info), QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

QTEST_GUILESS_MAIN(TestFileTime)
#include "tst_filetime.moc"
