/*
 * Checks the folder hints that tell recordings of the same name apart, one hint per path in the
 * same order, empty where the file name is already unique.
 */
#include "filelist/folderhints.h"

#include <QTest>

class TestFolderHints : public QObject
{
    Q_OBJECT

private slots:
    void hints_data();
    void hints();
};

void TestFolderHints::hints_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("hints");
    QTest::newRow("names of their own") << QStringList{"/media/a/DCIM/FILE0001.MP4", "/media/a/DCIM/FILE0002.MP4"}
                                        << QStringList{"", ""};
    QTest::newRow("two cards, one layout") << QStringList{"/media/a/DCIM/FILE0001.MP4", "/media/b/DCIM/FILE0001.MP4"}
                                           << QStringList{"a/DCIM", "b/DCIM"};
    QTest::newRow("two folders of one card") << QStringList{"/card/Normal/F.MP4", "/card/Event/F.MP4", "/card/G.MP4"}
                                             << QStringList{"Normal", "Event", ""};
    // DCIM occurs twice, so the first two paths need the folder above it as well, while Event
    // alone already singles out the third.
    QTest::newRow("as few folders as each needs")
        << QStringList{"/c1/DCIM/F.MP4", "/c2/DCIM/F.MP4", "/c2/Event/F.MP4"}
        << QStringList{"c1/DCIM", "c2/DCIM", "Event"};
    // A plain "a" would fit both paths, as the second also ends in a/F.MP4. The leading slash
    // marks the folder at the root.
    QTest::newRow("one inside the other's folder") << QStringList{"/a/F.MP4", "/b/a/F.MP4"}
                                                   << QStringList{"/a", "b/a"};
    QTest::newRow("names differing in case are two names") << QStringList{"/a/F.MP4", "/b/f.mp4"}
                                                           << QStringList{"", ""};
}

void TestFolderHints::hints()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, hints);
    QCOMPARE(distinguishingFolders(paths), hints);
}

QTEST_APPLESS_MAIN(TestFolderHints)
#include "tst_folderhints.moc"
