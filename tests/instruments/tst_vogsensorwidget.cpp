/*
 * Tests the G-sensor chart at three levels: the geometry functions by their numbers, the painting
 * function on a hand-built state, and the whole widget by the pixels it renders. Widget tests
 * write a recording through track(), hand its model to a chart, set an index and then look for the
 * curve, marker and frame colours in chosen columns. Most expectations follow from 4 px per sample
 * and, at 120 px height, a zero line at y 60. init() gives each run a new folder and known logging
 * rules, on which the recordings and the logging test depend.
 */
#include "instruments/gsensorchart.h"
#include "instruments/vogsensorwidget.h"
#include "gsensortrack.h"

#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// These must stay further apart than twice the tolerance of near() in at least one channel, or a
// pixel could count as two things. The closest pair, marker and Y axis, differs by 47 in red
// against 24.
const QColor kMarker(47, 179, 255);
const QColor kFrame(212, 221, 227);
const QColor kAxisX(43, 182, 115);
const QColor kAxisY(0, 186, 239);
const QColor kAxisZ(248, 88, 101);

QImage transparentImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage built from a size has undefined contents, so without the fill the alpha checks
    // would read garbage.
    image.fill(Qt::transparent);
    return image;
}

// Only what the chart paints: no window background.
QImage renderChart(VoGsensorWidget &chart)
{
    QImage image = transparentImage(chart.size());
    chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares each channel on its own: with tolerance 12, a red of 43 accepts 31 to 55. Alpha only
// has to be above zero, so a faint edge pixel counts as much as a solid one. The pixel must be
// unpremultiplied.
bool near(QRgb pixel, const QColor &colour, int tolerance = 12)
{
    const QColor c = QColor::fromRgba(pixel);
    return qAlpha(pixel) > 0 && std::abs(c.red() - colour.red()) <= tolerance
        && std::abs(c.green() - colour.green()) <= tolerance && std::abs(c.blue() - colour.blue()) <= tolerance;
}

// Pixels of a premultiplied image, read back unpremultiplied.
QImage straight(const QImage &image)
{
    // QImage::pixel() hands out premultiplied values as stored. A half-covered marker pixel would
    // read about (24, 90, 128) instead of (47, 179, 255) and fail near().
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Rows of column x holding the given colour.
QList<int> rowsOf(const QImage &image, int x, const QColor &colour)
{
    const QImage s = straight(image);
    QList<int> rows;
    for (int y = 0; y < s.height(); ++y) {
        if (near(s.pixel(x, y), colour))
            rows << y;
    }
    return rows;
}

// Rows of column x with anything painted.
QList<int> paintedRows(const QImage &image, int x)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(x, y)) > 0)
            rows << y;
    }
    return rows;
}

// The bool from near() adds 0 or 1 per pixel, so partly covered pixels count in full.
int countOf(const QImage &image, const QColor &colour)
{
    const QImage s = straight(image);
    int count = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x)
            count += near(s.pixel(x, y), colour);
    }
    return count;
}

QList<int> rowRange(int first, int count)
{
    QList<int> rows;
    for (int y = first; y < first + count; ++y)
        rows << y;
    return rows;
}

// A count of 0 gives an empty list, which the test for too few samples uses.
QList<float> constant(int count, float value)
{
    return QList<float>::fromVector(QVector<float>(count, value));
}

} // namespace

class TestVoGsensorWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void geometry_data();
    void geometry();

    void markerAndScale_data();
    void markerAndScale();
    void frame();
    void scrolling();
    void scaleTop_data();
    void scaleTop();
    void scaleFollowsRecording_data();
    void scaleFollowsRecording();
    void hiddenAxes();
    void nullModelFrameOnly();
    void modelWithoutGsensorIgnored();
    void tooFewSamplesDrawNoCurve_data();
    void tooFewSamplesDrawNoCurve();
    void indexBeyondTheEnd();
    void visiblePaintMatchesFullPaint_data();
    void visiblePaintMatchesFullPaint();
    void diagnosticsOffByDefault();

private:
    // The counter gives each recording its own name. The caller owns the model while the chart is
    // given a bare pointer, so the tests declare the model before the chart and it is destroyed
    // after it.
    std::unique_ptr<VoFileInfoModel> track(const QList<float> &x, const QList<float> &y, const QList<float> &z)
    {
        return makeGsensorTrack(m_dir->path(), QStringLiteral("track%1").arg(m_tracks++), x, y, z);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_tracks = 0;
};

void TestVoGsensorWidget::init()
{
    // Qt Test calls init() before every test function and every data row. Assigning the new folder
    // deletes the previous one with its recordings.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The model logs every cache line it reads.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.track.warning=false"));
}

void TestVoGsensorWidget::geometry_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("shift");
    QTest::addColumn<float>("markerX");

    // Up to index 100 the marker sits at 4 * index + 0.5. From 101 on the chart scrolls by 4 *
    // index - 400, here 404 - 400 = 4, and the marker stays at 399.5, the centre of the last
    // column.
    QTest::newRow("start") << 0 << 0.0f << 0.5f;
    QTest::newRow("index 50 of 400 px") << 50 << 0.0f << 200.5f;
    QTest::newRow("marker reaches the right edge") << 100 << 0.0f << 400.5f;
    QTest::newRow("first scrolled index") << 101 << 4.0f << 399.5f;
    QTest::newRow("index 150 of 400 px") << 150 << 200.0f << 399.5f;
}

void TestVoGsensorWidget::geometry()
{
    QFETCH(int, index);
    QFETCH(float, shift);
    QFETCH(float, markerX);

    QCOMPARE(gsensorShift(index, 400), shift);
    QCOMPARE(gsensorMarkerX(index, shift), markerX);
    // The scale is half the height divided by the top value, 60 / 2 = 30 px per g, and y is 60 -
    // value * scale: -1 g lands at 60 + 30 = 90.
    const float scale = gsensorScale(60.0f, 2.0f);
    QCOMPARE(scale, 30.0f);
    QCOMPARE(gsensorY(2.0f, 60.0f, scale), 0.0f);
    QCOMPARE(gsensorY(-1.0f, 60.0f, scale), 90.0f);
    QCOMPARE(gsensorY(0.0f, 60.0f, scale), 60.0f);
    // A top value of zero, as with no readings, must give 0 and not the infinity of a float
    // division.
    QCOMPARE(gsensorScale(60.0f, 0.0f), 0.0f);
}

void TestVoGsensorWidget::markerAndScale_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QList<int>>("rows");

    // Integer lines of width 1 centred on row boundaries cover the rows on
    // both sides; at the top edge only the row inside the widget.
    QTest::newRow("+2 g at the top") << 2.0f << QList<int>{0};
    QTest::newRow("-1 g three quarters down") << -1.0f << QList<int>{89, 90};
    QTest::newRow("+1 g a quarter down") << 1.0f << QList<int>{29, 30};
}

// 400 x 120 with a largest magnitude of 2 g: zero line at 60, 30 px per g.
void TestVoGsensorWidget::markerAndScale()
{
    QFETCH(float, value);
    QFETCH(QList<int>, rows);

    QList<float> x = constant(120, value);
    // One sample of -2 g fixes the largest magnitude at 2 while the rest of the curve stays flat.
    // Its segment ends at x 4, far from column 100, which is sample 25.
    x[0] = -2.0f;
    const auto model = track(x, constant(120, 0.0f), constant(120, 0.0f));
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    chart.setModel(model.get());
    chart.setShowY(false);
    chart.setShowZ(false);
    chart.setCurrentIndex(50);
    const QImage image = renderChart(chart);

    QCOMPARE(rowsOf(image, 100, kAxisX), rows);
    // The marker at 200.5 fills column 200 from top to bottom, over the frame lines, and loses
    // only the rows where the curve is painted over it: 118 remain for a curve two rows thick.
    QCOMPARE(rowsOf(image, 200, kMarker).size(), 120 - rows.size());
    // Empty neighbours show that the marker covers exactly one column and is not spread over two
    // by antialiasing.
    QVERIFY(rowsOf(image, 199, kMarker).isEmpty());
    QVERIFY(rowsOf(image, 201, kMarker).isEmpty());
}

void TestVoGsensorWidget::frame()
{
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    const QImage image = straight(renderChart(chart));

    // Zero line across the middle, bottom and left edges; no top or right edge.
    QCOMPARE(rowsOf(image, 200, kFrame), (QList<int>{59, 60, 119}));
    QVERIFY(near(image.pixel(0, 30), kFrame));
    QCOMPARE(qAlpha(image.pixel(0, 30)), 255);
    QCOMPARE(qAlpha(image.pixel(399, 30)), 0);
    QCOMPARE(qAlpha(image.pixel(200, 0)), 0);
    QCOMPARE(countOf(image, kMarker), 0);
}

// Index 150 in 400 px scrolls by 200: sample i lies at x = 4i - 200.
void TestVoGsensorWidget::scrolling()
{
    QList<float> x = constant(200, 0.0f);
    // Sample 60 is the landmark: its peak is at x 240 before scrolling and at 240 - 200 = 40
    // after.
    x[60] = 2.0f;
    x[150] = -2.0f;
    const auto model = track(x, constant(200, 0.0f), constant(200, 0.0f));
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    chart.setModel(model.get());
    chart.setShowY(false);
    chart.setShowZ(false);

    chart.setCurrentIndex(50);
    QImage image = renderChart(chart);
    // A few rows are left out of the count for the flat curve that crosses the marker near row 60.
    QVERIFY(rowsOf(image, 200, kMarker).size() >= 116);
    QVERIFY(!rowsOf(image, 240, kAxisX).isEmpty());
    QCOMPARE(rowsOf(image, 240, kAxisX).first(), 0);

    chart.setCurrentIndex(150);
    image = renderChart(chart);
    // Above the curves the marker fills the last column.
    QCOMPARE(rowsOf(image, 399, kMarker).mid(0, 56), rowRange(0, 56));
    QVERIFY(rowsOf(image, 398, kMarker).isEmpty());
    QVERIFY(!rowsOf(image, 40, kAxisX).isEmpty());
    QCOMPARE(rowsOf(image, 40, kAxisX).first(), 0);
    // Column 240 now shows sample 110, which reads zero. Any other row here would be a remnant of
    // the peak painted there before scrolling.
    QCOMPARE(paintedRows(image, 240), (QList<int>{59, 60, 119}));
    // The current sample sits at the right edge: its -2 g reading pulls the
    // last visible segment down, through y 90 to 105 across column 398.
    const QList<int> descent = rowsOf(image, 398, kAxisX);
    QVERIFY(!descent.isEmpty());
    QVERIFY(descent.first() >= 75 && descent.first() <= 95 && descent.last() <= 115);
    // Samples 0 to 49 are left of the widget: the -2 g at sample 0 is gone.
    QCOMPARE(paintedRows(image, 2), (QList<int>{59, 60, 119}));
}

void TestVoGsensorWidget::scaleTop_data()
{
    QTest::addColumn<float>("maxAbs");
    QTest::addColumn<float>("top");
    QTest::addColumn<QString>("caption");

    // In these rows the top is the smallest power of two that is not below the reading, and never
    // less than 0.5 unless nothing was read. An exact 2 stays at 2, while 2.01 goes to 4.
    QTest::newRow("nothing seen") << 0.0f << 0.0f << QStringLiteral("0");
    QTest::newRow("small readings") << 0.2f << 0.5f << QStringLiteral("0.5G");
    QTest::newRow("gravity a little under 1 g") << 0.98f << 1.0f << QStringLiteral("1G");
    QTest::newRow("exactly 2 g") << 2.0f << 2.0f << QStringLiteral("2G");
    QTest::newRow("just over 2 g") << 2.01f << 4.0f << QStringLiteral("4G");
    QTest::newRow("a 31 g spike") << 31.0f << 32.0f << QStringLiteral("32G");
}

void TestVoGsensorWidget::scaleTop()
{
    QFETCH(float, maxAbs);
    QFETCH(float, top);
    QFETCH(QString, caption);
    QCOMPARE(gsensorScaleTop(maxAbs), top);
    QCOMPARE(gsensorCaption(top), caption);
    // Zero is left out because its caption carries no sign, so "-0" would be the wrong
    // expectation.
    if (top > 0.0f)
        QCOMPARE(gsensorCaption(-top), QLatin1Char('-') + caption);
}

// Each recording gets its own scale: after a loud one, a calm one fills the
// chart again. Its Y axis reads 0.75 g throughout, on a 1 g scale 15 px below
// the top.
void TestVoGsensorWidget::scaleFollowsRecording_data()
{
    QTest::addColumn<float>("spike");
    QTest::addColumn<bool>("clearedBetween");

    QTest::newRow("after a 31 g spike") << 31.0f << false;
    QTest::newRow("after a 4 g file, stopped between") << 4.0f << true;
    QTest::newRow("after a calm file") << 0.5f << false;
}

void TestVoGsensorWidget::scaleFollowsRecording()
{
    QFETCH(float, spike);
    QFETCH(bool, clearedBetween);

    QList<float> loud = constant(50, 0.0f);
    // The spike is negative, so a scale taken from the largest value instead of the largest
    // magnitude would miss it.
    loud[10] = -spike;
    const auto first = track(loud, constant(50, 0.0f), constant(50, 0.0f));
    const auto second = track(constant(50, 0.0f), constant(50, 0.75f), constant(50, 0.0f));
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    QSignalSpy scales(&chart, &VoGsensorWidget::scaleChanged);
    chart.setModel(first.get());
    QCOMPARE(chart.scaleTop(), gsensorScaleTop(spike));
    if (clearedBetween) {
        chart.setModel(nullptr);
        // Clearing the model keeps the old scale until the next recording arrives.
        QCOMPARE(chart.scaleTop(), gsensorScaleTop(spike));
    }
    chart.setModel(second.get());
    QCOMPARE(chart.scaleTop(), 1.0f);
    // The signal is expected only when the scale really changes. A 4 g file followed by the calm
    // one gives 4 and then 1, so two signals, and the clearing between them adds none.
    QCOMPARE(scales.count(), gsensorScaleTop(spike) == 1.0f ? 1 : 2);
    QCOMPARE(scales.last().first().toFloat(), 1.0f);
    chart.setShowX(false);
    chart.setShowZ(false);

    QCOMPARE(rowsOf(renderChart(chart), 100, kAxisY), (QList<int>{14, 15}));
}

void TestVoGsensorWidget::hiddenAxes()
{
    // On a 1 g scale the three levels lie at y 0, 90 and 45, so no curve hides another. Each one
    // crosses all 400 columns, because 150 samples reach to x 596, which leaves a wide margin
    // above the 300 pixels asked for.
    const auto model = track(constant(150, 1.0f), constant(150, -0.5f), constant(150, 0.25f));
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    chart.setModel(model.get());
    chart.setCurrentIndex(20);

    QImage image = renderChart(chart);
    QVERIFY(countOf(image, kAxisX) > 300);
    QVERIFY(countOf(image, kAxisY) > 300);
    QVERIFY(countOf(image, kAxisZ) > 300);

    chart.setShowY(false);
    image = renderChart(chart);
    QVERIFY(countOf(image, kAxisX) > 300);
    QCOMPARE(countOf(image, kAxisY), 0);
    QVERIFY(countOf(image, kAxisZ) > 300);

    chart.setShowX(false);
    chart.setShowZ(false);
    image = renderChart(chart);
    QCOMPARE(countOf(image, kAxisX), 0);
    QCOMPARE(countOf(image, kAxisY), 0);
    QCOMPARE(countOf(image, kAxisZ), 0);
    // With no curve left to cross it, the marker of index 20 at x 80 has all 120 rows.
    QCOMPARE(rowsOf(image, 80, kMarker).size(), 120);
    QCOMPARE(rowsOf(image, 200, kFrame), (QList<int>{59, 60, 119}));
}

void TestVoGsensorWidget::nullModelFrameOnly()
{
    VoGsensorWidget fresh(nullptr);
    fresh.resize(400, 120);
    const QImage frameOnly = renderChart(fresh);

    const auto model = track(constant(50, 1.0f), constant(50, 1.0f), constant(50, 1.0f));
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    chart.setModel(model.get());
    chart.setCurrentIndex(10);
    // Makes sure the model had changed the picture at all, otherwise the comparison after clearing
    // would prove nothing.
    QVERIFY(renderChart(chart) != frameOnly);
    chart.setModel(nullptr);
    QCOMPARE(renderChart(chart), frameOnly);
}

// A recording without G-sensor data leaves the chart on the previous one.
void TestVoGsensorWidget::modelWithoutGsensorIgnored()
{
    const auto model = track(constant(50, 1.0f), constant(50, 0.0f), constant(50, 0.0f));
    const auto silent = track(constant(50, 0.0f), constant(50, 0.0f), constant(50, 0.0f));
    QVERIFY(!silent->m_hasGsensor);
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    chart.setModel(model.get());
    const QImage before = renderChart(chart);
    chart.setModel(silent.get());
    QCOMPARE(renderChart(chart), before);

    // The same model given to a chart that never had one must leave the bare frame, without a
    // marker.
    VoGsensorWidget empty(nullptr);
    empty.resize(400, 120);
    const QImage frameOnly = renderChart(empty);
    empty.setModel(silent.get());
    QCOMPARE(renderChart(empty), frameOnly);
}

void TestVoGsensorWidget::tooFewSamplesDrawNoCurve_data()
{
    QTest::addColumn<int>("samples");

    QTest::newRow("single sample") << 1;
    QTest::newRow("no samples") << 0;
}

// A model keeps no G series below two samples, so it never reaches the
// widget (see modelWithoutGsensorIgnored); the painting itself copes too.
void TestVoGsensorWidget::tooFewSamplesDrawNoCurve()
{
    QFETCH(int, samples);

    // The state is filled by hand because the widget would not take such a model. This reaches the
    // painting function with one sample or none, where there is no pair of points to join.
    GsensorChartState state;
    state.size = QSize(400, 120);
    state.hasModel = true;
    state.x = state.y = state.z = constant(samples, 1.0f).toVector();
    state.maxAbs = 1.0f;
    state.currentIndex = 10;
    QImage image = transparentImage(state.size);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintGsensorChart(painter, state, gsensorAllSegments(state));
    }
    QCOMPARE(countOf(image, kAxisX) + countOf(image, kAxisY) + countOf(image, kAxisZ), 0);
    QCOMPARE(rowsOf(image, 40, kMarker).size(), 120);
}

// An index past the last sample puts the marker right of the curves.
void TestVoGsensorWidget::indexBeyondTheEnd()
{
    const auto model = track(constant(2, 1.0f), constant(2, 0.5f), constant(2, 0.25f));
    VoGsensorWidget chart(nullptr);
    chart.resize(400, 120);
    chart.setModel(model.get());
    chart.setCurrentIndex(80);
    const QImage image = renderChart(chart);

    // The one segment runs from x 0 to 4.
    QVERIFY(countOf(image, kAxisZ) > 0);
    // The copy starts at column 10, clear of the segment's end at x 4 and its antialiased edge.
    const QImage beyond = image.copy(10, 0, 390, 120);
    QCOMPARE(countOf(beyond, kAxisX) + countOf(beyond, kAxisY) + countOf(beyond, kAxisZ), 0);
    QCOMPARE(rowsOf(image, 320, kMarker).size(), 120);
}

void TestVoGsensorWidget::visiblePaintMatchesFullPaint_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("showY");

    QTest::newRow("unscrolled") << QSize(400, 120) << 50 << true;
    QTest::newRow("just scrolled") << QSize(400, 120) << 101 << true;
    QTest::newRow("scrolled") << QSize(400, 120) << 640 << true;
    QTest::newRow("scrolled to the last sample") << QSize(400, 120) << 999 << true;
    QTest::newRow("index beyond the end") << QSize(400, 120) << 1100 << true;
    QTest::newRow("odd size, Y hidden") << QSize(333, 97) << 517 << false;
}

// The widget paints only the segments near the visible window; the pixels
// must be those of painting the whole track.
void TestVoGsensorWidget::visiblePaintMatchesFullPaint()
{
    QFETCH(QSize, size);
    QFETCH(int, index);
    QFETCH(bool, showY);

    QList<float> x, y, z;
    for (int i = 0; i < 1000; ++i) {
        // Values are whole multiples of 1/256 g. X peaks near 3 g, Y and Z at about 2 g, so the
        // scale top becomes 4 and the curves swing steeply from sample to sample, which makes a
        // wrongly dropped segment visible.
        x << std::round(256 * 3.0 * std::sin(i * 0.37)) / 256;
        y << std::round(256 * 2.0 * std::cos(i * 1.91)) / 256;
        z << std::round(256 * ((i * 7919) % 13 - 6) / 3.0) / 256;
    }
    float maxAbs = 0.0f;
    for (const QList<float> *axis : {&x, &y, &z}) {
        for (float v : *axis)
            maxAbs = std::max(maxAbs, std::fabs(v));
    }
    const auto model = track(x, y, z);
    VoGsensorWidget chart(nullptr);
    chart.resize(size);
    chart.setModel(model.get());
    chart.setShowY(showY);
    chart.setCurrentIndex(index);

    GsensorChartState state;
    state.size = size;
    state.hasModel = true;
    // The series come from the model and not from the lists above, so both pictures start from
    // identical numbers and only the painting is compared.
    state.x = model->gsensorXList();
    state.y = model->gsensorYList();
    state.z = model->gsensorZList();
    state.currentIndex = index;
    state.showY = showY;
    state.maxAbs = gsensorScaleTop(maxAbs);
    const GsensorSegmentRange visible = gsensorVisibleSegments(state);
    // A 400 px window shows 100 segments at 4 px each, and the limit leaves a few spare at the
    // sides. If the range were the whole track, the comparison below would be of two equal jobs.
    QVERIFY(visible.last - visible.first < 110);

    QImage full = transparentImage(size);
    {
        QPainter painter(&full);
        // The comparison is exact to the pixel, so the hints here have to give the same edges as
        // the widget's own painting.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintGsensorChart(painter, state, gsensorAllSegments(state));
    }
    QCOMPARE(renderChart(chart), full);
}

void TestVoGsensorWidget::diagnosticsOffByDefault()
{
    // A message handler is a plain function pointer, so the lambda cannot capture. A static list
    // can be reached without a capture, but it outlives the call and has to be cleared.
    static QStringList messages;
    messages.clear();
    const auto model = track(constant(5, 1.0f), constant(5, 0.5f), constant(5, 0.25f));
    // Installed after the recording is made, so that nothing logged while making it is counted.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });

    VoGsensorWidget chart(nullptr);
    chart.setModel(model.get());
    QVERIFY(messages.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.instruments.debug=true"));
    // Setting the same model again is enough to log once more: the chart does not skip a model it
    // already shows.
    chart.setModel(model.get());
    // Handler and rules are put back before the checks below, since a failing check returns from
    // the function at once.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    // One line for each axis, in the order X, Y, Z. The Z samples are all 0.25, hence the maximum
    // at the end of the last line.
    QCOMPARE(messages.size(), 3);
    QVERIFY(messages.at(0).startsWith(QStringLiteral("gps X")));
    QVERIFY(messages.at(1).startsWith(QStringLiteral("gps Y")));
    QVERIFY(messages.at(2).startsWith(QStringLiteral("gps Z")));
    QVERIFY(messages.at(2).endsWith(QStringLiteral("and max 0.25")));
}

QTEST_MAIN(TestVoGsensorWidget)
#include "tst_vogsensorwidget.moc"
