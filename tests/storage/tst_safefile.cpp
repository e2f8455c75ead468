/*
 * Checks that saving a file either completes or leaves the folder as it was, with no temporary
 * file behind. save() writes whole contents to a given path, saveNew() finds a free name in a
 * folder, and a SafeFile object can be opened and written step by step. The destination decides
 * how existing things are treated: a chosen file keeps its permissions and has links followed,
 * while an own file replaces a link. Each row starts in a fresh folder, and the tests for a full
 * disk use a tiny file system of their own.
 */
#include "storage/safefile.h"

#include "fullfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The marker tells a file that cannot be opened from one that is merely empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A short write counts as failure too, so a test does not start from half a file.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Hidden and system entries are included so that a leftover temporary file shows up whatever its
// name, and so does a dangling link.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// More than the page a full folder has room for.
const QByteArray big(20000, 'g');

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replaces_data();
    void replaces();
    void plantedLink_data();
    void plantedLink();
    void devicesAreWrittenInPlace();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void cancelledWriteLeavesNothing();
    void newFilesNeverReplaceOthers();
    void newFileOnAFullDisk();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSafeFile::init()
{
    // Replacing the pointer deletes the folder of the row before with all its contents.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestSafeFile::replaces_data()
{
    // Passed as int, which QtTest can store without the enum being declared as a meta type; the
    // tests cast it back.
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("existing");
    QTest::newRow("chosen file, new") << int(SafeFile::ChosenFile) << false;
    QTest::newRow("chosen file, replaced") << int(SafeFile::ChosenFile) << true;
    QTest::newRow("own file, new") << int(SafeFile::OwnFile) << false;
    QTest::newRow("own file, replaced") << int(SafeFile::OwnFile) << true;
}

void TestSafeFile::replaces()
{
    QFETCH(int, destination);
    QFETCH(bool, existing);
    const QString path = m_dir->filePath("out.gpx");
    if (existing) {
        // Longer than "new", so a write over the old bytes without truncating would leave a
        // visible tail.
        QVERIFY(writeFile(path, "old content that is longer than the new"));
        // Stricter than the usual default for new files, so a replacement that lost the
        // permissions would be noticed.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
    const QFile::Permissions before = QFile::permissions(path);
    QString error;
    QVERIFY2(SafeFile::save(path, SafeFile::Destination(destination), "new", &error), qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("new"));
    // One entry only: the temporary file must be gone after success.
    QCOMPARE(entries(m_dir->path()), QStringList{"out.gpx"});
    // A file the user chose keeps the permissions it had.
    if (existing && destination == SafeFile::ChosenFile)
        QCOMPARE(QFile::permissions(path), before);
}

void TestSafeFile::plantedLink_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<bool>("targetWritten");
    QTest::newRow("own file: the link is replaced") << int(SafeFile::OwnFile) << false << false;
    QTest::newRow("own file: a dangling link makes nothing") << int(SafeFile::OwnFile) << true << false;
    QTest::newRow("chosen file: the link is followed") << int(SafeFile::ChosenFile) << false << true;
    QTest::newRow("chosen file: a dangling link makes its target") << int(SafeFile::ChosenFile) << true << true;
}

void TestSafeFile::plantedLink()
{
    // The target lies in a second folder, so the test can tell a write through the link from one
    // that replaces the link. For a dangling link the target is not created.
    QFETCH(int, destination);
    QFETCH(bool, dangling);
    QFETCH(bool, targetWritten);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious");
    if (!dangling)
        QVERIFY(writeFile(target, "precious"));
    const QString path = m_dir->filePath("cache.txt");
    QVERIFY(QFile::link(target, path));

    QString error;
    QVERIFY2(SafeFile::save(path, SafeFile::Destination(destination), "lines", &error), qPrintable(error));
    // Followed links give "lines". Otherwise the target is untouched: still missing if the link
    // dangled, still "precious" if it did not.
    QCOMPARE(readAll(target), targetWritten ? QByteArray("lines") : dangling ? QByteArray("<missing>") : QByteArray("precious"));
    // The path stays a link exactly when the target was written; for an own file it has become a
    // regular file.
    QCOMPARE(QFileInfo(path).isSymLink(), targetWritten);
    QCOMPARE(readAll(path), QByteArray("lines"));
    // The other folder stays empty only for an own file with a dangling link.
    QCOMPARE(entries(elsewhere.path()).size(), targetWritten || !dangling ? 1 : 0);
}

// The folder of /dev is no place for a temporary file, and a device must
// never be replaced by one.
void TestSafeFile::devicesAreWrittenInPlace()
{
    QString error;
    QVERIFY2(SafeFile::save("/dev/null", SafeFile::ChosenFile, big, &error), qPrintable(error));
    QVERIFY(!QFileInfo("/dev/null").isFile());
    // /dev/full refuses writes as a full disk does, so save() must pass that error on.
    QVERIFY(!SafeFile::save("/dev/full", SafeFile::ChosenFile, big, &error));
    QCOMPARE(error, QString("No space left on device"));
    QVERIFY(!QFileInfo("/dev/full").isFile());
}

void TestSafeFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("destination");
    QTest::newRow("chosen file") << int(SafeFile::ChosenFile);
    QTest::newRow("own file") << int(SafeFile::OwnFile);
}

// The disk fills part way through the data: the system accepts the first
// bytes and refuses the rest.
void TestSafeFile::fullDiskKeepsTheOldFile()
{
    QFETCH(int, destination);
    // A page for the old file, one for the start of the new one.
    FullFolder full(8192);
    if (!full.isValid())
        QSKIP("a full file system is mounted only by root");
    const QString path = full.filePath("tracks.gpx");
    QVERIFY(writeFile(path, "old"));
    QString error;
    // The old file takes one page of 4096 bytes and leaves one. The 20000 bytes need five, so the
    // write fails after it has begun.
    QVERIFY(!SafeFile::save(path, SafeFile::Destination(destination), big, &error));
    QCOMPARE(error, QString("No space left on device"));
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entries(full.path()), QStringList{"tracks.gpx"});
}

void TestSafeFile::cancelledWriteLeavesNothing()
{
    const QString path = m_dir->filePath("out.csv");
    QVERIFY(writeFile(path, "old"));
    {
        // Destroying the object at the end of the block, with the write unfinished, is what
        // cancels it.
        SafeFile file(path, SafeFile::ChosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("half of it"), qint64(10));
        // The old file and the temporary one beside it: the data does not touch the old file while
        // it is being written.
        QCOMPARE(entries(m_dir->path()).size(), 2);
    }
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entries(m_dir->path()), QStringList{"out.csv"});
    // The temporary file needs the folder, and open() reports a missing one instead of creating
    // it.
    SafeFile file(m_dir->filePath("missing/out.csv"), SafeFile::ChosenFile);
    QVERIFY(!file.open(QIODevice::WriteOnly));
    QCOMPARE(file.errorString(), QString("No such file or directory"));
}

void TestSafeFile::newFilesNeverReplaceOthers()
{
    // A link at the first name, to a file that must stay as it is.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious");
    QVERIFY(writeFile(target, "precious"));
    QVERIFY(QFile::link(target, m_dir->filePath("20240601090000.jpg")));

    QString error;
    QStringList written;
    // The link occupies the bare name, so numbering starts at _2, and each file written takes the
    // next: _3, then _4.
    for (const QByteArray &data : {QByteArray("one"), QByteArray("two"), QByteArray("three")})
        written << SafeFile::saveNew(m_dir->path(), "20240601090000", ".jpg", data, &error);
    QCOMPARE(written, (QStringList{m_dir->filePath("20240601090000_2.jpg"), m_dir->filePath("20240601090000_3.jpg"),
                                   m_dir->filePath("20240601090000_4.jpg")}));
    QCOMPARE(readAll(written.at(0)), QByteArray("one"));
    QCOMPARE(readAll(written.at(2)), QByteArray("three"));
    QCOMPARE(readAll(target), QByteArray("precious"));
    QVERIFY(QFileInfo(m_dir->filePath("20240601090000.jpg")).isSymLink());

    // An empty path is how saveNew() reports failure; the reason is in `error`.
    QCOMPARE(SafeFile::saveNew(m_dir->filePath("missing"), "a", ".jpg", "x", &error), QString());
    QCOMPARE(error, QString("No such file or directory"));
}

void TestSafeFile::newFileOnAFullDisk()
{
    FullFolder full(4096);
    if (!full.isValid())
        QSKIP("a full file system is mounted only by root");
    QString error;
    // Room for one page of 4096 bytes, while the data needs five. The file that was begun must be
    // removed again, so the folder ends up empty.
    QCOMPARE(SafeFile::saveNew(full.path(), "20240601090000", ".jpg", big, &error), QString());
    QCOMPARE(error, QString("No space left on device"));
    QCOMPARE(entries(full.path()), QStringList());
}

// Needs no display, as only files are involved.
QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
