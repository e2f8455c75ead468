// CPU cost of playing a recording, whole process tree (the web engine's
// helper processes included), in CPU seconds:
//   viewer FILE            the main window at its own size plays FILE to the end
//   anchor FILE W H        libVLC draws FILE itself (its GL output) in a W x H window
//   zoom FILE LEVEL SECS   the picture full screen at zoom LEVEL; CPU per second over SECS
//   paused FILE SECS       the main window at its own size paused in FILE; CPU per second over SECS
// Run by playback-cost.sh, which makes the recordings and the anchor's plugins.
#include "mainwindow/pelmoramainwindow.h"

#include "app/platformsetup.h"
#include "processcpu.h"
#include "playback/kdmediaplayer.h"
#include "playback/kdplaywidget.h"
#include "playback/voopenglwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vlc/vlc.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Sleeps between events: a wait that polls would be measured with the rest.
void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(100);
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int viewer(const QString &file)
{
    PelmoraMainWindow window(nullptr);
    window.show();
    const double before = treeCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    window.openFiles({file});
    waitFor([&] { return window.playState() == PlayStateStopped; }, 600000);
    const double cpu = treeCpuSeconds() - before;
    const QSize area = window.findChild<VoOpenGLWidget *>()->size();
    std::printf("viewer %s: %.2f CPU-s in %.1f s, picture area %dx%d\n", qPrintable(QFileInfo(file).fileName()), cpu,
                wall.elapsed() / 1000.0, area.width(), area.height());
    return 0;
}

int anchor(const QString &file, int width, int height)
{
    QWidget surface;
    surface.setAttribute(Qt::WA_NativeWindow);
    surface.resize(width, height);
    surface.show();
    waitFor([&] { return surface.windowHandle() && surface.windowHandle()->isExposed(); }, 5000);

    // The sound plays too, as in the viewer (both to ALSA's null device under
    // playback-cost.sh): the two differ by the video path alone.
    const char *const arguments[] = {"--vout=gl"};
    libvlc_instance_t *instance = libvlc_new(1, arguments);
    libvlc_media_t *media = libvlc_media_new_path(instance, QFile::encodeName(file).constData());
    libvlc_media_player_t *player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    libvlc_media_player_set_xwindow(player, uint32_t(surface.winId()));
    const double before = treeCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    libvlc_media_player_play(player);
    waitFor([&] {
        const libvlc_state_t state = libvlc_media_player_get_state(player);
        return state == libvlc_Ended || state == libvlc_Error;
    }, 600000);
    const double cpu = treeCpuSeconds() - before;
    std::printf("anchor %s: %.2f CPU-s in %.1f s, window %dx%d\n", qPrintable(QFileInfo(file).fileName()), cpu,
                wall.elapsed() / 1000.0, width, height);
    libvlc_media_player_release(player);
    libvlc_release(instance);
    return 0;
}

int zoom(const QString &file, int level, int seconds)
{
    PelmoraMainWindow window(nullptr);
    window.show();
    window.openFiles({file});
    // Sound is not what is measured; the viewer plays it the same at every level.
    window.player()->setMuted(true);
    auto *display = window.findChild<KdPlayWidget *>();
    QMetaObject::invokeMethod(&window, "on_pushBtn_fullscreen_clicked");
    waitFor([&] { return display->isFullScreen() && window.player()->time() > 1000; }, 20000);
    waitFor([&] { return display->size() == display->screen()->size(); }, 5000);
    for (int i = 0; i < level; ++i)
        display->on_pushBtn_zoomAdd_clicked();
    waitFor([] { return false; }, 1000);
    const double before = treeCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    waitFor([] { return false; }, seconds * 1000);
    const double cpu = treeCpuSeconds() - before;
    std::printf("zoom level %d in %dx%d: %.3f CPU-s per second\n", level, display->width(), display->height(),
                cpu / (wall.elapsed() / 1000.0));
    return window.playState() == PlayStatePlaying && display->size() == display->screen()->size() ? 0 : 1;
}

// libVLC hands the paused picture over about 13 times a second; none of
// them should cost a copy or a paint.
int paused(const QString &file, int seconds)
{
    PelmoraMainWindow window(nullptr);
    window.show();
    window.openFiles({file});
    waitFor([&] { return window.playState() == PlayStatePlaying && window.player()->time() > 2000; }, 20000);
    window.findChild<QAbstractButton *>(QStringLiteral("pushBtn_play"))->click();
    waitFor([] { return false; }, 1000);
    const double before = treeCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    waitFor([] { return false; }, seconds * 1000);
    const double cpu = treeCpuSeconds() - before;
    const QSize area = window.findChild<VoOpenGLWidget *>()->size();
    std::printf("paused in %dx%d: %.4f CPU-s per second\n", area.width(), area.height(),
                cpu / (wall.elapsed() / 1000.0));
    return window.playState() == PlayStatePaused ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    prepareApplicationPlatform();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.*.warning=false"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("viewer"))
        return viewer(args.at(2));
    if (args.size() >= 5 && args.at(1) == QLatin1String("anchor"))
        return anchor(args.at(2), args.at(3).toInt(), args.at(4).toInt());
    if (args.size() >= 5 && args.at(1) == QLatin1String("zoom"))
        return zoom(args.at(2), args.at(3).toInt(), args.at(4).toInt());
    if (args.size() >= 4 && args.at(1) == QLatin1String("paused"))
        return paused(args.at(2), args.at(3).toInt());
    std::fprintf(stderr, "usage: %s viewer FILE | anchor FILE W H | zoom FILE LEVEL SECONDS | paused FILE SECONDS\n",
                 argv[0]);
    return 2;
}
