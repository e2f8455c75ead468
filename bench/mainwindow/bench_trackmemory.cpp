// What the tracks of many recordings cost in memory: the heap a recording's
// model holds for each of its samples (G series and statistics included),
// and 1,000 three-minute recordings listed and filled in by the main window.
//
//   bench_trackmemory make DIR [FILES [RECORDS]]   writes FILES recordings of RECORDS GPS records
//                                                  (default 1,000 of 1,800: three minutes at 10 Hz)
//                                                  and hour.mp4 (36,000 records) into DIR
//   bench_trackmemory models DIR                   the models of them, built one after another
//   bench_trackmemory window DIR                   the window opens them all (needs an X server)
//
// Each figure is one "name value" line on standard output, for
// track-memory.sh to set beside the same figure of another revision; the
// program's own diagnostics go to /dev/null.

#include "app/platformsetup.h"
#include "dashcamfixture.h"
#include "manyrecordings.h"
#include "track/vofileinfomodel.h"
#include "windowopen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

FILE *g_out = stdout;

// Bytes of the heap in use: small chunks and those mapped on their own.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

QStringList recordingsIn(const QString &dir)
{
    QStringList paths;
    const QDir folder(dir);
    for (const QString &name : folder.entryList({QStringLiteral("rec_*.MP4")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

int make(const QString &dir, int files, int records)
{
    QDir().mkpath(dir);
    QString error;
    if (!writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), dir + QStringLiteral("/hour.mp4"),
                               loopDrive(36000, 10.0), FixtureOptions(), &error)) {
        fprintf(g_out, "cannot make hour.mp4: %s\n", qPrintable(error));
        return 1;
    }
    QStringList paths;
    return writeManyRecordings(dir, QStringLiteral("rec_%1.MP4"), files, records, &paths, g_out) ? 0 : 1;
}

int models(const QString &dir)
{
    QTemporaryDir cache;
    {
        const double before = heapBytes();
        const QString path = dir + QStringLiteral("/hour.mp4");
        const VoFileInfoModel model(QStringLiteral("hour.mp4"), path, cache.path());
        const int samples = model.samples().size();
        fprintf(g_out, "hour_samples %d\n", samples);
        fprintf(g_out, "hour_bytes_per_sample %.1f\n", (heapBytes() - before) / std::max(samples, 1));
    }
    const QStringList paths = recordingsIn(dir);
    std::vector<std::unique_ptr<VoFileInfoModel>> held;
    const double before = heapBytes();
    long samples = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString &path : paths) {
        const QFileInfo info(path);
        held.push_back(std::make_unique<VoFileInfoModel>(info.fileName(), info.absoluteFilePath(), cache.path()));
        samples += held.back()->samples().size();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const double bytes = heapBytes() - before;
    fprintf(g_out, "many_files %d\n", int(paths.size()));
    fprintf(g_out, "many_samples %ld\n", samples);
    fprintf(g_out, "many_heap_mb %.1f\n", bytes / 1048576.0);
    fprintf(g_out, "many_bytes_per_sample %.1f\n", bytes / double(std::max(samples, 1L)));
    fprintf(g_out, "many_build_ms %.0f\n", ms);
    return 0;
}

int window(QApplication &app, const QString &dir)
{
    const QStringList paths = recordingsIn(dir);
    auto window = std::make_unique<PelmoraMainWindow>(nullptr);
    showSettled(window.get());
    const long residentBefore = residentKb();
    const double heapBefore = heapBytes();
    const OpenFigures figures = openAndFill(app, window.get(), paths, 500);

    fprintf(g_out, "window_files %d\n", int(paths.size()));
    fprintf(g_out, "window_listed_ms %.1f\n", figures.listedMs);
    fprintf(g_out, "window_filled_ms %.1f\n", figures.filledMs);
    fprintf(g_out, "window_longest_stall_ms %.1f\n", figures.longestStallMs);
    fprintf(g_out, "window_resident_added_mb %.1f\n", (residentKb() - residentBefore) / 1024.0);
    fprintf(g_out, "window_heap_added_mb %.1f\n", (heapBytes() - heapBefore) / 1048576.0);
    fflush(g_out);
    window.reset();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s make|models|window DIR [FILES [RECORDS]]\n", argv[0]);
        return 2;
    }
    fflush(stdout);
    g_out = fdopen(dup(fileno(stdout)), "w");
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, fileno(stdout));
    dup2(devNull, fileno(stderr));

    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("window")) {
        prepareApplicationPlatform();
        QApplication app(argc, argv);
        return window(app, dir);
    }
    QCoreApplication app(argc, argv);
    if (mode == QLatin1String("make"))
        return make(dir, argc > 3 ? atoi(argv[3]) : 1000, argc > 4 ? atoi(argv[4]) : 1800);
    return models(dir);
}
