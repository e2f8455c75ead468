// The freeze between the clips of a trip: a trip of several clips played in
// the main window, and for every change of clip the time from the last
// picture of one clip reaching the screen to the first of the next. The
// clips show 15 pictures a second, so 67 ms is no freeze at all; the goal is
// a freeze of at most 100 ms.
//
//   bench_tripgap [CLIPS]     (default 6 clips of 3 s)
//
// Run it under an X server, with the diagnostics sent elsewhere:
//   xvfb-run -s "-screen 0 1280x1024x24" bench_tripgap 2>/dev/null >/dev/null 3>&1
// The figures go to file descriptor 3 when it is open, else to standard error.

#include "app/platformsetup.h"
#include "dashcamfixture.h"
#include "mainwindow/pelmoramainwindow.h"
#include "playback/voopenglwidget.h"
#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Three fixes a second apart, going on from where the clip before stopped.
QVector<FixtureRecord> clipFixes(int clip)
{
    QVector<FixtureRecord> records;
    for (int i = 0; i < 3; ++i) {
        const int second = 3 * clip + i;
        FixtureRecord r;
        r.year = 24;
        r.month = 4;
        r.day = 12;
        r.hour = 10;
        r.minute = second / 60;
        r.second = second % 60;
        r.lat = 3500.0f;
        r.lng = 13545.0f + 0.01f * second;
        r.speedKnot = 20.0f;
        r.gz = 256;
        records << r;
    }
    return records;
}

} // namespace

int main(int argc, char **argv)
{
    const int report = fcntl(3, F_GETFD) != -1 ? 3 : 2;
    FILE *out = fdopen(dup(report), "w");
    prepareApplicationPlatform();
    QApplication app(argc, argv);
    const int clips = argc > 1 ? std::max(2, atoi(argv[1])) : 6;

    QTemporaryDir dir;
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QStringList paths;
    for (int i = 0; i < clips; ++i) {
        const QString path = dir.filePath(QStringLiteral("20240412_1000%1_F.MP4").arg(3 * i, 2, 10, QLatin1Char('0')));
        QString error;
        if (!writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), path, clipFixes(i), FixtureOptions(),
                                   &error)) {
            fprintf(out, "cannot make %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, 0)).addSecs(3 * i), QFileDevice::FileModificationTime);
        paths << path;
    }

    PelmoraMainWindow window(nullptr);
    window.show();
    auto *renderer = window.findChild<VoOpenGLWidget *>();
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> swaps;
    std::vector<qint64> changes;
    QObject::connect(renderer, &VoOpenGLWidget::frameSwapped, [&] { swaps.push_back(clock.nsecsElapsed()); });
    QObject::connect(window.playlist(), &Playlist::currentChanged, [&](VoFileInfoModel *file) {
        if (file)
            changes.push_back(clock.nsecsElapsed());
        else
            app.quit();
    });
    QTimer::singleShot(0, [&] { window.openFiles(paths); });
    // Far longer than the trip lasts: a trip that stalls ends the run too.
    QTimer::singleShot(clips * 3000 + 20000, &app, &QApplication::quit);
    app.exec();

    std::vector<double> freezes;
    for (size_t c = 1; c < changes.size(); ++c) {
        const auto after = std::upper_bound(swaps.cbegin(), swaps.cend(), changes[c]);
        if (after == swaps.cbegin() || after == swaps.cend())
            continue;
        freezes.push_back((*after - *(after - 1)) / 1e6);
    }
    if (freezes.empty()) {
        fprintf(out, "no change of clip was seen (%zu changes, %zu pictures)\n", changes.size(), swaps.size());
        return 1;
    }
    std::vector<double> sorted = freezes;
    std::sort(sorted.begin(), sorted.end());
    fprintf(out, "%d clips of 3 s at 15 pictures a second (67 ms apart), %zu changes of clip\n", clips, freezes.size());
    fprintf(out, "freeze between clips: median %.0f ms, shortest %.0f ms, longest %.0f ms (goal 100 ms)\n",
            sorted[sorted.size() / 2], sorted.front(), sorted.back());
    return 0;
}
