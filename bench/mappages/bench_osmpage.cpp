// The OpenStreetMap page under the window's calls: initGPSLine of a route
// until it is on screen, and startGPS per call.
//
//   bench_osmpage            (needs an X server; no network is used)
//
// Routes are a 10 Hz drive round a loop near Kyoto: 3,600 points (6 min)
// and 36,000 (1 h). "drawn" is the time from the call to the second
// animation frame after it, measured in the page; "wall" adds sending the
// point list from the window, as the viewer does.

#include "app/platformsetup.h"
#include "mappages/kdmapschemehandler.h"
#include "mappages/mapscheme.h"
#include "pagetesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QString route(int count)
{
    QString text = QStringLiteral("[");
    text.reserve(count * 34);
    for (int i = 0; i < count; ++i) {
        const double angle = i / 10.0 / 180.0;
        text += QStringLiteral("{lng:%1,lat:%2},")
                    .arg(135.75 + 0.0067 * std::cos(angle), 0, 'f', 6)
                    .arg(35.0 + 0.005 * std::sin(angle), 0, 'f', 6);
    }
    return text + QLatin1Char(']');
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs initGPSLine and answers once two frames have been painted after it.
const char *const kDraw = R"((function () {
  window.drawnAfter = -1;
  var t0 = performance.now();
  initGPSLine(%1);
  requestAnimationFrame(function () {
    requestAnimationFrame(function () { drawnAfter = performance.now() - t0; });
  });
})())";

} // namespace

int main(int argc, char **argv)
{
    prepareApplicationPlatform();
    QApplication app(argc, argv);
    KdMapSchemeHandler scheme(QStringLiteral(PELMORA_MAP_PAGE_DIR), nullptr);
    QWebEngineView view;
    auto *page = new RecordingPage(&view);
    prepareMapPage(page, &scheme);
    view.setPage(page);
    view.resize(490, 395); // the map pane of the window at its first size
    view.show();

    OsmPageOptions options;
    options.tileUrl = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");
    scheme.setOsmPageOptions(options);
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->load(mapPageUrl(QStringLiteral("tolvaneosm")));
    if (!loaded.wait(20000)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }

    std::printf("initGPSLine until drawn (median of 7; shared, busy machine)\n");
    double drawn3600 = 0;
    for (int count : {3600, 36000}) {
        const QString points = route(count);
        QVector<double> drawn;
        QVector<double> wall;
        for (int run = 0; run < 7; ++run) {
            evaluate(page, QStringLiteral("clearGPSLine()"));
            QElapsedTimer timer;
            timer.start();
            page->runJavaScript(QString::fromLatin1(kDraw).arg(points));
            while (evaluate(page, QStringLiteral("drawnAfter")).toDouble() < 0)
                QTest::qWait(1);
            wall << timer.nsecsElapsed() / 1e6;
            drawn << evaluate(page, QStringLiteral("drawnAfter")).toDouble();
        }
        if (count == 3600)
            drawn3600 = median(drawn);
        std::printf("  %6d points: drawn %7.1f ms, wall %7.1f ms (%.1f MB of point list)\n", count, median(drawn),
                    median(wall), points.size() / 1e6);
        if (count == 36000)
            std::printf("  ratio 36,000 / 3,600 (drawn): %.2f (goal: under 3)\n", median(drawn) / drawn3600);
    }

    // The route of the last run stays; the marker walks along it.
    const int calls = 20000;
    const double inPage = evaluate(page, QStringLiteral("(function () { var t0 = performance.now();"
                                                        " for (var i = 0; i < %1; ++i) startGPS(i % 36000);"
                                                        " return performance.now() - t0; })()")
                                             .arg(calls))
                              .toDouble();
    QElapsedTimer timer;
    timer.start();
    const int sent = 2000;
    for (int i = 0; i < sent; ++i)
        page->runJavaScript(QStringLiteral("startGPS(%1)").arg(i * 17));
    evaluate(page, QStringLiteral("0"));
    const double wall = timer.nsecsElapsed() / 1e6;
    std::printf("startGPS per call: %.4f ms in the page (%d calls), %.4f ms sent from the window (%d calls, "
                "answered); goal: under 1 ms\n",
                inPage / calls, calls, wall / sent, sent);
    return page->errors.isEmpty() ? 0 : 2;
}
