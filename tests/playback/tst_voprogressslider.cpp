/*
 * Drives a slider with simulated mouse presses and reads pixels back from grabbed images, so both
 * the place a press lands and what gets drawn are covered. A data function fills a table, and the
 * test of the same name runs once per row of it. The drawing tests grab a plain image first and
 * compare the marked one against it, so the two grabs need the same size and value. The mark
 * rectangles are also checked on their own, through the free function progressMarkRect.
 */
#include "playback/voprogressslider.h"

#include "playback/progressmarks.h"

#include <QtTest>

class TestVoProgressSlider : public QObject
{
    Q_OBJECT

private slots:
    void pressJumpsToPoint_data();
    void pressJumpsToPoint();
    void markRect_data();
    void markRect();
    void marksArePainted();
    void clipMarks_data();
    void clipMarks();
};

void TestVoProgressSlider::pressJumpsToPoint_data()
{
    QTest::addColumn<int>("sliderWidth");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("pos");

    QTest::newRow("200 of 400") << 400 << 200 << int(Qt::LeftButton) << 50 << 0.5;
    QTest::newRow("7 of 8 truncates 87.5") << 8 << 7 << int(Qt::LeftButton) << 87 << 0.875;
    QTest::newRow("left edge") << 400 << 0 << int(Qt::LeftButton) << 0 << 0.0;
    QTest::newRow("right button moves too") << 400 << 300 << int(Qt::RightButton) << 75 << 0.75;
}

void TestVoProgressSlider::pressJumpsToPoint()
{
    QFETCH(int, sliderWidth);
    QFETCH(int, x);
    QFETCH(int, button);
    QFETCH(int, value);
    QFETCH(double, pos);

    VoProgressSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    // None of the rows expects 30, so a press that leaves the value alone fails, even at the left
    // edge.
    slider.setValue(30);
    slider.resize(sliderWidth, 20);
    QCOMPARE(slider.width(), sliderWidth);
    // Made after the setup calls and read before the release, so the count of one belongs to the
    // press alone.
    QSignalSpy positions(&slider, &VoProgressSlider::posChangedSignal);

    const auto mouseButton = Qt::MouseButton(button);
    QTest::mousePress(&slider, mouseButton, Qt::NoModifier, QPoint(x, 10));
    QCOMPARE(slider.value(), value);
    QCOMPARE(positions.count(), 1);
    QCOMPARE(positions.at(0).at(0).toDouble(), pos);
    QTest::mouseRelease(&slider, mouseButton, Qt::NoModifier, QPoint(x, 10));
}

void TestVoProgressSlider::markRect_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("rect");
    // The mark is 2 wide and 8 high, centred on the fraction: 0.5 * 400 = 200 gives left 199, and
    // (20 - 8) / 2 gives top 6.
    QTest::newRow("middle") << 0.5 << QSize(400, 20) << QRect(199, 6, 2, 8);
    QTest::newRow("start stays inside") << 0.0 << QSize(400, 20) << QRect(0, 6, 2, 8);
    // Centring would give 399 and spill one pixel over the end, so the left is held at 400 - 2 =
    // 398.
    QTest::newRow("end stays inside") << 1.0 << QSize(400, 20) << QRect(398, 6, 2, 8);
    // 0.25 * 101 = 25.25 becomes 25, less 1 is 24; (15 - 8) / 2 = 3.5 becomes 3.
    QTest::newRow("quarter of an odd width") << 0.25 << QSize(101, 15) << QRect(24, 3, 2, 8);
    QTest::newRow("out of range clamps") << 1.5 << QSize(400, 20) << QRect(398, 6, 2, 8);
}

void TestVoProgressSlider::markRect()
{
    QFETCH(double, fraction);
    QFETCH(QSize, size);
    QFETCH(QRect, rect);
    QCOMPARE(progressMarkRect(fraction, size), rect);
}

void TestVoProgressSlider::marksArePainted()
{
    VoProgressSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setValue(0);
    slider.resize(400, 20);
    const QImage plain = slider.grab().toImage();
    const QColor amber(0xf5, 0xa6, 0x23);
    QVERIFY(plain.pixelColor(100, 10) != amber);

    slider.setMarks({0.25, 0.75});
    QCOMPARE(slider.marks(), (QList<double>{0.25, 0.75}));
    const QImage marked = slider.grab().toImage();
    // 0.25 * 400 = 100 and 0.75 * 400 = 300; a mark covers the pixel before that point and the
    // pixel at it.
    for (int x : {99, 100, 299, 300})
        QCOMPARE(marked.pixelColor(x, 10), amber);
    QVERIFY(marked.pixelColor(200, 10) != amber);
    // A press at a mark seeks to the mark's place.
    QSignalSpy positions(&slider, &VoProgressSlider::posChangedSignal);
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QCOMPARE(positions.at(0).at(0).toDouble(), 0.25);

    // The click moved the value, so it goes back to 0 to make the next grab comparable with the
    // plain one.
    slider.setValue(0);
    slider.setMarks({});
    QCOMPARE(slider.grab().toImage().pixelColor(100, 10), plain.pixelColor(100, 10));
}

void TestVoProgressSlider::clipMarks_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // Blue from top to bottom at these x, the translucent band at these.
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<QList<int>>("band");
    QTest::newRow("in and out") << 0.25 << 0.5 << QList<int>{99, 100, 199, 200} << QList<int>{110, 190};
    // -1.0 stands for a mark that is not set.
    QTest::newRow("in alone") << 0.25 << -1.0 << QList<int>{99, 100} << QList<int>{};
    QTest::newRow("out before in: no band") << 0.5 << 0.25 << QList<int>{99, 100, 199, 200} << QList<int>{};
}

void TestVoProgressSlider::clipMarks()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, band);
    VoProgressSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(400, 20);
    const QImage plain = slider.grab().toImage();
    slider.setClipMarks(in, out);
    const QImage marked = slider.grab().toImage();
    const QColor blue(0x4a, 0x7f, 0xeb);
    // Rows 0 and 19 are the top and bottom of the slider, which the 8 pixel high marks of
    // setMarks() do not reach.
    for (int x : marks) {
        QCOMPARE(marked.pixelColor(x, 0), blue);
        QCOMPARE(marked.pixelColor(x, 19), blue);
    }
    // The band tints the middle height but must leave the top row as it was.
    for (int x : band)
        QVERIFY(marked.pixelColor(x, 10) != plain.pixelColor(x, 10) && marked.pixelColor(x, 0) == plain.pixelColor(x, 0));
    // 150 lies between the marks at 100 and 200, where a band for a reversed pair would show.
    if (band.isEmpty())
        QCOMPARE(marked.pixelColor(150, 10), plain.pixelColor(150, 10));
    slider.setClipMarks(-1.0, -1.0);
    QCOMPARE(slider.grab().toImage(), plain);
}

QTEST_MAIN(TestVoProgressSlider)
#include "tst_voprogressslider.moc"
