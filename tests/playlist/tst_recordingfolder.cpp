#include "playlist/recordingfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QDateTime &modified = QDateTime())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4)
        return false;
    // Written out first, or the flush at closing would set the time again.
    return file.flush() && (!modified.isValid() || file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestRecordingFolder : public QObject
{
    Q_OBJECT

private slots:
    void cardTree();
    void notAFolder_data();
    void notAFolder();
};

// A card as cameras write it, with what a card also collects: thumbnails,
// notes, another system's hidden files, broken links, a FIFO, a second link
// to a recording and links back up the tree.
void TestRecordingFolder::cardTree()
{
    QTemporaryDir card;
    QVERIFY(card.isValid());
    const QDir root(card.path());
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-10);
    QVERIFY(writeFile(root.filePath("Parking/2024/04/d.mp4"), t0));
    QVERIFY(writeFile(root.filePath("DCIM/Normal/a.mov"), t0.addSecs(60)));
    QVERIFY(writeFile(root.filePath("DCIM/Normal/b.MP4"), t0.addSecs(120)));
    QVERIFY(writeFile(root.filePath("DCIM/Event/c.TS"), t0.addSecs(180)));
    // Same time as c: the path decides.
    QVERIFY(writeFile(root.filePath("DCIM/Event/c2.Mp4"), t0.addSecs(180)));
    QVERIFY(writeFile(root.filePath("DCIM/Event/c.THM")));
    QVERIFY(writeFile(root.filePath("notes.txt")));
    QVERIFY(writeFile(root.filePath(".hidden.mp4")));
    QVERIFY(writeFile(root.filePath("DCIM/Normal/._b.MP4")));
    QVERIFY(writeFile(root.filePath(".Trashes/old.mp4")));
    QVERIFY(QFile::link(root.filePath("gone.mp4"), root.filePath("broken.mp4")));
    QCOMPARE(mkfifo(QFile::encodeName(root.filePath("pipe.mp4")).constData(), 0644), 0);
    QVERIFY(QFile::link(root.filePath("DCIM/Normal/b.MP4"), root.filePath("same-as-b.mp4")));
    QVERIFY(QFile::link(root.path(), root.filePath("loop")));
    QVERIFY(QFile::link(root.filePath("DCIM"), root.filePath("DCIM/Event/up")));
    // c.THM, notes.txt, .hidden.mp4, ._b.MP4, broken.mp4, pipe.mp4 and
    // same-as-b.mp4; .Trashes is not entered.
    int skipped = 7;
    // Root reads every file whatever its mode.
    if (geteuid() != 0) {
        QVERIFY(writeFile(root.filePath("DCIM/Normal/locked.mp4")));
        QCOMPARE(chmod(QFile::encodeName(root.filePath("DCIM/Normal/locked.mp4")).constData(), 0), 0);
        ++skipped;
    }

    const FolderRecordings found = collectRecordings(card.path());
    QCOMPARE(found.recordings, (QStringList{root.filePath("Parking/2024/04/d.mp4"), root.filePath("DCIM/Normal/a.mov"),
                                            root.filePath("DCIM/Normal/b.MP4"), root.filePath("DCIM/Event/c.TS"),
                                            root.filePath("DCIM/Event/c2.Mp4")}));
    QCOMPARE(found.skipped, skipped);
}

void TestRecordingFolder::notAFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("a file") << QStringLiteral("file.mp4");
    QTest::newRow("empty folder") << QStringLiteral("empty");
}

void TestRecordingFolder::notAFolder()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("file.mp4")));
    QVERIFY(QDir(dir.path()).mkdir("empty"));
    const FolderRecordings found = collectRecordings(dir.filePath(name));
    QCOMPARE(found.recordings, QStringList());
    QCOMPARE(found.skipped, 0);
}

QTEST_APPLESS_MAIN(TestRecordingFolder)
#include "tst_recordingfolder.moc"
