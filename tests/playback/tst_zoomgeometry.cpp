/*
 * Checks plain rectangle arithmetic: where a frame lies, in widget coordinates, after a zoom step
 * or a drag. A zoom step changes the frame by an eighth of the widget's size, split evenly between
 * opposite sides. Zooming out and panning also keep the frame covering the widget, so that no edge
 * moves inside it. A table row feeds one call, and the whole resulting rectangle is compared.
 */
#include "playback/zoomgeometry.h"

#include <QtTest>

class TestZoomGeometry : public QObject
{
    Q_OBJECT

private slots:
    void zoomIn_data();
    void zoomIn();
    void zoomOut_data();
    void zoomOut();
    void pan_data();
    void pan();
};

void TestZoomGeometry::zoomIn_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("800x480 level 0 to 1") << QRect(0, 0, 800, 480) << QSize(800, 480) << QRect(-50, -30, 900, 540);
    // The step comes from the widget, not the frame: 900 + 800 / 8 = 1000, not 900 + 900 / 8 =
    // 1012.
    QTest::newRow("800x480 level 1 to 2") << QRect(-50, -30, 900, 540) << QSize(800, 480) << QRect(-100, -60, 1000, 600);
    // 850 / 8 = 106 and 106 / 2 = 53; 485 / 8 = 60 and 60 / 2 = 30.
    QTest::newRow("truncating steps") << QRect(0, 0, 850, 485) << QSize(850, 485) << QRect(-53, -30, 956, 545);
    QTest::newRow("panned frame grows around its centre")
        << QRect(0, -60, 1000, 600) << QSize(800, 480) << QRect(-50, -90, 1100, 660);
}

void TestZoomGeometry::zoomIn()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, widget);
    QFETCH(QRect, expected);
    QCOMPARE(zoomInRect(frame, widget), expected);
}

void TestZoomGeometry::zoomOut_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<int>("newLevel");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("2X to 1X") << QRect(-100, -60, 1000, 600) << QSize(800, 480) << 1 << QRect(-50, -30, 900, 540);
    QTest::newRow("1X to level 0 fits") << QRect(-50, -30, 900, 540) << QSize(800, 480) << 0 << QRect(0, 0, 800, 480);
    // At level 0 the frame passed in has no say; the result is the widget's own rectangle.
    QTest::newRow("at level 0 still fits") << QRect(10, 10, 300, 200) << QSize(800, 480) << 0 << QRect(0, 0, 800, 480);
    // Shrinking about the centre would put the left at 50 and the top at 30, so both are held at
    // 0.
    QTest::newRow("panned to the left edge stays at 0")
        << QRect(0, 0, 1000, 600) << QSize(800, 480) << 1 << QRect(0, 0, 900, 540);
    // About the centre the left would be -200 + 50 = -150 and the right 750, short of 800, so the
    // frame shifts to 800 - 900 = -100.
    QTest::newRow("panned to the right edge keeps the right edge")
        << QRect(-200, -120, 1000, 600) << QSize(800, 480) << 1 << QRect(-100, -60, 900, 540);
}

void TestZoomGeometry::zoomOut()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, widget);
    QFETCH(int, newLevel);
    QFETCH(QRect, expected);
    QCOMPARE(zoomOutRect(frame, widget, newLevel), expected);
}

void TestZoomGeometry::pan_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("expected");

    // In an 800 x 480 widget the left of this frame may run from 800 - 1000 = -200 to 0, and its
    // top from 480 - 600 = -120 to 0.
    const QRect zoomed(-100, -60, 1000, 600);
    QTest::newRow("inside the range") << zoomed << QPoint(30, -20) << QRect(-70, -80, 1000, 600);
    QTest::newRow("far right stops at left edge 0") << zoomed << QPoint(5000, 0) << QRect(0, -60, 1000, 600);
    QTest::newRow("far left stops at right edge") << zoomed << QPoint(-5000, 0) << QRect(-200, -60, 1000, 600);
    QTest::newRow("far down stops at top edge 0") << zoomed << QPoint(0, 900) << QRect(-100, 0, 1000, 600);
    QTest::newRow("far up stops at bottom edge") << zoomed << QPoint(0, -900) << QRect(-100, -120, 1000, 600);
    QTest::newRow("exactly at both limits") << zoomed << QPoint(100, -60) << QRect(0, -120, 1000, 600);
}

void TestZoomGeometry::pan()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, offset);
    QFETCH(QRect, expected);
    QCOMPARE(panRect(frame, offset, QSize(800, 480)), expected);
}

QTEST_APPLESS_MAIN(TestZoomGeometry)
#include "tst_zoomgeometry.moc"
