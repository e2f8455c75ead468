#include "../instruments/gsensortrack.h"
#include "../instruments/needledirection.h"
#include "app/platformsetup.h"
#include "instruments/vogpsspeedlabel.h"
#include "instruments/vogsensorwidget.h"
#include "mainwindow/pelmoramainwindow.h"

#include <QLabel>
#include <QSettings>
#include <QtTest>

#include <map>

namespace {

// Radius about the pivot at which most of the dial's faint ring lies.
int ringRadius(const QImage &dial, QPointF pivot)
{
    std::map<int, int> perRadius;
    for (int y = 0; y < dial.height(); ++y) {
        for (int x = 0; x < dial.width(); ++x) {
            const QRgb p = dial.pixel(x, y);
            if (qAlpha(p) >= 128 && colourDistance(p, QColor(0xdb, 0xdb, 0xdb)) < 12)
                ++perRadius[qRound(QLineF(pivot, QPointF(x + 0.5, y + 0.5)).length())];
        }
    }
    const auto most = std::max_element(perRadius.begin(), perRadius.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == perRadius.end() ? 0 : most->first;
}

// Dark (glyph) pixels of the dial farther than radius from the pivot.
int glyphPixelsBeyond(const QImage &dial, QPointF pivot, double radius)
{
    int count = 0;
    for (int y = 0; y < dial.height(); ++y) {
        for (int x = 0; x < dial.width(); ++x) {
            const QRgb p = dial.pixel(x, y);
            if (qAlpha(p) >= 128 && qGray(p) < 190 && QLineF(pivot, QPointF(x + 0.5, y + 0.5)).length() > radius)
                ++count;
        }
    }
    return count;
}

} // namespace

// The window as it shows: the instruments, where the 118-pixel row shows
// only the top part of the 140-pixel dial, and the captions' fonts.
class TestWindowLook : public QObject
{
    Q_OBJECT

public:
    static void initMain() { prepareApplicationPlatform(); }

private slots:
    void initTestCase();
    void dialFitsRow_data();
    void dialFitsRow();
    void chartCaptionsTellTheScale();
    void captionsBoldWithFallbackFamilies();

private:
    std::unique_ptr<PelmoraMainWindow> m_window;
};

void TestWindowLook::initTestCase()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TARX"), QStringLiteral("Pelmora Viewer"));
    store.clear();
    store.sync();
    m_window = std::make_unique<PelmoraMainWindow>(nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowLook::dialFitsRow_data()
{
    QTest::addColumn<float>("speed");
    QTest::addColumn<double>("screenDegrees");

    QTest::newRow("at rest") << 0.0f << 150.0;
    QTest::newRow("full scale") << 240.0f << 30.0;
    QTest::newRow("past the end stops there") << 370.0f << 30.0;
}

void TestWindowLook::dialFitsRow()
{
    QFETCH(float, speed);
    QFETCH(double, screenDegrees);

    auto *needle = m_window->findChild<VoGPSSpeedLabel *>(QStringLiteral("label_draw_speed"));
    auto *dial = m_window->findChild<QLabel *>(QStringLiteral("label_speed_bg"));
    needle->setAngle(speed);
    const QRect shown = needle->visibleRegion().boundingRect();
    QVERIFY2(shown.height() < needle->height(), "the row no longer cuts the dial: this test needs a new look");
    const QPointF pivot(needle->width() / 2, needle->height() / 2);

    // Everything the dial and the needle paint lies inside what the row shows.
    // The dial is the ring label's style sheet image, shown at its own size.
    QCOMPARE(dial->geometry(), needle->geometry());
    const QImage dialPicture(QStringLiteral(":/images_pelmora/images_pelmora/icon_meter_ring.png"));
    QCOMPARE(dialPicture.size(), dial->size());
    const QImage needlePicture = renderNeedle(*needle);
    const QRect inner = shown.adjusted(1, 1, -1, -1);
    QVERIFY2(inner.contains(paintedRect(dialPicture)),
             qPrintable(QStringLiteral("dial %1 outside %2").arg(QVariant(paintedRect(dialPicture)).toString(), QVariant(inner).toString())));
    const QRect needleBox = paintedRect(needlePicture);
    QVERIFY2(inner.contains(needleBox), qPrintable(QVariant(needleBox).toString()));
    QVERIFY(angleBetween(needleDirection(needlePicture, pivot), screenDegrees) < 3.0);
    // The numerals lie outside the ring, and the needle inside it, so it
    // never covers one.
    const int ring = ringRadius(dialPicture, pivot);
    QVERIFY2(glyphPixelsBeyond(dialPicture, pivot, ring + 1) > 200, "no numerals outside the ring");
    QVERIFY2(paintedReach(needlePicture, pivot) < ring - 1, qPrintable(QString::number(paintedReach(needlePicture, pivot))));

    // And the window shows it: the needle's blue at its tip.
    const QImage grab = m_window->grab(QRect(needle->mapTo(m_window.get(), QPoint()), needle->size())).toImage();
    const QPointF tip = pivot + QLineF::fromPolar(paintedReach(needlePicture, pivot) - 3, -screenDegrees).p2();
    QVERIFY2(colourDistance(grab.pixel(tip.toPoint()), QColor(0x4a, 0x7f, 0xeb)) < 60,
             qPrintable(QColor(grab.pixel(tip.toPoint())).name()));
}

// A file with a 31 g spike, then an ordinary drive: the captions beside the
// chart follow, and the second file is drawn on its own scale.
void TestWindowLook::chartCaptionsTellTheScale()
{
    QTemporaryDir dir;
    QList<float> spike;
    for (int i = 0; i < 40; ++i)
        spike << (i == 7 ? 31.0f : 0.0f);
    const QList<float> calm = QVector<float>(40, 0.5f).toList();
    const QList<float> gravity = QVector<float>(40, 0.98f).toList();
    const QList<float> none = QVector<float>(40, 0.0f).toList();
    const auto loud = makeGsensorTrack(dir.path(), QStringLiteral("loud"), spike, none, gravity);
    const auto ordinary = makeGsensorTrack(dir.path(), QStringLiteral("ordinary"), calm, none, gravity);
    QVERIFY(loud && ordinary);

    auto *chart = m_window->findChild<VoGsensorWidget *>(QStringLiteral("widget_draw_gsensor"));
    auto caption = [this](const char *name) { return m_window->findChild<QLabel *>(QLatin1String(name))->text(); };
    chart->setModel(loud.get());
    QCOMPARE(caption("label_2"), QStringLiteral("32G"));
    QCOMPARE(caption("label_4"), QStringLiteral("0"));
    QCOMPARE(caption("label_5"), QStringLiteral("-32G"));

    chart->setModel(nullptr);
    chart->setModel(ordinary.get());
    QCOMPARE(caption("label_2"), QStringLiteral("1G"));
    QCOMPARE(caption("label_5"), QStringLiteral("-1G"));
    // Z at 0.98 g lies near the top, not flat on the zero line.
    chart->setShowX(false);
    const QImage grab = chart->grab().toImage();
    const int column = 20;
    int top = -1;
    for (int y = 0; y < grab.height() && top < 0; ++y) {
        const QRgb p = grab.pixel(column, y);
        if (qRed(p) > qGreen(p) + 40)
            top = y;
    }
    QVERIFY2(top >= 0 && top < grab.height() / 8, qPrintable(QString::number(top)));
    chart->setModel(nullptr);
}

// The form's "font: bold 12px ..." literals: bold, not CSS weight 75 read as
// hairline, in a family that this machine has for both scripts.
void TestWindowLook::captionsBoldWithFallbackFamilies()
{
    int styled = 0;
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        // Qt 5 reads a CSS weight of 75 as 75 / 8, a hairline.
        QVERIFY2(!widget->styleSheet().contains(QLatin1String("font: 75")), qPrintable(widget->objectName()));
        if (!widget->styleSheet().contains(QLatin1String("font: bold")))
            continue;
        ++styled;
        widget->ensurePolished();
        const QFont font = widget->font();
        QVERIFY2(font.weight() == QFont::Bold, qPrintable(widget->objectName()));
        QVERIFY2(font.families().contains(QStringLiteral("Noto Sans CJK SC")), qPrintable(widget->objectName()));
        QVERIFY2(font.families().contains(QStringLiteral("DejaVu Sans")), qPrintable(widget->objectName()));
        const QFontInfo shown(font);
        QVERIFY2(shown.weight() >= QFont::DemiBold, qPrintable(widget->objectName() + ": " + shown.family()));
    }
    QVERIFY(styled > 20);
}

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
