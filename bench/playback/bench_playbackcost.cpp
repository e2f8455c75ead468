// CPU cost of playing a recording, whole process tree (the web engine's
// helper processes included), in CPU seconds:
//   viewer FILE [REAR]     the main window at its own size plays FILE to the end (with REAR,
//                          the other channel of its moment, in its inset)
//   anchor FILE W H [REAR W H]  libVLC draws FILE itself (its GL output) in a W x H window (and
//                          REAR in a second window, a second player beside the first)
//   first FILE [REAR]      milliseconds from opening FILE (and REAR) to the first picture of each
//                          on screen
//   zoom FILE LEVEL SECS   the picture full screen at zoom LEVEL; CPU per second over SECS
//   paused FILE SECS       the main window at its own size paused in FILE; CPU per second over SECS
//   anchorpaused FILE W H SECS  libVLC's GL output paused in FILE in a W x H window, the same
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
#include <QVector>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>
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

// CPU seconds per second of the whole process tree over the next seconds,
// the events handled meanwhile.
double cpuPerSecond(int seconds)
{
    const double before = treeCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    waitFor([] { return false; }, seconds * 1000);
    return (treeCpuSeconds() - before) / (wall.elapsed() / 1000.0);
}

// The map's page loads on its own, at once in a window started without a
// recording, some seconds into the playback of one opened at start: true
// once it has.
std::shared_ptr<bool> watchMapLoad(PelmoraMainWindow &window)
{
    auto loaded = std::make_shared<bool>(false);
    auto *map = window.findChild<QWebEngineView *>();
    QObject::connect(map, &QWebEngineView::loadFinished, map, [loaded] { *loaded = true; });
    return loaded;
}

int viewer(const QStringList &files)
{
    PelmoraMainWindow window(nullptr);
    window.show();
    const double before = treeCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    window.openFiles(files);
    waitFor([&] { return window.playState() == PlayStateStopped; }, 600000);
    const double cpu = treeCpuSeconds() - before;
    const QSize area = window.findChild<VoOpenGLWidget *>()->size();
    std::printf("viewer %s: %.2f CPU-s in %.1f s, picture area %dx%d, %d channels\n",
                qPrintable(QFileInfo(files.first()).fileName()), cpu, wall.elapsed() / 1000.0, area.width(),
                area.height(), files.size());
    return 0;
}

// The player goes before its instance, both before the window they drew in.
struct Anchor {
    std::unique_ptr<QWidget> surface;
    KdVlcHandle<libvlc_instance_t> instance;
    KdVlcHandle<libvlc_media_player_t> player;
};

// Each player (FILE W H, one after another in args) in a native window of
// its own, as libVLC's GL output wants.
std::vector<Anchor> makeAnchors(const QStringList &args)
{
    std::vector<Anchor> anchors;
    for (int i = 0; i + 2 < args.size(); i += 3) {
        Anchor a;
        a.surface = std::make_unique<QWidget>();
        a.surface->setAttribute(Qt::WA_NativeWindow);
        a.surface->resize(args.at(i + 1).toInt(), args.at(i + 2).toInt());
        a.surface->show();
        QWidget *surface = a.surface.get();
        waitFor([&] { return surface->windowHandle() && surface->windowHandle()->isExposed(); }, 5000);
        // The sound plays too, as in the viewer (both to ALSA's null device
        // under playback-cost.sh): the two differ by the video path alone.
        // A second channel has none, as the viewer's other channels.
        const char *const arguments[] = {"--vout=gl", "--no-audio"};
        a.instance.reset(libvlc_new(i == 0 ? 1 : 2, arguments));
        const KdVlcHandle<libvlc_media_t> media(
            libvlc_media_new_path(a.instance.get(), QFile::encodeName(args.at(i)).constData()));
        a.player.reset(libvlc_media_player_new_from_media(media.get()));
        libvlc_media_player_set_xwindow(a.player.get(), uint32_t(surface->winId()));
        anchors.push_back(std::move(a));
    }
    return anchors;
}

int anchor(const QStringList &args)
{
    const std::vector<Anchor> anchors = makeAnchors(args);
    const double before = treeCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (const Anchor &a : anchors)
        libvlc_media_player_play(a.player.get());
    waitFor([&] {
        const libvlc_state_t state = libvlc_media_player_get_state(anchors.front().player.get());
        return state == libvlc_Ended || state == libvlc_Error;
    }, 600000);
    const double cpu = treeCpuSeconds() - before;
    std::printf("anchor %s: %.2f CPU-s in %.1f s, window %dx%d, %d players\n", qPrintable(QFileInfo(args.at(0)).fileName()),
                cpu, wall.elapsed() / 1000.0, args.at(1).toInt(), args.at(2).toInt(), int(anchors.size()));
    return 0;
}

// libVLC's GL output paused as the viewer is, CPU per second over SECS.
int anchorPaused(const QStringList &args, int seconds)
{
    const std::vector<Anchor> anchors = makeAnchors(args);
    libvlc_media_player_t *player = anchors.front().player.get();
    libvlc_media_player_play(player);
    waitFor([&] { return libvlc_media_player_get_time(player) > 2000; }, 20000);
    libvlc_media_player_set_pause(player, 1);
    waitFor([] { return false; }, 3000);
    const double cpu = cpuPerSecond(seconds);
    std::printf("anchor paused in %dx%d: %.4f CPU-s per second\n", args.at(1).toInt(), args.at(2).toInt(), cpu);
    return libvlc_media_player_get_state(player) == libvlc_Paused ? 0 : 1;
}

// A picture counts once its renderer has a frame and has painted after it.
// The recording is opened in a window that is up, its map loaded, as a user
// opens one: the engine's start would fall anywhere in the measure.
int first(const QStringList &files)
{
    PelmoraMainWindow window(nullptr);
    const std::shared_ptr<bool> mapLoaded = watchMapLoad(window);
    window.show();
    waitFor([&] { return *mapLoaded; }, 20000);
    waitFor([] { return false; }, 1000);
    auto *display = window.findChild<KdPlayWidget *>();
    const int wanted = files.size();
    QVector<VoOpenGLWidget *> renderers{display->findChild<VoOpenGLWidget *>(QStringLiteral("widget_opengl"))};
    for (int i = 1; i < wanted; ++i)
        renderers << display->findChild<VoOpenGLWidget *>(QStringLiteral("widget_channel_%1").arg(i));
    QVector<qint64> shown(wanted, -1);
    QElapsedTimer wall;
    for (int i = 0; i < wanted; ++i) {
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(renderers.at(i), &VoOpenGLWidget::updateSignal, renderers.at(i),
                         [arrived] { *arrived = true; }, Qt::DirectConnection);
        QObject::connect(renderers.at(i), &VoOpenGLWidget::frameSwapped, renderers.at(i), [&, i, arrived] {
            if (*arrived && shown[i] < 0)
                shown[i] = wall.elapsed();
        });
    }
    wall.start();
    window.openFiles(files);
    waitFor([&] { return std::all_of(shown.begin(), shown.end(), [](qint64 t) { return t >= 0; }); }, 20000);
    std::printf("first picture of %d channels: %lld ms\n", wanted,
                static_cast<long long>(*std::max_element(shown.begin(), shown.end())));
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
    const double cpu = cpuPerSecond(seconds);
    std::printf("zoom level %d in %dx%d: %.3f CPU-s per second\n", level, display->width(), display->height(), cpu);
    return window.playState() == PlayStatePlaying && display->size() == display->screen()->size() ? 0 : 1;
}

// libVLC hands the paused picture over about 13 times a second; none of
// them should cost a copy or a paint. The map starts some seconds into the
// playback: its start is a cost of starting, not of being paused, so the
// measure begins once its page has loaded.
int paused(const QString &file, int seconds)
{
    PelmoraMainWindow window(nullptr);
    const std::shared_ptr<bool> mapLoaded = watchMapLoad(window);
    window.show();
    window.openFiles({file});
    waitFor([&] { return window.playState() == PlayStatePlaying && window.player()->time() > 2000; }, 20000);
    window.findChild<QAbstractButton *>(QStringLiteral("pushBtn_play"))->click();
    waitFor([&] { return *mapLoaded; }, 20000);
    waitFor([] { return false; }, 2000);
    const double cpu = cpuPerSecond(seconds);
    const QSize area = window.findChild<VoOpenGLWidget *>()->size();
    std::printf("paused in %dx%d: %.4f CPU-s per second\n", area.width(), area.height(), cpu);
    return window.playState() == PlayStatePaused && *mapLoaded ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    prepareApplicationPlatform();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.*.warning=false"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("viewer"))
        return viewer(args.mid(2));
    if (args.size() >= 5 && args.at(1) == QLatin1String("anchor"))
        return anchor(args.mid(2));
    if (args.size() >= 6 && args.at(1) == QLatin1String("anchorpaused"))
        return anchorPaused(args.mid(2, 3), args.at(5).toInt());
    if (args.size() >= 3 && args.at(1) == QLatin1String("first"))
        return first(args.mid(2));
    if (args.size() >= 5 && args.at(1) == QLatin1String("zoom"))
        return zoom(args.at(2), args.at(3).toInt(), args.at(4).toInt());
    if (args.size() >= 4 && args.at(1) == QLatin1String("paused"))
        return paused(args.at(2), args.at(3).toInt());
    std::fprintf(stderr,
                 "usage: %s viewer FILE [REAR] | anchor FILE W H [REAR W H] | anchorpaused FILE W H SECONDS | first "
                 "FILE [REAR] | zoom FILE LEVEL SECONDS | paused FILE SECONDS\n",
                 argv[0]);
    return 2;
}
