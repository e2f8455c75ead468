/*
 * Checks the arithmetic behind clips without opening any recording. It covers splitting a trip
 * range into pieces per recording, picking the GPS samples inside a range, proposing a default
 * range and converting times to and from text. Each function has a table of rows and a slot that
 * runs it, with ranges given in seconds.
 */
#include <QTest>

#include "clip/cliptimeline.h"

// Needed so that a list of durations or event times can be a column of the tables.
Q_DECLARE_METATYPE(QList<double>)

class TestClipTimeline : public QObject
{
    Q_OBJECT

private slots:
    void pieces_data();
    void pieces();
    void samples_data();
    void samples();
    void defaultRange_data();
    void defaultRange();
    void times_data();
    void times();
};

void TestClipTimeline::pieces_data()
{
    QTest::addColumn<QList<double>>("durations");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // recording:from-to, one per piece
    QTest::addColumn<QStringList>("expected");
    // The recordings start at 0, 60 and 120, and the trip ends at 150. The range 70-100 thus lies
    // 10 to 40 s into recording 1.
    const QList<double> trip{60.0, 60.0, 30.0};
    QTest::newRow("inside one") << trip << 70.0 << 100.0 << QStringList{"1:10-40"};
    QTest::newRow("across a boundary") << trip << 50.0 << 75.0 << QStringList{"0:50-60", "1:0-15"};
    QTest::newRow("over a whole recording") << trip << 50.0 << 125.0
                                            << QStringList{"0:50-60", "1:0-60", "2:0-5"};
    QTest::newRow("at the start of the trip") << trip << 0.0 << 10.0 << QStringList{"0:0-10"};
    // The end is cut at 150, which is 30 s into the last recording.
    QTest::newRow("past the end of the trip") << trip << 140.0 << 200.0 << QStringList{"2:20-30"};
    // A range that ends on a boundary must not add an empty piece of the next recording.
    QTest::newRow("ending at a boundary") << trip << 30.0 << 60.0 << QStringList{"0:30-60"};
    QTest::newRow("starting at a boundary") << trip << 60.0 << 61.0 << QStringList{"1:0-1"};
    // Starting exactly at the trip's end already counts as outside and gives no pieces.
    QTest::newRow("outside the trip") << trip << 150.0 << 160.0 << QStringList{};
    QTest::newRow("empty") << trip << 20.0 << 20.0 << QStringList{};
}

void TestClipTimeline::pieces()
{
    QFETCH(QList<double>, durations);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QStringList, expected);
    QStringList found;
    for (const ClipPiece &piece : clipPieces(durations, start, end)) {
        // arg() drops trailing zeros, so 10.0 reads as 10 in the expected texts.
        found << QStringLiteral("%1:%2-%3").arg(piece.recording).arg(piece.from).arg(piece.to);
        // The offset is the piece's recording start within the trip: for recording 2 it is 60 + 60
        // = 120.
        double offset = 0.0;
        for (int i = 0; i < piece.recording; ++i)
            offset += durations.at(i);
        QCOMPARE(piece.offset, offset);
    }
    QCOMPARE(found, expected);
}

void TestClipTimeline::samples_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    // 8 samples over 4 s: one every half second, at 0, 0.5, … 3.5.
    QTest::newRow("whole recording") << 8 << 0.0 << 4.0 << 0 << 8;
    // The start is included and the end is not: samples 2 and 3 lie at 1.0 and 1.5, while sample 4
    // at 2.0 is left out.
    QTest::newRow("from a sample's time on") << 8 << 1.0 << 2.0 << 2 << 4;
    QTest::newRow("between samples") << 8 << 1.2 << 2.2 << 3 << 5;
    // An empty span has first equal to end, here both at sample 3, the next one after the range.
    QTest::newRow("no sample inside") << 8 << 1.1 << 1.4 << 3 << 3;
    QTest::newRow("no samples") << 0 << 0.0 << 4.0 << 0 << 0;
}

void TestClipTimeline::samples()
{
    QFETCH(int, count);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, first);
    QFETCH(int, end);
    const SampleSpan span = samplesInRange(count, 4.0, from, to);
    QCOMPARE(span.first, first);
    QCOMPARE(span.end, end);
}

void TestClipTimeline::defaultRange_data()
{
    QTest::addColumn<double>("now");
    QTest::addColumn<QList<double>>("events");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // The range reaches 15 s to each side and is cut to the trip, so 5 gives 0-20 and 595 gives
    // 580-600.
    QTest::newRow("around the current time") << 100.0 << QList<double>{} << 85.0 << 115.0;
    QTest::newRow("near the start of the trip") << 5.0 << QList<double>{} << 0.0 << 20.0;
    QTest::newRow("near the end of the trip") << 595.0 << QList<double>{} << 580.0 << 600.0;
    // The range centres on the event at 100 rather than on the current time, which would give
    // 83-113.
    QTest::newRow("in an event's lead-in") << 98.0 << QList<double>{50.0, 100.0} << 85.0 << 115.0;
    QTest::newRow("just after an event") << 110.0 << QList<double>{100.0, 300.0} << 85.0 << 115.0;
    // 30 s after the event it no longer counts, and the range centres on 130 itself.
    QTest::newRow("long after an event") << 130.0 << QList<double>{100.0} << 115.0 << 145.0;
    // 105 is 1 s away and 95 is 9 s away, so 105 becomes the centre.
    QTest::newRow("the nearer of two events") << 104.0 << QList<double>{95.0, 105.0} << 90.0 << 120.0;
}

void TestClipTimeline::defaultRange()
{
    QFETCH(double, now);
    QFETCH(QList<double>, events);
    QFETCH(double, start);
    QFETCH(double, end);
    const ClipRange range = defaultClipRange(now, 600.0, events);
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
}

void TestClipTimeline::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("seconds");
    // The round trip: what clipTimeText writes is read back.
    QTest::addColumn<QString>("written");
    // Minutes count 60 s each, so 1:23.4 is 60 + 23.4 = 83.4. Seconds above 59 are accepted only
    // when they stand alone, as the rows for 83.4 and 1:60 show.
    QTest::newRow("minutes and seconds") << "1:23.4" << true << 83.4 << "1:23.4";
    QTest::newRow("seconds alone") << "83.4" << true << 83.4 << "1:23.4";
    QTest::newRow("whole seconds") << "95" << true << 95.0 << "1:35.0";
    QTest::newRow("hours") << "1:02:03.5" << true << 3723.5 << "1:02:03.5";
    QTest::newRow("blanks around") << " 0:05 " << true << 5.0 << "0:05.0";
    QTest::newRow("60 seconds after minutes") << "1:60" << false << 0.0 << "";
    QTest::newRow("negative") << "-5" << false << 0.0 << "";
    QTest::newRow("words") << "soon" << false << 0.0 << "";
    QTest::newRow("empty") << "" << false << 0.0 << "";
}

void TestClipTimeline::times()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, seconds);
    QFETCH(QString, written);
    // Starts at a value no valid row expects, so a parser that reports success without storing a
    // result fails.
    double parsed = -1.0;
    QCOMPARE(parseClipTime(text, &parsed), valid);
    if (!valid)
        return;
    QVERIFY(qAbs(parsed - seconds) < 1e-9);
    QCOMPARE(clipTimeText(parsed), written);
}

// No application object is created, as these functions need neither an event loop nor a display.
QTEST_APPLESS_MAIN(TestClipTimeline)
#include "tst_cliptimeline.moc"
