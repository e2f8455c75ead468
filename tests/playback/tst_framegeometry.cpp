/*
 * Checks the arithmetic that places a decoded picture: the plane offsets in an I420 buffer, the
 * share of a widget the picture covers, and the conversion of logical rectangles to device pixels.
 * Each test runs over a table filled by its _data slot, and QTEST compares a result directly with
 * the column it names. pictureSize feeds quadExtent, so the quad test checks the two in sequence.
 * Everything works on plain numbers, without a window or a decoder.
 */
#include "playback/framegeometry.h"

#include <QtTest>

class TestFrameGeometry : public QObject
{
    Q_OBJECT

private slots:
    void planeLayout_data();
    void planeLayout();
    void quad_data();
    void quad();
    void devicePixels_data();
    void devicePixels();
};

void TestFrameGeometry::planeLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("chromaWidth");
    QTest::addColumn<int>("chromaHeight");
    QTest::addColumn<int>("uOffset");
    QTest::addColumn<int>("vOffset");
    QTest::addColumn<int>("totalBytes");

    QTest::newRow("16x8") << 16 << 8 << 8 << 4 << 128 << 160 << 192;
    // Chroma rows are 427 bytes, an odd length, and are packed without padding: V starts at 409920
    // + 427 * 240 = 512400, and a further 102480 bytes give the total.
    QTest::newRow("854x480 odd chroma rows") << 854 << 480 << 427 << 240 << 409920 << 512400 << 614880;
    QTest::newRow("1920x1080") << 1920 << 1080 << 960 << 540 << 2073600 << 2592000 << 3110400;
}

void TestFrameGeometry::planeLayout()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const I420Layout layout = i420Layout(width, height);
    QCOMPARE(layout.lumaWidth, width);
    QCOMPARE(layout.lumaHeight, height);
    QTEST(layout.chromaWidth, "chromaWidth");
    QTEST(layout.chromaHeight, "chromaHeight");
    QTEST(layout.uOffset, "uOffset");
    QTEST(layout.vOffset, "vOffset");
    QTEST(layout.totalBytes, "totalBytes");
    // The V plane must end inside the copy.
    QVERIFY(layout.vOffset + layout.chromaWidth * layout.chromaHeight <= layout.totalBytes);
}

void TestFrameGeometry::quad_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<double>("ax");
    QTest::addColumn<double>("ay");

    // ax and ay are the shares of the widget's width and height that the picture covers. A 2:1
    // frame in 400 x 400 becomes 400 x 200, hence 1.0 and 0.5.
    QTest::newRow("wide frame in square: bars above and below")
        << QSize(32, 16) << QSize(400, 400) << true << QSizeF(400, 200) << 1.0 << 0.5;
    QTest::newRow("wide frame in wider widget: bars left and right")
        << QSize(32, 16) << QSize(800, 200) << true << QSizeF(400, 200) << 0.5 << 1.0;
    QTest::newRow("same aspect fills")
        << QSize(1920, 1080) << QSize(1280, 720) << true << QSizeF(1280, 720) << 1.0 << 1.0;
    // Height is the limit here: 300 high makes the picture 150 wide, and 150 / 600 = 0.25.
    QTest::newRow("tall frame in wide widget")
        << QSize(480, 960) << QSize(600, 300) << true << QSizeF(150, 300) << 0.25 << 1.0;
    QTest::newRow("keep-aspect off fills square")
        << QSize(32, 16) << QSize(400, 400) << false << QSizeF(400, 400) << 1.0 << 1.0;
    QTest::newRow("keep-aspect off fills wide")
        << QSize(32, 16) << QSize(800, 200) << false << QSizeF(800, 200) << 1.0 << 1.0;
}

void TestFrameGeometry::quad()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, widget);
    QFETCH(bool, keepAspect);
    QFETCH(QSizeF, picture);
    QFETCH(double, ax);
    QFETCH(double, ay);

    const QSizeF got = pictureSize(frame.width(), frame.height(), widget.width(), widget.height(), keepAspect);
    QCOMPARE(got, picture);
    // The extent is worked out from the computed size, not the expected one, so a wrong
    // pictureSize stops the row at the comparison above.
    const QuadExtent extent = quadExtent(got, widget.width(), widget.height());
    QCOMPARE(extent.ax, ax);
    QCOMPARE(extent.ay, ay);
}

void TestFrameGeometry::devicePixels_data()
{
    QTest::addColumn<QRect>("logical");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRect>("device");

    QTest::newRow("unscaled") << QRect(0, 0, 700, 394) << 1.0 << QRect(0, 0, 700, 394);
    QTest::newRow("200 %") << QRect(0, 0, 700, 394) << 2.0 << QRect(0, 0, 1400, 788);
    // As the window system sizes a 401 x 241 window at 125 %: 501.25 x 301.25.
    QTest::newRow("125 %, odd size") << QRect(0, 0, 401, 241) << 1.25 << QRect(0, 0, 501, 301);
    // 601.5 and 361.5 are halves, and both round up.
    QTest::newRow("150 %, odd size") << QRect(0, 0, 401, 241) << 1.5 << QRect(0, 0, 602, 362);
    // Edges are rounded, not sizes. The left edge -76.5 becomes -76 and the right edge (-51 + 903)
    // * 1.5 is 1278, so the width is 1354, whereas rounding 903 * 1.5 = 1354.5 by itself would
    // give 1355.
    QTest::newRow("150 %, zoomed past the top left") << QRect(-51, -31, 903, 543) << 1.5 << QRect(-76, -46, 1354, 814);
    // Equal logical sides can differ on the device: x runs from 3.75 to 16.25, rounded to 4 and
    // 16, while y runs from 6.25 to 18.75, rounded to 6 and 19.
    QTest::newRow("125 %, zoomed inside") << QRect(3, 5, 10, 10) << 1.25 << QRect(4, 6, 12, 13);
}

void TestFrameGeometry::devicePixels()
{
    QFETCH(QRect, logical);
    QFETCH(double, ratio);
    QTEST(toDevicePixels(logical, ratio), "device");
    // Whatever the rounding, the right and bottom edges land where those of
    // a rectangle beside and below begin.
    const QRect beside(logical.x() + logical.width(), logical.y() + logical.height(), 7, 9);
    // A mismatch here would show as a gap or an overlap of one pixel between neighbouring
    // rectangles. The size 7 x 9 has no influence, since only the top left corner is compared.
    QCOMPARE(toDevicePixels(beside, ratio).topLeft(),
             toDevicePixels(logical, ratio).topLeft() + QPoint(toDevicePixels(logical, ratio).width(),
                                                               toDevicePixels(logical, ratio).height()));
}

// No application object is created, which is enough for functions that take and return plain
// values. The moc file is included because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_APPLESS_MAIN(TestFrameGeometry)
#include "tst_framegeometry.moc"
