/*
 * Checks how several channels' pictures are laid out in an 800 x 480 area and how a drifting
 * channel is corrected. Qt Test first calls a slot ending in _data to fill a table, then runs the
 * slot of the same name once for each row, where QFETCH reads the columns back by name. The layout
 * tests compare exact rectangles and picture indexes, while the correction test varies lag and
 * rate around one frame length. The tests share no state.
 */
#include "playback/channelgeometry.h"
#include "playback/channelsync.h"

#include <QtTest>

// addColumn and QFETCH need a metatype for their column type, so these stand at global scope ahead
// of the first use. QVector<QRect> needs no such line, because Qt registers it itself.
Q_DECLARE_METATYPE(ChannelView)
Q_DECLARE_METATYPE(InsetCorner)

// Where the channels' pictures lie, and how a lagging channel is brought back.
class TestChannelGeometry : public QObject
{
    Q_OBJECT

private slots:
    void rects_data();
    void rects();
    void dropLandsInNearestCorner_data();
    void dropLandsInNearestCorner();
    void insetsAreHitFirst();
    void movedInsetStaysInside();
    void correction_data();
    void correction();
};

void TestChannelGeometry::rects_data()
{
    QTest::addColumn<ChannelView>("view");
    QTest::addColumn<InsetCorner>("corner");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<QRect>>("expected");

    const auto pip = ChannelView::PictureInPicture;
    QTest::newRow("one channel fills the area")
        << pip << InsetCorner::BottomRight << 4 << 1 << QVector<QRect>{QRect(0, 0, 800, 480)};
    // An inset is the area divided by the divisor, 800 / 4 by 480 / 4, held 12 pixels off both
    // edges, which puts it at 588, 348.
    QTest::newRow("quarter bottom right")
        << pip << InsetCorner::BottomRight << 4 << 2
        << QVector<QRect>{QRect(0, 0, 800, 480), QRect(800 - 12 - 200, 480 - 12 - 120, 200, 120)};
    // 800 / 3 is rounded down to 266.
    QTest::newRow("third top left") << pip << InsetCorner::TopLeft << 3 << 2
                                    << QVector<QRect>{QRect(0, 0, 800, 480), QRect(12, 12, 266, 160)};
    QTest::newRow("top right") << pip << InsetCorner::TopRight << 4 << 2
                               << QVector<QRect>{QRect(0, 0, 800, 480), QRect(588, 12, 200, 120)};
    QTest::newRow("bottom left") << pip << InsetCorner::BottomLeft << 4 << 2
                                 << QVector<QRect>{QRect(0, 0, 800, 480), QRect(12, 348, 200, 120)};
    // The second inset lies one height and one 12 pixel gap further in: 348 - 120 - 12 = 216.
    QTest::newRow("two insets stack up from the bottom")
        << pip << InsetCorner::BottomRight << 4 << 3
        << QVector<QRect>{QRect(0, 0, 800, 480), QRect(588, 348, 200, 120), QRect(588, 216, 200, 120)};
    QTest::newRow("two insets stack down from the top")
        << pip << InsetCorner::TopLeft << 4 << 3
        << QVector<QRect>{QRect(0, 0, 800, 480), QRect(12, 12, 200, 120), QRect(12, 144, 200, 120)};
    QTest::newRow("side by side, main on the left")
        << ChannelView::SideBySide << InsetCorner::BottomRight << 4 << 2
        << QVector<QRect>{QRect(0, 0, 400, 480), QRect(400, 0, 400, 480)};
    // Column edges fall at 0, 266, 533 and 800, so the widths differ by one pixel but leave no gap
    // at the right.
    QTest::newRow("three side by side cover an odd width")
        << ChannelView::SideBySide << InsetCorner::BottomRight << 4 << 3
        << QVector<QRect>{QRect(0, 0, 266, 480), QRect(266, 0, 267, 480), QRect(533, 0, 267, 480)};
}

void TestChannelGeometry::rects()
{
    QFETCH(ChannelView, view);
    QFETCH(InsetCorner, corner);
    QFETCH(int, divisor);
    QFETCH(int, count);
    QFETCH(QVector<QRect>, expected);
    ChannelArrangement arrangement;
    arrangement.view = view;
    arrangement.corner = corner;
    arrangement.insetDivisor = divisor;
    // Order counts as well as position: the main picture comes first, then the insets from the
    // corner inwards.
    QCOMPARE(channelRects(QSize(800, 480), count, arrangement), expected);
}

void TestChannelGeometry::dropLandsInNearestCorner_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<InsetCorner>("corner");
    QTest::newRow("top left") << QPoint(100, 100) << InsetCorner::TopLeft;
    QTest::newRow("top right") << QPoint(700, 20) << InsetCorner::TopRight;
    // One pixel either side of the centre at 400, 240 decides the corner.
    QTest::newRow("bottom left") << QPoint(399, 241) << InsetCorner::BottomLeft;
    QTest::newRow("bottom right") << QPoint(401, 479) << InsetCorner::BottomRight;
}

void TestChannelGeometry::dropLandsInNearestCorner()
{
    QFETCH(QPoint, point);
    QFETCH(InsetCorner, corner);
    QCOMPARE(nearestCorner(QSize(800, 480), point), corner);
}

void TestChannelGeometry::insetsAreHitFirst()
{
    // The points below depend on the defaults of ChannelArrangement: 700, 400 must fall in the
    // second picture.
    const QVector<QRect> rects = channelRects(QSize(800, 480), 2, ChannelArrangement());
    QCOMPARE(pictureAt(rects, QPoint(700, 400)), 1);
    QCOMPARE(pictureAt(rects, QPoint(100, 100)), 0);
    QCOMPARE(pictureAt(rects, QPoint(900, 100)), -1);
}

void TestChannelGeometry::movedInsetStaysInside()
{
    const QRect inset(588, 348, 200, 120);
    // The last two moves overshoot and are clamped, for example 588 + 500 to 800 - 200 = 600. The
    // size is kept, and the 12 pixel margin does not apply here.
    QCOMPARE(keptInside(inset, QPoint(-300, -100), QSize(800, 480)), QRect(288, 248, 200, 120));
    QCOMPARE(keptInside(inset, QPoint(500, 500), QSize(800, 480)), QRect(600, 360, 200, 120));
    QCOMPARE(keptInside(inset, QPoint(-1000, -1000), QSize(800, 480)), QRect(0, 0, 200, 120));
}

void TestChannelGeometry::correction_data()
{
    QTest::addColumn<qint64>("lag");
    QTest::addColumn<float>("rate");
    QTest::addColumn<bool>("seek");
    QTest::addColumn<float>("expected");

    QTest::newRow("in step") << qint64(0) << 1.0f << false << 1.0f;
    QTest::newRow("within half a frame") << qint64(16) << 1.0f << false << 1.0f;
    // A positive lag means behind. Each millisecond changes the speed by 0.3 percent, so 33 gives
    // 1 + 0.099, and the result is multiplied by the chosen rate.
    QTest::newRow("a frame behind plays faster") << qint64(33) << 1.0f << false << 1.099f;
    QTest::newRow("ahead plays slower") << qint64(-50) << 1.0f << false << 0.85f;
    QTest::newRow("faster at the chosen rate") << qint64(50) << 2.0f << false << 2.3f;
    QTest::newRow("never more than a fifth off") << qint64(900) << 1.0f << false << 1.2f;
    QTest::newRow("nor less") << qint64(-900) << 1.0f << false << 0.8f;
    // A seek leaves the chosen rate as it was. A lag of 900 must still be handled by speed alone.
    QTest::newRow("a second behind seeks") << qint64(1000) << 1.0f << true << 1.0f;
    QTest::newRow("far ahead seeks") << qint64(-5000) << 0.5f << true << 0.5f;
}

void TestChannelGeometry::correction()
{
    QFETCH(qint64, lag);
    QFETCH(float, rate);
    QFETCH(bool, seek);
    QFETCH(float, expected);
    // 33 is the frame length in milliseconds, which makes a lag of 16 less than half a frame.
    const ChannelCorrection correction = channelCorrection(lag, 33, rate);
    QCOMPARE(correction.seek, seek);
    QVERIFY2(qAbs(correction.rate - expected) < 1e-4f, qPrintable(QString::number(correction.rate)));
}

QTEST_APPLESS_MAIN(TestChannelGeometry)
#include "tst_channelgeometry.moc"
