// Paint time of the G-sensor chart at a scrolled position, for recordings of
// 180, 3,600 and 36,000 samples (3 minutes, 6 minutes at 10 Hz and one
// hour). The widget paints only its visible segments, so the time should not
// grow with the length; painting every segment is timed beside it.
// The figures go to standard error: the GPS extraction that builds the
// models traces on standard output (run with >/dev/null).

#include "gsensortrack.h"
#include "instruments/gsensorchart.h"
#include "instruments/vogsensorwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 15;
constexpr int kPaintsPerRound = 40;
const QSize kChartSize(600, 120);

// Median over rounds of the mean time of one paint, in microseconds.
double medianPaintMicros(const std::function<void()> &paint)
{
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kPaintsPerRound; ++i)
            paint();
        rounds.push_back(timer.nsecsElapsed() / 1000.0 / kPaintsPerRound);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The model logs every track cache line it reads.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.track.warning=false"));
    QTemporaryDir dir;

    std::fprintf(stderr, "%8s %12s %14s %18s\n", "samples", "index", "paint (us)", "all segments (us)");
    double first = 0;
    double last = 0;
    for (const int samples : {180, 3600, 36000}) {
        QList<float> x, y, z;
        for (int i = 0; i < samples; ++i) {
            x << std::round(256 * 1.5 * std::sin(i * 0.37)) / 256;
            y << std::round(256 * 0.8 * std::cos(i * 0.11)) / 256;
            z << std::round(256 * (1.0 + 0.3 * std::sin(i * 1.7))) / 256;
        }
        const auto model = makeGsensorTrack(dir.path(), QStringLiteral("bench%1").arg(samples), x, y, z);
        if (!model || model->gsensorXList().size() != samples) {
            std::fprintf(stderr, "could not make a recording of %d samples\n", samples);
            return 1;
        }

        // Scrolled: the marker is pinned to the right edge, mid-recording
        // (near the end for the shortest, which scrolls only past 150).
        const int index = std::max(170, samples / 2);
        VoGsensorWidget chart(nullptr);
        chart.resize(kChartSize);
        chart.setModel(model.get());
        chart.setCurrentIndex(index);
        QImage image(kChartSize, QImage::Format_ARGB32_Premultiplied);
        const double visible = medianPaintMicros([&] {
            image.fill(Qt::transparent);
            chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        });

        GsensorChartState state;
        state.size = kChartSize;
        state.hasModel = true;
        state.x = model->gsensorXList();
        state.y = model->gsensorYList();
        state.z = model->gsensorZList();
        state.currentIndex = index;
        state.maxAbs = 1.5f;
        const double all = medianPaintMicros([&] {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            paintGsensorChart(painter, state, gsensorAllSegments(state));
        });

        std::fprintf(stderr, "%8d %12d %14.1f %18.1f\n", samples, index, visible, all);
        if (samples == 180)
            first = visible;
        last = visible;
    }
    std::fprintf(stderr, "36,000 / 180 samples: %.2fx (goal: within 1.5x)\n", last / first);
    return 0;
}
