#include "playback/kdplaywidget.h"
#include "playback/voopenglwidget.h"

#include "deliverframe.h"

#include <QScreen>
#include <QtTest>

namespace {

// 16:9, the left half white (Y 255) and the right half grey (Y 128): bars
// are black, so a bar, the picture and its halves tell apart.
constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 36;

QByteArray halvesFrame()
{
    QByteArray frame(kFrameWidth * kFrameHeight * 3 / 2, char(128));
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            frame[y * kFrameWidth + x] = char(x < kFrameWidth / 2 ? 255 : 128);
    return frame;
}

enum class Shade { Bar, White, Grey, Other };

Shade shadeOf(QRgb pixel)
{
    const int v = qGray(pixel);
    if (v < 8)
        return Shade::Bar;
    if (v > 245)
        return Shade::White;
    if (v > 115 && v < 140)
        return Shade::Grey;
    return Shade::Other;
}

} // namespace

// Runs under QT_SCALE_FACTOR (1.25, 1.5 and 2 as CTest registers it): the
// picture must fill the video area in device pixels, as the X server shows
// it, whatever the zoom.
class TestScaledPicture : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void pictureFillsTheArea_data();
    void pictureFillsTheArea();

private:
    QString mismatch(const QImage &shot, bool keepAspect, int pictureWidth, const QRect &overlay = QRect()) const;
    qreal m_ratio = 1;
};

void TestScaledPicture::initTestCase()
{
    m_ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY2(m_ratio > 1, "run with QT_SCALE_FACTOR above 1");
    QCOMPARE(qApp->devicePixelRatio(), m_ratio);
}

void TestScaledPicture::pictureFillsTheArea_data()
{
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<int>("zoomLevel");
    QTest::newRow("filling the area") << false << 0;
    QTest::newRow("filling, zoom level 5") << false << 5;
    QTest::newRow("filling, zoom level 14") << false << 14;
    QTest::newRow("keeping 16:9 in 5:3, bars above and below") << true << 0;
}

// Empty when every row of the shot shows what it should: the white half,
// then the grey half split at the middle, and with the proportions kept the
// bars of 7.5 logical pixels above and below. The halves blend over one
// texel of the picture, pictureWidth logical pixels wide in all. What lies
// under the overlay (in device pixels) is not looked at.
QString TestScaledPicture::mismatch(const QImage &shot, bool keepAspect, int pictureWidth, const QRect &overlay) const
{
    const int bar = keepAspect ? qRound(7.5 * m_ratio) : 0;
    const int middle = shot.width() / 2;
    const int blend = qCeil(pictureWidth * m_ratio / kFrameWidth) + 2;
    const int seam = 3;
    for (int y = 0; y < shot.height(); ++y) {
        const bool inBar = y < bar - seam || y >= shot.height() - bar + seam;
        const bool nearEdge = !inBar && (y < bar + seam || y >= shot.height() - bar - seam);
        if (nearEdge)
            continue;
        for (int x = 0; x < shot.width(); ++x) {
            if ((!inBar && qAbs(x - middle) <= blend) || overlay.contains(x, y))
                continue;
            const Shade expected = inBar ? Shade::Bar : x < middle ? Shade::White : Shade::Grey;
            if (shadeOf(shot.pixel(x, y)) != expected)
                return QStringLiteral("pixel (%1, %2) of %3 x %4 is %5")
                    .arg(x).arg(y).arg(shot.width()).arg(shot.height()).arg(QColor(shot.pixel(x, y)).name());
        }
    }
    return QString();
}

void TestScaledPicture::pictureFillsTheArea()
{
    QFETCH(bool, keepAspect);
    QFETCH(int, zoomLevel);

    KdPlayWidget widget;
    widget.resize(400, 240);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.setKeepVideoAspect(keepAspect);
    widget.startVideo();
    deliverFrame(widget, halvesFrame(), kFrameWidth, kFrameHeight);
    for (int i = 0; i < zoomLevel; ++i)
        widget.on_pushBtn_zoomAdd_clicked();

    const int pictureWidth = widget.findChild<QWidget *>(QStringLiteral("widget_show_rgb"))->width();
    auto shot = [&] { return widget.screen()->grabWindow(widget.winId(), 0, 0, 400, 240).toImage(); };
    QCOMPARE(shot().size(), QSize(400, 240) * m_ratio);
    // The zoom indicator shows over the picture's bottom right corner, in
    // its place in device pixels too.
    const QWidget *indicator = widget.findChild<QWidget *>(QStringLiteral("widget_zoom"));
    QRect overlay;
    if (zoomLevel > 0) {
        const QRect logical = indicator->geometry();
        overlay = QRect(logical.topLeft() * m_ratio, logical.size() * m_ratio).adjusted(-2, -2, 2, 2);
        const QPoint inside = QPoint(logical.x() + 2, logical.center().y()) * m_ratio;
        QTRY_VERIFY_WITH_TIMEOUT(shadeOf(shot().pixel(inside)) == Shade::Other, 3000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(mismatch(shot(), keepAspect, pictureWidth, overlay), QString(), 3000);
    // The renderer's own read-back agrees with the screen.
    const QImage drawn = widget.findChild<VoOpenGLWidget *>()->grabFramebuffer();
    QCOMPARE(drawn.size(), QSize(400, 240) * m_ratio);
    QCOMPARE(mismatch(drawn, keepAspect, pictureWidth), QString());
}

QTEST_MAIN(TestScaledPicture)
#include "tst_scaledpicture.moc"
