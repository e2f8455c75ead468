// The first seconds of a start with a recording, as the program starts:
// the longest stretch from the start to 10 s in which the window's thread
// did not turn its event loop (the window manager's ping, input and
// painting all wait for it), and the longest gap between two painted
// pictures from the first picture to 5 s after it.
//
//   bench_smoothstart RECORDING
//
// Built beside the viewer, where the map pages are found. Times count from
// the start of main(); every stretch over 50 ms is listed.
#include "app/platformsetup.h"
#include "app/translator.h"
#include "mainwindow/pelmoramainwindow.h"
#include "playback/voopenglwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <cstdio>

namespace {

struct Stretch {
    double startMs = 0;
    double lengthMs = 0;
};

Stretch longestGap(const QVector<double> &times, double fromMs, double toMs)
{
    Stretch longest;
    for (int i = 1; i < times.size(); ++i) {
        if (times[i - 1] < fromMs || times[i - 1] >= toMs)
            continue;
        if (times[i] - times[i - 1] > longest.lengthMs)
            longest = {times[i - 1], times[i] - times[i - 1]};
    }
    return longest;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    auto now = [&clock] { return clock.nsecsElapsed() / 1e6; };

    prepareApplicationPlatform();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_smoothstart RECORDING\n");
        return 2;
    }
    followLanguageSetting();

    // Every turn of the event loop, from the first one on; the stretch
    // before it (the window made, shown and given the file) counts too.
    QVector<double> turns{0.0};
    QTimer turn;
    turn.setInterval(1);
    QObject::connect(&turn, &QTimer::timeout, [&] { turns << now(); });
    turn.start();

    auto *window = new PelmoraMainWindow(nullptr);
    window->show();
    window->openFiles({QString::fromLocal8Bit(argv[1])});

    auto *renderer = window->findChild<VoOpenGLWidget *>();
    std::atomic<bool> arrived{false};
    QVector<double> pictures;
    QObject::connect(renderer, &VoOpenGLWidget::updateSignal, renderer, [&arrived] { arrived = true; },
                     Qt::DirectConnection);
    QObject::connect(renderer, &VoOpenGLWidget::frameSwapped, [&] {
        if (arrived.exchange(false))
            pictures << now();
    });

    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    app.exec();
    turns << now();

    const Stretch stall = longestGap(turns, 0, 10000);
    std::printf("longest stall of the window's thread in the first 10 s: %.0f ms (from %.0f ms)\n", stall.lengthMs,
                stall.startMs);
    if (pictures.isEmpty()) {
        std::printf("no picture\n");
        return 1;
    }
    const double first = pictures.first();
    const Stretch gap = longestGap(pictures, first, first + 5000);
    int shown = 0;
    for (double t : pictures)
        shown += t < first + 5000;
    std::printf("first picture at %.0f ms; longest gap between pictures in the 5 s after it: %.0f ms (from %.0f ms); "
                "%d pictures\n",
                first, gap.lengthMs, gap.startMs, shown);
    std::printf("stretches over 50 ms:");
    for (int i = 1; i < turns.size(); ++i) {
        if (turns[i] - turns[i - 1] > 50 && turns[i - 1] < 10000)
            std::printf(" %.0f+%.0f", turns[i - 1], turns[i] - turns[i - 1]);
    }
    std::printf("\n");
    delete window;
    return 0;
}
