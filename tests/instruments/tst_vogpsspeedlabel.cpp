/*
 * Checks the speed needle in a 140 px label by measuring its direction in a rendered image. The
 * table gives speeds and screen angles, clockwise from the right, including speeds beyond both
 * ends of the scale. A last test checks where the painted pixels begin.
 */
#include "instruments/vogpsspeedlabel.h"
#include "needledirection.h"

#include <QtTest>

class TestVoGPSSpeedLabel : public QObject
{
    Q_OBJECT

private slots:
    void needleDirection_data();
    void needleDirection();
    void scaledToFit();
};

void TestVoGPSSpeedLabel::needleDirection_data()
{
    QTest::addColumn<float>("speed");
    QTest::addColumn<double>("screenDegrees");

    // Zero is the lower left, 30 degrees below the horizontal; one unit of
    // speed is one degree clockwise.
    QTest::newRow("0: zero mark, lower left") << 0.0f << 150.0;
    QTest::newRow("120: straight up") << 120.0f << 270.0;
    QTest::newRow("240: end of scale, lower right") << 240.0f << 30.0;
    QTest::newRow("300: past the end, stops there") << 300.0f << 30.0;
    QTest::newRow("below zero stops at zero") << -12.0f << 150.0;
    QTest::newRow("60: upper left") << 60.0f << 210.0;
}

void TestVoGPSSpeedLabel::needleDirection()
{
    QFETCH(float, speed);
    QFETCH(double, screenDegrees);

    VoGPSSpeedLabel label(nullptr);
    label.resize(140, 140);
    label.setAngle(speed);
    const QImage image = renderNeedle(label);

    // The pivot is computed for the clamped speed, since the needle is expected to stop at the
    // ends: 300 becomes 240, and 150 + 240 - 360 = 30 degrees, while -12 becomes 0 and stays at
    // 150.
    const QPointF pivot = needlePivot(label.size(), QPointF(1, 1), QSize(138, 138), qBound(0.0f, speed, 240.0f));
    const double measured = ::needleDirection(image, pivot);
    QVERIFY2(angleBetween(measured, screenDegrees) < 3.0,
             qPrintable(QStringLiteral("needle at %1 degrees").arg(measured)));
}

// The picture fits the 140 px label drawn from (1, 1).
void TestVoGPSSpeedLabel::scaledToFit()
{
    VoGPSSpeedLabel label(nullptr);
    label.resize(140, 140);
    const QRect box = paintedRect(renderNeedle(label));
    QVERIFY(!box.isEmpty());
    QVERIFY(box.left() >= 1);
    QVERIFY(box.top() >= 1);
}

QTEST_MAIN(TestVoGPSSpeedLabel)
#include "tst_vogpsspeedlabel.moc"
