/*
 * Checks how a trip of several clips is laid out on a bar and how a place on the bar maps to a
 * clip and back. The segments test compares one rectangle per clip, in pixels. The pointAt test
 * turns a fraction of the bar into a clip and its seconds, then turns that point into a fraction
 * again, so the two directions must agree.
 */
#include "playback/tripbargeometry.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QVector<QRect>)

class TestTripBarGeometry : public QObject
{
    Q_OBJECT

private slots:
    void segments_data();
    void segments();
    void pointAt_data();
    void pointAt();
};

void TestTripBarGeometry::segments_data()
{
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<QVector<QRect>>("expected");

    // A bar of 101 x 10: segments 4 high from y 3.
    QTest::newRow("one clip fills the bar") << QList<double>{60.0} << QVector<QRect>{QRect(0, 3, 101, 4)};
    // Of 300 s the clips end at 60 and 240, which puts the edges at 20.2 and 80.8, rounded to 20
    // and 81. Each segment but the last gives up its final pixel as the gap: 19 + 1 + 60 + 1 + 20
    // = 101.
    QTest::newRow("shares of the length, a pixel apart")
        << QList<double>{60.0, 180.0, 60.0} << QVector<QRect>{QRect(0, 3, 19, 4), QRect(20, 3, 60, 4), QRect(81, 3, 20, 4)};
    // The empty rectangle keeps its place in the list, so that indexes still match the clips.
    QTest::newRow("a clip without length shows nothing")
        << QList<double>{50.0, 0.0, 50.0} << QVector<QRect>{QRect(0, 3, 50, 4), QRect(), QRect(51, 3, 50, 4)};
    QTest::newRow("a trip without length") << QList<double>{0.0, 0.0} << QVector<QRect>{QRect(), QRect()};
    QTest::newRow("no clips") << QList<double>{} << QVector<QRect>{};
}

void TestTripBarGeometry::segments()
{
    QFETCH(QList<double>, seconds);
    QFETCH(QVector<QRect>, expected);

    QCOMPARE(tripBarSegments(seconds, QSize(101, 10)), expected);
}

void TestTripBarGeometry::pointAt_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<int>("clip");
    QTest::addColumn<double>("at");

    const QList<double> trip{60.0, 180.0, 60.0};
    QTest::newRow("the start") << 0.0 << trip << 0 << 0.0;
    QTest::newRow("inside the first clip") << 0.1 << trip << 0 << 30.0;
    // 0.2 x 300 = 60 s is a border, and a border belongs to the later clip. Only at the trip's end
    // is there none, so the last clip's end is given.
    QTest::newRow("a clip's end is the next one's start") << 0.2 << trip << 1 << 0.0;
    QTest::newRow("inside the middle clip") << 0.5 << trip << 1 << 90.0;
    QTest::newRow("the trip's end is its last clip's end") << 1.0 << trip << 2 << 60.0;
    QTest::newRow("past the end") << 1.5 << trip << 2 << 60.0;
    QTest::newRow("before the start") << -0.5 << trip << 0 << 0.0;
    QTest::newRow("a clip without length is passed over") << 0.5 << QList<double>{50.0, 0.0, 50.0} << 2 << 0.0;
    // With no length to divide by, the clip is -1, and such a point maps back to fraction 0.
    QTest::newRow("no length") << 0.5 << QList<double>{0.0} << -1 << 0.0;
    QTest::newRow("no clips") << 0.5 << QList<double>{} << -1 << 0.0;
}

// And back: the fraction of the point found is the fraction pressed.
void TestTripBarGeometry::pointAt()
{
    QFETCH(double, fraction);
    QFETCH(QList<double>, seconds);
    QFETCH(int, clip);
    QFETCH(double, at);

    const TripBarPoint point = tripBarPointAt(fraction, seconds);
    QCOMPARE(point.clip, clip);
    QCOMPARE(point.seconds, at);
    if (clip >= 0)
        QCOMPARE(tripBarFraction(point, seconds), qBound(0.0, fraction, 1.0));
    else
        QCOMPARE(tripBarFraction(point, seconds), 0.0);
}

QTEST_GUILESS_MAIN(TestTripBarGeometry)
#include "tst_tripbargeometry.moc"
