// Opening many recordings at once: how soon they are listed, how soon every
// row is filled in, the longest time the window's event loop did not answer
// meanwhile, and the memory the listed models hold. For comparison, the same
// models built one after another on the calling thread, as the window did
// before it had the track loader.
//
//   bench_playlist [FILES [RECORDS_PER_FILE]]     (default 200 files of 1,800 records:
//                                                  3-minute recordings at 10 Hz)
//
// Run it under an X server, with the diagnostics sent elsewhere:
//   xvfb-run -s "-screen 0 1280x1024x24" bench_playlist 2>/dev/null >/dev/null 3>&1
// The figures go to file descriptor 3 when it is open, else to standard error.

#include "app/platformsetup.h"
#include "manyrecordings.h"
#include "settings/kdfilemanager.h"
#include "track/vofileinfomodel.h"
#include "windowopen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    const int report = fcntl(3, F_GETFD) != -1 ? 3 : 2;
    FILE *out = fdopen(dup(report), "w");
    prepareApplicationPlatform();
    QApplication app(argc, argv);
    const int files = argc > 1 ? atoi(argv[1]) : 200;
    const int records = argc > 2 ? atoi(argv[2]) : 1800;

    QTemporaryDir dir;
    QStringList paths;
    if (!writeManyRecordings(dir.path(), QStringLiteral("2024_0412_%1.MP4"), files, records, &paths, out))
        return 1;
    fprintf(out, "%d recordings of %d GPS records each, %d threads available\n", files, records,
            QThread::idealThreadCount());

    {
        QElapsedTimer timer;
        timer.start();
        const long before = residentKb();
        QList<VoFileInfoModel *> models;
        for (const QString &path : qAsConst(paths)) {
            const QFileInfo fi(path);
            models << new VoFileInfoModel(fi.fileName(), fi.absoluteFilePath(), dir.path());
        }
        fprintf(out, "one after another on one thread: %8.0f ms (the window would not answer for all of it), "
                     "models hold %.1f MB\n",
                timer.nsecsElapsed() / 1e6, (residentKb() - before) / 1024.0);
        qDeleteAll(models);
    }

    auto window = std::make_unique<PelmoraMainWindow>(nullptr);
    showSettled(window.get());
    const long before = residentKb();
    const OpenFigures figures = openAndFill(app, window.get(), paths, 200);

    fprintf(out, "through the window's track loader:\n");
    fprintf(out, "  listed (every row shown) after %8.1f ms\n", figures.listedMs);
    fprintf(out, "  every row filled in after     %8.1f ms\n", figures.filledMs);
    fprintf(out, "  longest event-loop stall      %8.1f ms\n", figures.longestStallMs);
    fprintf(out, "  memory of the listed models   %8.1f MB (resident set growth, first file playing)\n",
            (residentKb() - before) / 1024.0);
    fclose(out);
    window.reset();
    return 0;
}
