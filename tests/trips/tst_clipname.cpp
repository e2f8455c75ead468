/*
 * Runs recogniseClipName over tables of paths and checks the channel, event flag and clock time it
 * reads from each, then whether two channels of one moment get the same key. Each _data slot fills
 * the rows that Qt Test hands to the slot of the same name, so the column names must match the
 * QFETCH variables. The paths are plain strings; the tests create no files for them.
 */
#include <QTest>

#include "trips/clipname.h"

// Lets Qt Test hold a ClipChannel in a QVariant, which addColumn and QFETCH need. It has to stand
// before the first use as a column type.
Q_DECLARE_METATYPE(ClipChannel)

class TestClipName : public QObject
{
    Q_OBJECT

private slots:
    void recognises_data();
    void recognises();
    void channelsOfOneMomentShareTheirKey_data();
    void channelsOfOneMomentShareTheirKey();
};

void TestClipName::recognises_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ClipChannel>("channel");
    QTest::addColumn<bool>("event");
    QTest::addColumn<QString>("clock");

    // Written without a zone: recognises() adds the Z itself.
    const QString at = QStringLiteral("2023-01-15T08:30:45");
    QTest::newRow("letter after the time") << "/card/20230115_083045F.MP4" << ClipChannel::Front << false << at;
    QTest::newRow("_R") << "/card/20230115_083045_R.mp4" << ClipChannel::Rear << false << at;
    QTest::newRow("_I after a counter") << "/card/2023_0115_083045_001_I.MP4" << ClipChannel::Inside << false << at;
    // A six-digit date takes its century as read: 230115 must come out as 2023-01-15.
    QTest::newRow("A is front, short year") << "/card/FILE230115-083045A.MOV" << ClipChannel::Front << false << at;
    QTest::newRow("B is rear") << "/card/FILE230115-083045B.MOV" << ClipChannel::Rear << false << at;
    QTest::newRow("lower case") << "/card/20230115-083045-f.mp4" << ClipChannel::Front << false << at;
    QTest::newRow("normal mode letter") << "/card/20230115_083045_NF.mp4" << ClipChannel::Front << false << at;
    QTest::newRow("event mode letter") << "/card/20230115_083045_ER.mp4" << ClipChannel::Rear << true << at;
    QTest::newRow("Front folder") << "/card/Front/20230115083045.mp4" << ClipChannel::Front << false << at;
    // A path without a time still yields its channel from the folder; the empty clock stands for
    // an invalid time.
    QTest::newRow("R folder, no time") << "/card/DCIM/R/MOVI0001.MOV" << ClipChannel::Rear << false << QString();
    QTest::newRow("Inside folder two up") << "/card/Inside/Normal/20230115_083045.mp4" << ClipChannel::Inside << false
                                          << at;
    QTest::newRow("event folder above F") << "/card/Event/F/20230115_083045.MP4" << ClipChannel::Front << true << at;
    QTest::newRow("locked folder") << "/card/Locked/20230115_083045A.MP4" << ClipChannel::Front << true << at;
    QTest::newRow("EMR folder") << "/card/EMR/20230115_083045B.MP4" << ClipChannel::Rear << true << at;
    QTest::newRow("name wins over folder") << "/card/F/20230115_083045_R.mp4" << ClipChannel::Rear << false << at;
    QTest::newRow("a word ending in a channel letter") << "/card/NIGHTDRIVE.MP4" << ClipChannel::Unknown << false
                                                       << QString();
    QTest::newRow("counter only") << "/card/CLIP0001.MP4" << ClipChannel::Unknown << false << QString();
    // Month 13 voids the clock, yet the F after the digits still counts. The next row does the
    // same with hour 25.
    QTest::newRow("no such date") << "/card/20231331_083045F.MP4" << ClipChannel::Front << false << QString();
    QTest::newRow("no such hour") << "/card/20230115_253045F.MP4" << ClipChannel::Front << false << QString();
    QTest::newRow("a folder that only looks like one") << "/card/Frontier/20230115_083045.mp4"
                                                       << ClipChannel::Unknown << false << at;
    QTest::newRow("dots in the name") << "/card/20230115.083045.F.mp4" << ClipChannel::Front << false << QString();
    QTest::newRow("midnight of a new year") << "/card/20240101_000000F.mp4" << ClipChannel::Front << false
                                            << "2024-01-01T00:00:00";
}

void TestClipName::recognises()
{
    QFETCH(QString, path);
    QFETCH(ClipChannel, channel);
    QFETCH(bool, event);
    QFETCH(QString, clock);

    const ClipName name = recogniseClipName(path);
    QCOMPARE(name.channel, channel);
    QCOMPARE(name.event, event);
    // An invalid QDateTime prints as an empty string, which equals QString() here. For a valid one
    // the Z pins that the camera's clock is kept as UTC, with no shift to local time.
    QCOMPARE(name.clockTime.toString(Qt::ISODate), clock.isEmpty() ? QString() : clock + QLatin1Char('Z'));
}

void TestClipName::channelsOfOneMomentShareTheirKey_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("F and R") << "/c/20230115_083045F.MP4" << "/c/20230115_083045R.MP4" << true;
    QTest::newRow("_NF and _NR") << "/c/20230115_083045_NF.mp4" << "/c/20230115_083045_NR.mp4" << true;
    // The key must ignore letter case as well as the channel letter: FILE…A.MOV and file…b.mov
    // belong together.
    QTest::newRow("A and B, other case") << "/c/FILE230115-083045A.MOV" << "/c/file230115-083045b.mov" << true;
    // Here only the folder tells the channels apart, so the key may not keep the channel folder.
    QTest::newRow("channel folders") << "/c/Front/20230115_083045.mp4" << "/c/Rear/20230115_083045.mp4" << true;
    QTest::newRow("a second apart") << "/c/20230115_083045F.MP4" << "/c/20230115_083046R.MP4" << false;
}

void TestClipName::channelsOfOneMomentShareTheirKey()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);

    const ClipName first = recogniseClipName(a);
    const ClipName second = recogniseClipName(b);
    // Guards the table itself: a pair of equal channels would say nothing about sharing a key
    // across channels.
    QVERIFY(first.channel != second.channel);
    QCOMPARE(first.momentKey == second.momentKey, same);
}

QTEST_APPLESS_MAIN(TestClipName)
#include "tst_clipname.moc"
