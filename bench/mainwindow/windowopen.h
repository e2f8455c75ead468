#pragma once

// Opening recordings in the main window as a user does, for the benchmarks
// of many recordings: how soon they are listed and filled in, and the
// longest time the event loop did not turn meanwhile.

#include "eventloopstall.h"
#include "mainwindow/pelmoramainwindow.h"
#include "track/kdtrackloader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

// Shows the window and lets the map page start, so that its start does not
// count as a stall of what is measured next.
inline void showSettled(PelmoraMainWindow *window)
{
    window->show();
    QElapsedTimer wait;
    wait.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    while (wait.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct OpenFigures {
    double listedMs = 0;
    double filledMs = 0;
    double longestStallMs = 0;
};

// Opens paths through the window and runs the event loop until every row
// is filled in, and settleMs after.
inline OpenFigures openAndFill(QApplication &app, PelmoraMainWindow *window, const QStringList &paths, int settleMs)
{
    auto *loader = window->findChild<KdTrackLoader *>();
    StallMeter meter;
    QElapsedTimer timer;
    OpenFigures figures;
    const QMetaObject::Connection done
        = QObject::connect(loader, &KdTrackLoader::progressChanged, [&](int loaded, int total) {
              if (loaded == total && figures.filledMs == 0) {
                  figures.filledMs = timer.nsecsElapsed() / 1e6;
                  QTimer::singleShot(settleMs, &app, &QCoreApplication::quit);
              }
          });
    QTimer::singleShot(0, [&] {
        meter.start();
        timer.start();
        window->openFiles(paths);
        figures.listedMs = timer.nsecsElapsed() / 1e6;
    });
    app.exec();
    QObject::disconnect(done);
    figures.longestStallMs = meter.longestMs();
    return figures;
}
