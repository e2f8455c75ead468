#include "playback/playbackcontrols.h"

#include <QTest>

class TestPlaybackControls : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void snapshotNames_data();
    void snapshotNames();
};

void TestPlaybackControls::steps_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("target");
    QTest::newRow("back in the middle") << false << qint64(2500) << qint64(3000) << qint64(1500);
    QTest::newRow("back at 0.4 s stops at 0") << false << qint64(400) << qint64(3000) << qint64(0);
    QTest::newRow("back without media") << false << qint64(-1) << qint64(-1) << qint64(0);
    QTest::newRow("forward in the middle") << true << qint64(1000) << qint64(3000) << qint64(2000);
    QTest::newRow("forward 0.5 s before the end stops at it") << true << qint64(2500) << qint64(3000) << qint64(3000);
    QTest::newRow("forward, length unknown") << true << qint64(1200) << qint64(0) << qint64(2200);
    QTest::newRow("forward past an hour") << true << qint64(3600000) << qint64(7200000) << qint64(3601000);
}

void TestPlaybackControls::steps()
{
    QFETCH(bool, forward);
    QFETCH(qint64, time);
    QFETCH(qint64, length);
    QFETCH(qint64, target);
    QCOMPARE(forward ? stepForwardTime(time, length) : stepBackTime(time), target);
}

void TestPlaybackControls::snapshotNames_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("name");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 4, 12), QTime(15, 7, 9))
                               << QStringLiteral("20240412150709");
    QTest::newRow("just after midnight") << QDateTime(QDate(2025, 1, 2), QTime(0, 0, 1))
                                         << QStringLiteral("20250102000001");
    QTest::newRow("same second, later millisecond") << QDateTime(QDate(2025, 1, 2), QTime(0, 0, 1, 999))
                                                    << QStringLiteral("20250102000001");
}

void TestPlaybackControls::snapshotNames()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, name);
    QCOMPARE(snapshotName(when), name);
}

QTEST_APPLESS_MAIN(TestPlaybackControls)
#include "tst_playbackcontrols.moc"
