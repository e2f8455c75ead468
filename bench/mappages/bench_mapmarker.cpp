// The map's share of playback on the OpenStreetMap page: what the marker's
// updates cost the whole process tree (the web engine's processes
// included) at the rate the window sends them while a recording plays.
//
//   bench_mapmarker [PLAYBACK_CPU_PER_S [SECONDS]]   (needs an X server)
//
// The page shows a five-minute drive in the main window's map pane (so the
// window's own compositing of the map is counted), nothing playing, on
// settings of its own (OpenStreetMap, offline). Each phase
// lasts SECONDS (10): no calls, then startGPS at the window's 2.65 calls a
// second with the index of a 1 Hz log (most calls repeat the fix), then
// with a new fix on every call (a log at 10 Hz). The share is the added
// CPU against PLAYBACK_CPU_PER_S, the viewer's own playback cost per
// second as bench/playback/playback-cost.sh measures it (1080p30:
// 1.12 CPU-s/s on the machine the README names).

#include "app/platformsetup.h"
#include "mainwindow/pelmoramainwindow.h"
#include "mappages/kdmappage.h"
#include "pagetesting.h"
#include "processcpu.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// TimeChanged every ~0.38 s while a recording plays.
constexpr int kCallIntervalMs = 377;

QString route(int count)
{
    QString text = QStringLiteral("[");
    for (int i = 0; i < count; ++i) {
        const double angle = i / 60.0;
        text += QStringLiteral("{lng:%1,lat:%2},")
                    .arg(135.75 + 0.0067 * std::cos(angle), 0, 'f', 6)
                    .arg(35.0 + 0.005 * std::sin(angle), 0, 'f', 6);
    }
    return text + QLatin1Char(']');
}

// CPU-s per second of the process tree while indexOf(call) is sent on
// every call (none when indexOf is null).
double phase(QWebEnginePage *page, int seconds, int (*indexOf)(int))
{
    // Whatever the last phase left settles first.
    QTest::qWait(1000);
    const double before = treeCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    int call = 0;
    while (timer.elapsed() < seconds * 1000) {
        if (indexOf)
            page->runJavaScript(QStringLiteral("startGPS(%1)").arg(indexOf(call)));
        ++call;
        QTest::qWait(kCallIntervalMs);
    }
    return (treeCpuSeconds() - before) / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    prepareApplicationPlatform();
    QApplication app(argc, argv);
    const double playback = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.12;
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10;

    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    settings->setLanguage(English);
    settings->setMapType(OsmMap);
    settings->setTileUrl(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    PelmoraMainWindow window(nullptr);
    window.show();
    auto *view = window.findChild<QWebEngineView *>(QStringLiteral("webview"));
    QWebEnginePage *page = nullptr;
    QElapsedTimer waiting;
    waiting.start();
    while (waiting.elapsed() < 20000
           && (!(page = view->findChild<KdMapPage *>())
               || evaluate(page, QStringLiteral("typeof initGPSLine")).toString() != QLatin1String("function")))
        QTest::qWait(50);
    if (!page) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    evaluate(page, QStringLiteral("initGPSLine(%1)").arg(route(300)));

    const double idle = phase(page, seconds, nullptr);
    // 2.65 calls a second over a 1 Hz log: the index moves on every 2nd or 3rd call.
    const double oneHz = phase(page, seconds, [](int call) { return call * kCallIntervalMs / 1000 % 300; });
    const double everyCall = phase(page, seconds, [](int call) { return call % 300; });

    std::printf("process tree CPU-s per second (%d s each, shared and busy machine):\n", seconds);
    std::printf("  page idle                        %.4f\n", idle);
    std::printf("  marker, 1 Hz log (window's rate) %.4f  added %.4f: %.1f %% of playback (%.2f CPU-s/s)\n", oneHz,
                oneHz - idle, 100 * (oneHz - idle) / playback, playback);
    std::printf("  marker, a new fix every call     %.4f  added %.4f: %.1f %% of playback; %.1f ms per move\n",
                everyCall, everyCall - idle, 100 * (everyCall - idle) / playback,
                1000 * (everyCall - idle) * kCallIntervalMs / 1000);
    std::printf("goal: under 3 %% at the window's rate\n");
    return 0;
}
