/*
 * Checks clips saved with an overlay drawn into their pictures, from the geometry of the route
 * sketch up to a finished file. Two steps are tested on their own: scaling a route into a box, and
 * blending a premultiplied picture into YUV planes. The whole path then runs through saveClip(),
 * and a picture decoded from the result is compared with its source by mean difference, since
 * encoding alters pixel values. initTestCase() makes the trip once, and each test that saves a
 * clip writes into a temporary folder of its own.
 */
#include <cmath>

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "clip/clipsaver.h"
#include "clip/overlaypainter.h"
#include "clip/yuvoverlay.h"
#include "clipfixtures.h"
#include "track/vogpsmodel.h"

using namespace ClipFixtures;

namespace {

// Mean absolute difference of the channels over rect.
double meanDifference(const QImage &a, const QImage &b, const QRect &rect)
{
    // QRect's right() and bottom() are inclusive, so the loops need <= to visit width × height
    // pixels. The rect must not be empty, or the final division is 0 by 0, and it must lie within
    // both images.
    double sum = 0.0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * rect.width() * rect.height());
}

OverlayOptions options(const QString &preset = QStringLiteral("veryfast"))
{
    OverlayOptions o;
    o.preset = preset;
    o.speedText = [](const VoGPSModel &s) { return QStringLiteral("%1 Km/h").arg(int(s.speedKmh())); };
    return o;
}

} // namespace

Q_DECLARE_METATYPE(QVector<QPointF>)

class TestOverlayCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void routeSketch_data();
    void routeSketch();
    void blendKeepsWhatIsNotDrawn();
    void overlayCopy();
    void cancelLeavesNothing();

private:
    QTemporaryDir m_dir;
    QStringList m_trip;
};

void TestOverlayCopy::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_trip = makeTrip(m_dir.path(), 2);
}

void TestOverlayCopy::routeSketch_data()
{
    QTest::addColumn<QVector<QPointF>>("route");
    // The sketch's bounding box in a 100 × 100 box at the origin.
    QTest::addColumn<QRectF>("bounds");
    // Route points are (longitude, latitude), so y grows northwards here but downwards in the
    // sketch. A route without any width is centred: x 50, width 0.
    QTest::newRow("north to south at the equator") << QVector<QPointF>{{10, 1}, {10, -1}} << QRectF(50, 0, 0, 100);
    QTest::newRow("west to east at the equator") << QVector<QPointF>{{9, 0}, {11, 0}} << QRectF(0, 50, 100, 0);
    // Two degrees of longitude at 60° N are one degree of distance.
    QTest::newRow("a square of degrees at 60 degrees north")
        << QVector<QPointF>{{10, 59.5}, {12, 60.5}} << QRectF(0, 0, 100, 100);
    // Two degrees of latitude against 2 × cos 60° = 1 degree's worth of longitude: half as wide as
    // high, so 50 of 100, with 25 left free on either side.
    QTest::newRow("a square of degrees at 60 degrees north, taller")
        << QVector<QPointF>{{10, 59}, {12, 61}} << QRectF(25, 0, 50, 100);
    QTest::newRow("a single place") << QVector<QPointF>{{10, 50}} << QRectF(50, 50, 0, 0);
}

void TestOverlayCopy::routeSketch()
{
    QFETCH(QVector<QPointF>, route);
    QFETCH(QRectF, bounds);
    // The leading :: is needed because the test slot of the same name hides the function inside
    // the class.
    const QPolygonF sketch = ::routeSketch(route, QRectF(0, 0, 100, 100));
    QCOMPARE(sketch.size(), route.size());
    const QRectF found = sketch.boundingRect();
    QVERIFY2(std::abs(found.left() - bounds.left()) < 0.5 && std::abs(found.top() - bounds.top()) < 0.5
                 && std::abs(found.width() - bounds.width()) < 0.5 && std::abs(found.height() - bounds.height()) < 0.5,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(found.left()).arg(found.top()).arg(found.width()).arg(found.height())));
    // North is up: the first point of a southbound route lies above the last.
    if (route.size() == 2 && route.first().y() > route.last().y())
        QVERIFY(sketch.first().y() < sketch.last().y());
}

void TestOverlayCopy::blendKeepsWhatIsNotDrawn()
{
    const QSize size(64, 48);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(8, 8, 16, 16), Qt::white);
    painter.fillRect(QRect(30, 8, 16, 16), QColor(0, 0, 0, 128));
    painter.end();
    YuvOverlay overlay;
    overlay.set(picture, {QRect(8, 8, 16, 16), QRect(30, 8, 16, 16)});

    // A 4:2:0 layout: 64 × 48 = 3072 luma samples and a quarter of that, 768, for each chroma
    // plane. The start values differ from each other and from the blended results expected below,
    // so a skipped or swapped plane shows.
    std::vector<uint8_t> y(size_t(size.width() * size.height()), 100);
    std::vector<uint8_t> u(size_t(size.width() * size.height() / 4), 90);
    std::vector<uint8_t> v(size_t(size.width() * size.height() / 4), 160);
    uint8_t *planes[3] = {y.data(), u.data(), v.data()};
    const int linesizes[3] = {size.width(), size.width() / 2, size.width() / 2};
    overlay.blend(planes, linesizes);
    const auto at = [&](int x, int row) { return int(y[size_t(row * size.width() + x)]); };
    // One chroma sample serves 2 × 2 pixels: pixel (10, 10) reads row 5, column 5 of a plane 32
    // wide, index 165. The row is halved first, so that an odd row shares the sample of the row
    // above it.
    const auto chroma = [&](const std::vector<uint8_t> &plane, int x, int row) {
        return int(plane[size_t(row / 2 * size.width() / 2 + x / 2)]);
    };
    // White: limited-range white, no colour.
    QCOMPARE(at(10, 10), 235);
    QCOMPARE(chroma(u, 10, 10), 128);
    QCOMPARE(chroma(v, 10, 10), 128);
    // Half black: halfway to limited-range black, half the colour left.
    QVERIFY(std::abs(at(35, 10) - (100 + 16) / 2) <= 1);
    // Alpha 128 of 255 is just over a half, so V moves from 160 towards the neutral 128 and ends
    // near 144. The tolerance of 1 leaves room for rounding.
    QVERIFY(std::abs(chroma(v, 35, 10) - (160 + 128) / 2) <= 1);
    // Outside: untouched.
    QCOMPARE(at(2, 2), 100);
    QCOMPARE(at(60, 40), 100);
    QCOMPARE(chroma(u, 60, 40), 90);
}

void TestOverlayCopy::overlayCopy()
{
    QTemporaryDir out;
    ClipRequest request{m_trip, 3.5, 5.5, QDir(out.path()).filePath("shared.mp4")};
    request.overlay = options();
    ClipManifest manifest;
    QString error;
    QCOMPARE(saveClip(request, [](double) { return true; }, &manifest, &error), ClipOutcome::Saved);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(manifest.copy.startsWith("overlay"));
    QVERIFY(manifest.copy.contains("veryfast"));
    // Cut at the pictures: the one shown at 3.5 s (from 52/15 s) up to the
    // last one before 5.5 s.
    QVERIFY(std::abs(manifest.savedStart - 52.0 / 15) < 1e-3);
    // At 15 pictures a second 3.5 s falls into picture 52 (52.5) and 5.5 s into picture 82, which
    // ends at 83/15 s. That makes 83 − 52 = 31 pictures, or 2.07 s, against 2.0 s of sound.
    QVERIFY(std::abs(manifest.savedEnd - 83.0 / 15) < 1e-3);
    QCOMPARE(frameHashes(request.clipPath).size(), 31);
    // The sound as asked, the pictures rounded out to whole ones.
    QCOMPARE(probedStreams(request.clipPath), QStringList({"video 2.1", "audio 2.0"}));

    // Picture 0 of the clip is picture 52 of the trip, with the overlay.
    const QSize size(320, 240);
    const QImage clip = decodedPicture(request.clipPath, 0, size);
    const QImage source = decodedPicture(m_trip.at(0), 52, size);
    QVERIFY(!clip.isNull() && !source.isNull());
    const OverlayLayout layout = overlayLayout(size);
    // Away from the overlay only the encoding differs.
    const QRect clear(0, 0, size.width(), layout.readouts.top() - 2);
    QVERIFY2(meanDifference(clip, source, clear) < 4.0, qPrintable(QString::number(meanDifference(clip, source, clear))));
    // The plates cover what is under them, with white text on the read-outs
    // and the route in blue on the sketch.
    QVERIFY(meanDifference(clip, source, layout.readouts) > 20.0);
    QVERIFY(meanDifference(clip, source, layout.sketch) > 20.0);
    // The comparisons below add 0 or 1, so these are pixel counts. Blue is also compared with red,
    // because white text would pass a test for a high blue value alone.
    int white = 0;
    int blue = 0;
    for (int y = layout.readouts.top(); y <= layout.readouts.bottom(); ++y) {
        for (int x = layout.readouts.left(); x <= layout.readouts.right(); ++x)
            white += qGray(clip.pixel(x, y)) > 200;
    }
    for (int y = layout.sketch.top(); y <= layout.sketch.bottom(); ++y) {
        for (int x = layout.sketch.left(); x <= layout.sketch.right(); ++x) {
            const QRgb p = clip.pixel(x, y);
            blue += qBlue(p) > qRed(p) + 60 && qBlue(p) > 150;
        }
    }
    QVERIFY2(white > 100, qPrintable(QString::number(white)));
    QVERIFY2(blue > 20, qPrintable(QString::number(blue)));
}

void TestOverlayCopy::cancelLeavesNothing()
{
    QTemporaryDir out;
    ClipRequest request{m_trip, 0.0, 8.0, QDir(out.path()).filePath("shared.mp4")};
    request.overlay = options();
    ClipManifest manifest;
    QString error;
    // Returning false from the callback stops the saving, here at the first report of 0.2 or more.
    QCOMPARE(saveClip(request, [](double f) { return f < 0.2; }, &manifest, &error), ClipOutcome::Cancelled);
    QCOMPARE(entries(out.path()), QStringList());
    // An unknown preset has to fail with its name in the error, and it must leave the folder as
    // empty as cancelling did.
    request.overlay = options(QStringLiteral("quickest"));
    QCOMPARE(saveClip(request, [](double) { return true; }, &manifest, &error), ClipOutcome::Failed);
    QVERIFY(error.contains("quickest"));
    QCOMPARE(entries(out.path()), QStringList());
}

QTEST_MAIN(TestOverlayCopy)
#include "tst_overlaycopy.moc"
