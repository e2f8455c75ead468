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

    QTest::newRow("wide frame in square: bars above and below")
        << QSize(32, 16) << QSize(400, 400) << true << QSizeF(400, 200) << 1.0 << 0.5;
    QTest::newRow("wide frame in wider widget: bars left and right")
        << QSize(32, 16) << QSize(800, 200) << true << QSizeF(400, 200) << 0.5 << 1.0;
    QTest::newRow("same aspect fills")
        << QSize(1920, 1080) << QSize(1280, 720) << true << QSizeF(1280, 720) << 1.0 << 1.0;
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
    const QuadExtent extent = quadExtent(got, widget.width(), widget.height());
    QCOMPARE(extent.ax, ax);
    QCOMPARE(extent.ay, ay);
}

QTEST_APPLESS_MAIN(TestFrameGeometry)
#include "tst_framegeometry.moc"
