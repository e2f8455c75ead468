/*
 * Checks the video widget by handing it I420 frames through deliverFrame and reading the drawn
 * pixels back. Expected colours come from the same conversion done on the CPU, compared with a
 * small tolerance. Other tests spy on frameSwapped and updateSignal to see when a frame leads to a
 * paint. The global operator new is replaced for the whole program, so that one test can count
 * frame-sized allocations.
 */
#include "playback/voopenglwidget.h"
#include "playback/vovideowindow.h"

#include "deliverframe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

// Counts the allocations big enough to be a frame copy.
static std::atomic<size_t> g_largeAllocationThreshold{~size_t(0)};
// Both atomics are initialised at compile time, so operator new may already run while other static
// objects are being built. The starting threshold is the largest size_t, which keeps ordinary
// allocations out of the count.
static std::atomic<int> g_largeAllocations{0};

// Atomics are needed here because any thread may allocate, the decoder thread of a test among
// them.
void *operator new(size_t size)
{
    if (size >= g_largeAllocationThreshold.load())
        ++g_largeAllocations;
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // real pointer even for size 0.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Goes through the single form, so an array allocation is measured too and counted once.
void *operator new[](size_t size)
{
    return operator new(size);
}

// Memory from the operators above comes from malloc, so each form of delete has to hand it to
// free.
void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

// The compiler may call the sized forms instead of the plain ones, so they are replaced as well.
void operator delete(void *p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, size_t) noexcept
{
    std::free(p);
}

namespace {

// Exposes the GL overrides for the tests that call them directly.
class GLWindow : public VoVideoWindow
{
public:
    using VoVideoWindow::resizeGL;
};

// One buffer with the Y plane, then U, then V. For 16x8 that is 128 + 32 + 32 bytes, with U at 128
// and V at 160. Width and height must be even: only then does ySize * 5 / 4 fall right behind the
// U plane.
QByteArray flatFrame(int width, int height, quint8 y, quint8 u, quint8 v)
{
    QByteArray frame(width * height * 3 / 2, char(0));
    const int ySize = width * height;
    const int cSize = (width / 2) * (height / 2);
    std::fill_n(frame.data(), ySize, char(y));
    std::fill_n(frame.data() + ySize, cSize, char(u));
    std::fill_n(frame.data() + ySize * 5 / 4, cSize, char(v));
    return frame;
}

// Clamped before scaling, as a colour outside 0 to 1 is when it is stored in an 8-bit framebuffer.
int toByte(double c)
{
    return int(std::lround(qBound(0.0, c, 1.0) * 255.0));
}

// The shader's conversion, done on the CPU.
QColor referenceRgb(quint8 yByte, quint8 uByte, quint8 vByte)
{
    // Byte 128 is 0.502, not 0.5, so neutral chroma still shifts a colour slightly: Y 16 gives a
    // red of 16.57, rounded to 17. The tolerances of the tests absorb this.
    const double y = yByte / 255.0;
    const double u = uByte / 255.0 - 0.5;
    const double v = vByte / 255.0 - 0.5;
    return QColor(toByte(y + 1.13983 * v), toByte(y - 0.39465 * u - 0.58060 * v), toByte(y + 2.03211 * u));
}

bool near(QRgb pixel, const QColor &expected, int tolerance)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

} // namespace

class TestVoOpenGLWidget : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application, and the attribute has an effect only
    // if set by then.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void colourConversion_data();
    void colourConversion();
    void aspectBars_data();
    void aspectBars();
    void oddWidthFrameMatchesReference();
    void frameFromDecoderThreadRepaints();
    void aspectChangeRepaintsAtOnce();
    void unchangedPictureIsNotShownAgain();
    void clearedFrameLeavesBlack();
    void resizeWithZeroHeight();
    void buffersAllocatedOncePerSize();

private:
    bool showWidget(VoOpenGLWidget &widget, const QSize &size);
};

// The result is returned rather than verified here, because a failing QVERIFY leaves only the
// function it stands in; the caller wraps it to end the test.
bool TestVoOpenGLWidget::showWidget(VoOpenGLWidget &widget, const QSize &size)
{
    widget.resize(size);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

void TestVoOpenGLWidget::colourConversion_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("Y 1, U V 0.5 is white") << 255 << 128 << 128 << QColor(255, 255, 255);
    // R = 0.5 + 1.13983 x 0.5 clamps to 1; G = 0.5 - 0.58060 x 0.5; B = 0.5.
    QTest::newRow("V 1 is clamped red") << 128 << 128 << 255 << QColor(255, 54, 128);
    QTest::newRow("Y 0 is black") << 0 << 128 << 128 << QColor(0, 0, 0);
    QTest::newRow("limited-range black") << 16 << 128 << 128 << QColor(16, 16, 16);
    // Distinct planes: a wrong U or V offset would read the Y bytes instead.
    QTest::newRow("planes of a 16x8 frame at 0, 128, 160") << 100 << 200 << 60 << referenceRgb(100, 200, 60);
    QTest::newRow("U and V not swapped") << 100 << 60 << 200 << referenceRgb(100, 60, 200);
}

void TestVoOpenGLWidget::colourConversion()
{
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(QColor, expected);

    VoOpenGLWidget widget;
    // 64x32 has the 2:1 shape of the 16x8 frame, so no bars appear and every sampled point lies in
    // the picture.
    QVERIFY(showWidget(widget, QSize(64, 32)));
    const QByteArray frame = flatFrame(16, 8, quint8(y), quint8(u), quint8(v));
    deliverFrame(widget, frame, 16, 8);
    const QImage image = widget.grabFramebuffer();
    QCOMPARE(image.size(), QSize(64, 32));
    for (const QPoint &p : {QPoint(1, 1), QPoint(32, 16), QPoint(62, 30)}) {
        const QRgb pixel = image.pixel(p);
        QVERIFY2(near(pixel, expected, 2), qPrintable(describe(pixel)));
    }
}

void TestVoOpenGLWidget::aspectBars_data()
{
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QRect>("picture");

    // The 32x16 frame is 2:1. At 400 wide it is 200 high, leaving (400 - 200) / 2 = 100 above and
    // below; at 200 high it is 400 wide, leaving 200 on each side.
    QTest::newRow("400x400: bars above and below") << QSize(400, 400) << true << QRect(0, 100, 400, 200);
    QTest::newRow("800x200: bars left and right") << QSize(800, 200) << true << QRect(200, 0, 400, 200);
    QTest::newRow("400x400 keep-aspect off fills") << QSize(400, 400) << false << QRect(0, 0, 400, 400);
    QTest::newRow("800x200 keep-aspect off fills") << QSize(800, 200) << false << QRect(0, 0, 800, 200);
}

void TestVoOpenGLWidget::aspectBars()
{
    QFETCH(QSize, widgetSize);
    QFETCH(bool, keepAspect);
    QFETCH(QRect, picture);

    VoOpenGLWidget widget;
    // Keeping the proportions is the default, which other tests here rely on.
    QVERIFY(widget.keepVideoAspect());
    widget.setKeepVideoAspect(keepAspect);
    QCOMPARE(widget.keepVideoAspect(), keepAspect);
    QVERIFY(showWidget(widget, widgetSize));
    const QByteArray frame = flatFrame(32, 16, 255, 128, 128);
    deliverFrame(widget, frame, 32, 16);
    const QImage image = widget.grabFramebuffer();
    QCOMPARE(image.size(), widgetSize);

    // Every pixel, except a one-pixel seam at the quad's edges, is either
    // picture (white) or bar (black).
    int mismatches = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRect inner = picture.adjusted(1, 1, -1, -1);
            const QRect outer = picture.adjusted(-1, -1, 1, 1);
            const QPoint p(x, y);
            if (outer.contains(p) && !inner.contains(p))
                continue;
            const QColor expected = inner.contains(p) ? Qt::white : Qt::black;
            // The count goes up only on a mismatch, and past the fifth it still counts but no
            // longer prints.
            if (!near(image.pixel(p), expected, 1) && mismatches++ < 5)
                qWarning() << "pixel" << p << describe(image.pixel(p)) << "expected" << expected;
        }
    }
    QCOMPARE(mismatches, 0);
}

// A texture upload with GL's default row alignment of 4 would take these rows as 856 and 428 bytes
// long, and the picture would slant.
void TestVoOpenGLWidget::oddWidthFrameMatchesReference()
{
    // 854 wide: luma rows of 854 and chroma rows of 427 bytes, neither a
    // multiple of 4.
    const int width = 854;
    const int height = 480;
    const int cw = width / 2;
    const int ch = height / 2;
    QByteArray frame(width * height * 3 / 2, char(0));
    auto *yPlane = reinterpret_cast<quint8 *>(frame.data());
    quint8 *uPlane = yPlane + width * height;
    quint8 *vPlane = yPlane + width * height * 5 / 4;
    // Luma changes by 7 per column and 13 per row within 40 to 199, so a picture shifted by a
    // pixel or a row does not match.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            yPlane[r * width + c] = quint8(40 + (c * 7 + r * 13) % 160);
    // Chroma comes in flat blocks, 8x16 for U and 12x20 for V, whose differing borders show
    // swapped planes while leaving enough flat area to compare.
    auto uAt = [](int r, int c) { return quint8(90 + 20 * ((c / 8 + r / 16) % 5)); };
    auto vAt = [](int r, int c) { return quint8(80 + 24 * ((c / 12 + r / 20) % 4)); };
    for (int r = 0; r < ch; ++r) {
        for (int c = 0; c < cw; ++c) {
            uPlane[r * cw + c] = uAt(r, c);
            vPlane[r * cw + c] = vAt(r, c);
        }
    }

    VoOpenGLWidget widget;
    // Shown at the frame's own size, one luma sample falls on each pixel, so luma needs no
    // filtering either.
    QVERIFY(showWidget(widget, QSize(width, height)));
    deliverFrame(widget, frame, width, height);
    const QImage image = widget.grabFramebuffer();
    QCOMPARE(image.size(), QSize(width, height));

    // Chroma is sampled between texels: compare where the 3 x 3 chroma
    // neighbourhood is flat, so the reference needs no filtering.
    auto flat = [&](int cr, int cc) {
        // At the plane's edge the neighbourhood would reach outside it.
        if (cr < 1 || cc < 1 || cr >= ch - 1 || cc >= cw - 1)
            return false;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (uAt(cr + dr, cc + dc) != uAt(cr, cc) || vAt(cr + dr, cc + dc) != vAt(cr, cc))
                    return false;
        return true;
    };
    int checked = 0;
    int mismatches = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (!flat(r / 2, c / 2))
                continue;
            ++checked;
            const QColor expected = referenceRgb(yPlane[r * width + c], uAt(r / 2, c / 2), vAt(r / 2, c / 2));
            const QRgb pixel = image.pixel(c, r);
            if (!near(pixel, expected, 2) && mismatches++ < 5)
                qWarning() << "pixel" << QPoint(c, r) << describe(pixel) << "expected" << expected;
        }
    }
    // Guards the test itself: were nearly every pixel skipped as not flat, zero mismatches would
    // prove nothing.
    QVERIFY(checked > width * height / 2);
    QCOMPARE(mismatches, 0);
}

void TestVoOpenGLWidget::frameFromDecoderThreadRepaints()
{
    VoOpenGLWidget widget;
    QVERIFY(showWidget(widget, QSize(64, 32)));
    // Lets the paints caused by showing the widget pass before the spy starts counting.
    QTest::qWait(50);
    QSignalSpy paints(widget.videoWindow(), &QOpenGLWindow::frameSwapped);

    // The update request crosses to the GUI thread through the event loop.
    const QByteArray frame = flatFrame(16, 8, 255, 128, 128);
    std::thread decoder([&] { deliverFrame(widget, frame, 16, 8); });
    decoder.join();
    // No event loop has run since the spy was set up, so a count of 0 shows that delivering a
    // frame does not paint by itself. QTRY_VERIFY then runs the loop and the paint arrives.
    QCOMPARE(paints.count(), 0);
    QTRY_VERIFY(paints.count() > 0);
    QVERIFY(near(widget.grabFramebuffer().pixel(32, 16), Qt::white, 1));
}

// A paused playback sends no frames: the new shape must not wait for one.
void TestVoOpenGLWidget::aspectChangeRepaintsAtOnce()
{
    VoOpenGLWidget widget;
    QVERIFY(showWidget(widget, QSize(64, 32)));
    QSignalSpy paints(widget.videoWindow(), &QOpenGLWindow::frameSwapped);
    // A square frame in a 2:1 widget has bars at the sides, so switching the proportions off
    // really changes the picture.
    const QByteArray frame = flatFrame(16, 16, 255, 128, 128);
    deliverFrame(widget, frame, 16, 16);
    QTRY_VERIFY(paints.count() > 0);
    // Lets the frame's own paints run out before the spy is cleared; a late one would otherwise
    // pass for the repaint that the new setting must cause.
    QTest::qWait(50);
    paints.clear();
    widget.setKeepVideoAspect(false);
    QTRY_VERIFY(paints.count() > 0);
}

// libVLC hands the paused picture over again and again: an equal one costs
// no upload and no paint, while a change anywhere, down to the last chroma
// byte, is shown.
void TestVoOpenGLWidget::unchangedPictureIsNotShownAgain()
{
    VoOpenGLWidget widget;
    QVERIFY(showWidget(widget, QSize(64, 32)));
    QSignalSpy arrived(&widget, &VoOpenGLWidget::updateSignal);
    QSignalSpy paints(widget.videoWindow(), &QOpenGLWindow::frameSwapped);
    QByteArray frame = flatFrame(16, 8, 255, 128, 128);
    deliverFrame(widget, frame, 16, 8);
    QTRY_VERIFY(paints.count() > 0);
    QTest::qWait(50);
    arrived.clear();
    paints.clear();

    for (int i = 0; i < 5; ++i)
        deliverFrame(widget, frame, 16, 8);
    // Gives a queued repaint time to arrive, so that a count of 0 means none was asked for.
    QTest::qWait(100);
    QCOMPARE(arrived.count(), 0);
    QCOMPARE(paints.count(), 0);

    // The last byte belongs to V and colours the bottom right corner. With V at 255 the white
    // there becomes about (255, 181, 255), while the top left stays white.
    frame[frame.size() - 1] = char(255);
    deliverFrame(widget, frame, 16, 8);
    QCOMPARE(arrived.count(), 1);
    QTRY_VERIFY(paints.count() > 0);
    const QImage image = widget.grabFramebuffer();
    QVERIFY2(near(image.pixel(63, 31), referenceRgb(255, 128, 255), 2), qPrintable(describe(image.pixel(63, 31))));
    QVERIFY(near(image.pixel(1, 1), Qt::white, 1));
}

// A stopped playback must not leave its last picture behind, and the same
// picture played again afterwards shows again.
void TestVoOpenGLWidget::clearedFrameLeavesBlack()
{
    VoOpenGLWidget widget;
    QVERIFY(showWidget(widget, QSize(64, 32)));
    const QByteArray frame = flatFrame(16, 8, 255, 128, 128);
    deliverFrame(widget, frame, 16, 8);
    QVERIFY(near(widget.grabFramebuffer().pixel(32, 16), Qt::white, 1));
    widget.clearFrame();
    QVERIFY(near(widget.grabFramebuffer().pixel(32, 16), Qt::black, 1));
    // These bytes equal the frame shown before the clear. The check for unchanged pictures must
    // therefore not hold them back once the picture has been cleared.
    deliverFrame(widget, frame, 16, 8);
    QVERIFY(near(widget.grabFramebuffer().pixel(32, 16), Qt::white, 1));
}

void TestVoOpenGLWidget::resizeWithZeroHeight()
{
    GLWindow window;
    window.resize(64, 32);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // resizeGL and glGetIntegerv act on the current context. It is released before the
    // comparisons, since a failing one returns from the test at once.
    window.makeCurrent();
    // A height of 0 must give a viewport 1 high. The width of 123 differs from the window's 64, so
    // a viewport left from showing it cannot pass.
    window.resizeGL(123, 0);
    GLint viewport[4] = {};
    QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_VIEWPORT, viewport);
    window.doneCurrent();
    QCOMPARE(viewport[0], 0);
    QCOMPARE(viewport[1], 0);
    QCOMPARE(viewport[2], 123);
    QCOMPARE(viewport[3], 1);
}

// The decoder writes into the renderer's own buffers, made once per size.
void TestVoOpenGLWidget::buffersAllocatedOncePerSize()
{
    // The widget is never shown, which keeps the allocations of painting out of the count.
    VoOpenGLWidget widget;
    QByteArray hd = flatFrame(1280, 720, 255, 128, 128);
    QByteArray small = flatFrame(640, 360, 255, 128, 128);
    // The smaller frame has 640 x 360 x 3 / 2 = 345600 bytes. A block at least that big counts, so
    // the buffers of both sizes are seen.
    g_largeAllocationThreshold = size_t(small.size());

    g_largeAllocations = 0;
    deliverFrame(widget, hd, 1280, 720);
    QCOMPARE(g_largeAllocations.load(), 1);

    g_largeAllocations = 0;
    for (int i = 0; i < 10; ++i) {
        // Each frame differs from the one before, so none is dropped as unchanged and every
        // delivery really writes to the buffer.
        hd[i] = char(i);
        deliverFrame(widget, hd, 1280, 720);
    }
    QCOMPARE(g_largeAllocations.load(), 0);

    g_largeAllocations = 0;
    // The new size costs one allocation, and the changed second frame must reuse it.
    deliverFrame(widget, small, 640, 360);
    small[0] = char(1);
    deliverFrame(widget, small, 640, 360);
    QCOMPARE(g_largeAllocations.load(), 1);
    g_largeAllocationThreshold = ~size_t(0);
}

QTEST_MAIN(TestVoOpenGLWidget)
#include "tst_voopenglwidget.moc"
