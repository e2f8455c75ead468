// "Export all" of many recordings in the main window: the longest time the
// window's event loop did not answer from the save dialog's OK to the
// notice that the file is written, and how long that took. The anchor, in
// the same run: the same file written on the window's thread, as the
// window did before its exports had a worker (the window answers nothing
// for all of it).
//
//   bench_exportall [FILES [RECORDS_PER_FILE [FORMAT]]]   (default 200 files of 1,800 records, gpx)
//
// Run it under an X server with a window manager, the diagnostics sent elsewhere:
//   xvfb-run -s "-screen 0 1280x1024x24" bench_exportall 2>/dev/null >/dev/null 3>&1
// The figures go to file descriptor 3 when it is open, else to standard error.

#include "app/platformsetup.h"
#include "eventloopstall.h"
#include "filelist/kddevicetreeview.h"
#include "manyrecordings.h"
#include "mainwindow/pelmoramainwindow.h"
#include "track/trackdocument.h"
#include "track/vofileinfomodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

void waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (!done() && wait.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    const int report = fcntl(3, F_GETFD) != -1 ? 3 : 2;
    FILE *out = fdopen(dup(report), "w");
    prepareApplicationPlatform();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    const int files = argc > 1 ? atoi(argv[1]) : 200;
    const int records = argc > 2 ? atoi(argv[2]) : 1800;
    TrackFormat format = TrackFormat::Gpx;
    if (argc > 3 && !trackFormatFromName(QString::fromLocal8Bit(argv[3]), &format)) {
        fprintf(out, "unknown format %s\n", argv[3]);
        return 2;
    }

    QTemporaryDir dir;
    QStringList paths;
    if (!writeManyRecordings(dir.path(), QStringLiteral("2024_0412_%1.MP4"), files, records, &paths, out))
        return 1;

    auto window = std::make_unique<PelmoraMainWindow>(nullptr);
    window->show();
    window->activateWindow();
    waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 10000);
    window->openFiles(paths);
    waitFor([&] {
        const QList<VoFileInfoModel *> listed = window->fileList();
        return listed.size() == files
            && std::all_of(listed.cbegin(), listed.cend(), [](const VoFileInfoModel *f) { return f->m_trackReady; });
    }, 120000);
    // Let the map page settle so that its start does not count.
    QElapsedTimer settle;
    settle.start();
    waitFor([&] { return settle.elapsed() > 3000; }, 4000);
    const QList<VoFileInfoModel *> listed = window->fileList();
    fprintf(out, "%d recordings of %d GPS records each (%lld samples), %s\n", int(listed.size()), records,
            static_cast<long long>(files) * records, qPrintable(trackFormatSuffix(format)));

    const QString suffix = QLatin1Char('.') + trackFormatSuffix(format);
    QList<const VoFileInfoModel *> recordings;
    for (const VoFileInfoModel *file : listed)
        recordings << file;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!saveTrackFile(dir.filePath(QStringLiteral("anchor") + suffix), format, trackSources(recordings), &error))
        fprintf(out, "cannot write the anchor: %s\n", qPrintable(error));
    const double anchorMs = timer.nsecsElapsed() / 1e6;

    // Through the file list's menu and the save dialog, as a user does it.
    const QString path = dir.filePath(QStringLiteral("all") + suffix);
    StallMeter meter;
    double exportMs = 0;
    QTimer::singleShot(300, [&] {
        QTimer::singleShot(500, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            meter.start();
            timer.start();
            static_cast<QDialog *>(dialog)->accept();
        });
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const QList<QAction *> actions = menu ? menu->actions() : QList<QAction *>();
        const auto all = std::find_if(actions.cbegin(), actions.cend(),
                                      [](const QAction *a) { return a->text() == QStringLiteral("导出全部轨迹…"); });
        if (menu)
            menu->close();
        if (all != actions.cend())
            (*all)->trigger();
    });
    auto *view = window->findChild<KdDeviceTreeView *>();
    QWidget *viewport = view->viewport();
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, viewport->mapTo(window.get(), at));
    auto *notice = window->findChild<QLabel *>(QStringLiteral("label_notice"));
    waitFor([&] { return notice && notice->text().contains(QStringLiteral("轨迹已导出")); }, 120000);
    exportMs = timer.nsecsElapsed() / 1e6;

    const bool same = QFile(path).size() > 0 && QFile(path).size() == QFile(dir.filePath("anchor" + suffix)).size();
    fprintf(out, "written on the window's thread (anchor): %8.1f ms, all of it a stall\n", anchorMs);
    fprintf(out, "Export all through the window:           %8.1f ms, longest stall %.1f ms (same size: %s)\n",
            exportMs, meter.longestMs(), same ? "yes" : "no");
    fclose(out);
    window.reset();
    return 0;
}
