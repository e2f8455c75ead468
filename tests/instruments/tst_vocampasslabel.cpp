/*
 * Renders the compass label off screen and judges the needle from its pixels alone. The direction
 * test is table driven: its data function pairs headings with screen angles, and the test takes
 * the two tip colours from an unturned render, then uses them to find the north end after the
 * turn. The other two tests look at the extent of the painted pixels and at which layer ends up on
 * top. Screen angles run clockwise from the right, so up is 270.
 */
#include "instruments/vocampasslabel.h"
#include "needledirection.h"

#include <QtTest>

namespace {

const char *const kRingStyle = "image: url(:/images_pelmora/images_pelmora/icon_pointer_ring.png);";

} // namespace

class TestVoCampassLabel : public QObject
{
    Q_OBJECT

private slots:
    void needleDirection_data();
    void needleDirection();
    void largerWidgetKeepsPictureSize();
    void ringVisibleUnderNeedle();
};

void TestVoCampassLabel::needleDirection_data()
{
    // The expected angle is heading + 270, less 360 where it passes a full turn: 225 gives 495 -
    // 360 = 135.
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("screenDegrees");

    QTest::newRow("0: north, up") << 0.0 << 270.0;
    QTest::newRow("90: east, right") << 90.0 << 0.0;
    QTest::newRow("180: south, down") << 180.0 << 90.0;
    QTest::newRow("225: south-west") << 225.0 << 135.0;
    QTest::newRow("359.5: just left of up") << 359.5 << 269.5;
}

// Both ends of the needle are long: the north end is told from the south
// end by its colour in the unrotated picture, where north is up.
void TestVoCampassLabel::needleDirection()
{
    QFETCH(double, heading);
    QFETCH(double, screenDegrees);

    VoCampassLabel label(nullptr);
    label.resize(115, 115);
    const QPointF upright = needlePivot(label.size(), QPointF(0, 0), QSize(115, 115), 0);
    const QImage reference = renderNeedle(label);
    const double upper = ::needleDirection(reference, upright, [](QPointF d, QRgb) { return d.y() < 0; });
    const double lower = ::needleDirection(reference, upright, [](QPointF d, QRgb) { return d.y() > 0; });
    QVERIFY2(angleBetween(upper, 270) < 3.0 && angleBetween(lower, 90) < 3.0,
             qPrintable(QStringLiteral("ends at %1 and %2 degrees").arg(upper).arg(lower)));
    const QColor north = tipColour(reference, upright, 270);
    const QColor south = tipColour(reference, upright, 90);
    QVERIFY(north.isValid() && south.isValid());
    // The lambda below sorts pixels by the nearer tip colour, which means nothing if both tips
    // look alike.
    QVERIFY(colourDistance(north.rgb(), south) > 60);

    label.setAngle(heading);
    const QImage image = renderNeedle(label);
    const QPointF pivot = needlePivot(label.size(), QPointF(0, 0), QSize(115, 115), heading);
    const double measured = ::needleDirection(image, pivot, [&](QPointF, QRgb pixel) {
        return colourDistance(pixel, north) < colourDistance(pixel, south);
    });
    QVERIFY2(angleBetween(measured, screenDegrees) < 3.0,
             qPrintable(QStringLiteral("needle at %1 degrees").arg(measured)));
}

// The 241 px picture is never scaled up: in a 300 px label it keeps its
// size, drawn from the top-left corner.
void TestVoCampassLabel::largerWidgetKeepsPictureSize()
{
    VoCampassLabel label(nullptr);
    label.resize(300, 300);
    label.setAngle(0);
    const QRect box = paintedRect(renderNeedle(label));
    QVERIFY(!box.isEmpty());
    // QRect::right() is the last column inside, so a 241 px picture drawn from 0 ends at 240 at
    // most.
    QVERIFY(box.right() < 241);
    QVERIFY(box.bottom() < 241);
    QVERIFY(box.height() > 115);
}

// The rose comes from the label's style sheet; the needle is painted over it.
void TestVoCampassLabel::ringVisibleUnderNeedle()
{
    VoCampassLabel needleOnly(nullptr);
    needleOnly.resize(115, 115);
    needleOnly.setAngle(90);
    const QImage needle = renderNeedle(needleOnly);

    VoCampassLabel compass(nullptr);
    compass.resize(115, 115);
    compass.setStyleSheet(QString::fromLatin1(kRingStyle));
    compass.setAngle(90);
    const QImage withRing = renderNeedle(compass);

    int ringPixels = 0;
    int needlePixels = 0;
    int needleOnTop = 0;
    for (int y = 0; y < 115; ++y) {
        for (int x = 0; x < 115; ++x) {
            // Only opaque needle pixels must survive unchanged. Half-transparent edge pixels blend
            // with the ring beneath, so neither counter takes them.
            if (qAlpha(needle.pixel(x, y)) == 255) {
                ++needlePixels;
                needleOnTop += withRing.pixel(x, y) == needle.pixel(x, y);
            } else if (qAlpha(needle.pixel(x, y)) == 0 && qAlpha(withRing.pixel(x, y)) > 0) {
                ++ringPixels;
            }
        }
    }
    // Without a least number of needle pixels, the comparison below would also pass as 0 == 0 for
    // an unpainted needle.
    QVERIFY(needlePixels > 50);
    QCOMPARE(needleOnTop, needlePixels);
    QVERIFY2(ringPixels > 500, qPrintable(QString::number(ringPixels)));
}

QTEST_MAIN(TestVoCampassLabel)
#include "tst_vocampasslabel.moc"
