#include "playback/voprogressslider.h"

#include <QtTest>

class TestVoProgressSlider : public QObject
{
    Q_OBJECT

private slots:
    void pressJumpsToPoint_data();
    void pressJumpsToPoint();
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
    slider.setValue(30);
    slider.resize(sliderWidth, 20);
    QCOMPARE(slider.width(), sliderWidth);
    QSignalSpy positions(&slider, &VoProgressSlider::posChangedSignal);

    const auto mouseButton = Qt::MouseButton(button);
    QTest::mousePress(&slider, mouseButton, Qt::NoModifier, QPoint(x, 10));
    QCOMPARE(slider.value(), value);
    QCOMPARE(positions.count(), 1);
    QCOMPARE(positions.at(0).at(0).toDouble(), pos);
    QTest::mouseRelease(&slider, mouseButton, Qt::NoModifier, QPoint(x, 10));
}

QTEST_MAIN(TestVoProgressSlider)
#include "tst_voprogressslider.moc"
