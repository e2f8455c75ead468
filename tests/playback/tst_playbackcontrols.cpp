/*
 * Checks the arithmetic behind the playback controls: where a one-second step lands, when the next
 * file is due to be prepared, how long to wait before running it ahead, and how a snapshot is
 * named. Each test reads its rows from the _data slot of the same name and calls free functions
 * with plain values, so no player is involved. Times and lengths are in milliseconds.
 */
#include "playback/playbackcontrols.h"

#include <QTest>

class TestPlaybackControls : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void preparingAhead_data();
    void preparingAhead();
    void snapshotNames_data();
    void snapshotNames();
};

void TestPlaybackControls::steps_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("target");
    // A step is 1000 ms. Going back stops at 0, so 400 gives 0, and so does the time of -1 without
    // media.
    QTest::newRow("back in the middle") << false << qint64(2500) << qint64(3000) << qint64(1500);
    QTest::newRow("back at 0.4 s stops at 0") << false << qint64(400) << qint64(3000) << qint64(0);
    QTest::newRow("back without media") << false << qint64(-1) << qint64(-1) << qint64(0);
    QTest::newRow("forward in the middle") << true << qint64(1000) << qint64(3000) << qint64(2000);
    QTest::newRow("forward 0.5 s before the end stops at it") << true << qint64(2500) << qint64(3000) << qint64(3000);
    // A length of 0 means unknown and must not cap the step, or every step forward would land on
    // 0.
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

void TestPlaybackControls::preparingAhead_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<float>("rate");
    QTest::addColumn<bool>("due");
    QTest::addColumn<qint64>("runAhead");
    // Both results rest on the playing time left, (length - time) / rate. Preparing is due once
    // that is 2000 ms or less; the delay is the same time less 160 ms, and not below 0.
    QTest::newRow("start of a long file") << qint64(0) << qint64(180000) << 1.0f << false << qint64(179840);
    QTest::newRow("just before the last seconds") << qint64(177999) << qint64(180000) << 1.0f << false
                                                  << qint64(1841);
    QTest::newRow("the last seconds begin") << qint64(178000) << qint64(180000) << 1.0f << true << qint64(1840);
    // (180000 - 176000) / 2.5 = 1600 ms, so it is due, and 1600 - 160 = 1440. At the normal rate
    // the same 4000 ms would be too early.
    QTest::newRow("four seconds left at 2.5x pass in 1.6 s") << qint64(176000) << qint64(180000) << 2.5f << true
                                                             << qint64(1440);
    QTest::newRow("one second left at 0.25x lasts 4 s") << qint64(179000) << qint64(180000) << 0.25f << false
                                                        << qint64(3840);
    QTest::newRow("run ahead now") << qint64(179900) << qint64(180000) << 1.0f << true << qint64(0);
    QTest::newRow("past the end") << qint64(181000) << qint64(180000) << 1.0f << true << qint64(0);
    QTest::newRow("length unknown") << qint64(0) << qint64(0) << 1.0f << false << qint64(0);
    // The -1 goes into the sum as it is: 3000 + 1 - 160 = 2841.
    QTest::newRow("no time yet") << qint64(-1) << qint64(3000) << 1.0f << false << qint64(2841);
}

void TestPlaybackControls::preparingAhead()
{
    QFETCH(qint64, time);
    QFETCH(qint64, length);
    QFETCH(float, rate);
    QFETCH(bool, due);
    QFETCH(qint64, runAhead);
    QCOMPARE(prepareAheadDue(time, length, rate), due);
    // The delay is compared only for a known length; the 0 in the "length unknown" row just fills
    // its column.
    if (length > 0)
        QCOMPARE(runAheadDelay(time, length, rate), runAhead);
}

void TestPlaybackControls::snapshotNames_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("name");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 4, 12), QTime(15, 7, 9))
                               << QStringLiteral("20240412150709");
    QTest::newRow("just after midnight") << QDateTime(QDate(2025, 1, 2), QTime(0, 0, 1))
                                         << QStringLiteral("20250102000001");
    // Milliseconds are cut off, not rounded, so two snapshots within one second get the same name.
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
