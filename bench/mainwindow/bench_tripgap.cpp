// The freeze between the clips of a trip: a trip of several clips played in
// the main window, and for every change of clip the longest time the
// picture stood still around it, from the last picture of one clip on the
// screen through the third picture of the next (a next clip's first picture
// that came at once but stood still for long would hide the freeze from a
// plain "last to first"). The clips show 15 pictures a second, so 67 ms is
// no freeze at all; the goal is a freeze of at most 100 ms.
//
//   bench_tripgap [CLIPS]          the viewer (default 6 clips of 3 s)
//   bench_tripgap anchor [CLIPS]   the anchor: libVLC's own list player playing
//                                  the same clips one after another, its
//                                  pictures timed as libVLC hands them over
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
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <vlc/vlc.h>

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

// The clips of one drive, 3 s each, dated as a camera would leave them.
bool makeClips(const QTemporaryDir &dir, int clips, QStringList *paths, FILE *out)
{
    for (int i = 0; i < clips; ++i) {
        const QString path = dir.filePath(QStringLiteral("20240412_1000%1_F.MP4").arg(3 * i, 2, 10, QLatin1Char('0')));
        QString error;
        if (!writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), path, clipFixes(i), FixtureOptions(),
                                   &error)) {
            fprintf(out, "cannot make %s: %s\n", qPrintable(path), qPrintable(error));
            return false;
        }
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, 0)).addSecs(3 * i), QFileDevice::FileModificationTime);
        *paths << path;
    }
    return true;
}

// Pictures (nanoseconds, in order) and the moments the clip changed.
struct Timeline {
    std::vector<qint64> pictures;
    std::vector<qint64> changes;
};

int report(FILE *out, const char *who, int clips, const Timeline &timeline)
{
    const std::vector<qint64> &swaps = timeline.pictures;
    std::vector<double> freezes;
    std::vector<double> toFirst;
    for (size_t c = 1; c < timeline.changes.size(); ++c) {
        const auto after = std::upper_bound(swaps.cbegin(), swaps.cend(), timeline.changes[c]);
        if (after == swaps.cbegin() || swaps.cend() - after < 3)
            continue;
        toFirst.push_back((*after - *(after - 1)) / 1e6);
        qint64 longest = 0;
        for (auto it = after; it != after + 3; ++it)
            longest = std::max(longest, *it - *(it - 1));
        freezes.push_back(longest / 1e6);
    }
    if (freezes.empty()) {
        fprintf(out, "%s: no change of clip was seen (%zu changes, %zu pictures)\n", who, timeline.changes.size(),
                swaps.size());
        return 1;
    }
    std::sort(freezes.begin(), freezes.end());
    std::sort(toFirst.begin(), toFirst.end());
    fprintf(out, "%s: %d clips of 3 s at 15 pictures a second (67 ms apart), %zu changes of clip\n", who, clips,
            freezes.size());
    fprintf(out, "%s: freeze between clips: median %.0f ms, shortest %.0f ms, longest %.0f ms (goal 100 ms)\n", who,
            freezes[freezes.size() / 2], freezes.front(), freezes.back());
    fprintf(out, "%s: last picture of a clip to the first of the next: median %.0f ms, longest %.0f ms\n", who,
            toFirst[toFirst.size() / 2], toFirst.back());
    return 0;
}

// libVLC's list player into a buffer of ours; every picture handed over is
// a new one (nothing pauses), timed as it comes.
struct AnchorSink {
    QMutex mutex; // the pictures: libVLC's video thread adds, its event thread the changes
    QElapsedTimer clock;
    Timeline timeline;
    QByteArray buffer = QByteArray(4 * 1024 * 1024, 0);
};

unsigned anchorFormat(void **, char *chroma, unsigned *width, unsigned *height, unsigned *pitches, unsigned *lines)
{
    std::memcpy(chroma, "I420", 4);
    pitches[0] = *width;
    pitches[1] = pitches[2] = *width / 2;
    lines[0] = *height;
    lines[1] = lines[2] = *height / 2;
    return 1;
}

void *anchorLock(void *opaque, void **planes)
{
    auto *sink = static_cast<AnchorSink *>(opaque);
    planes[0] = sink->buffer.data();
    planes[1] = sink->buffer.data() + 2 * 1024 * 1024;
    planes[2] = sink->buffer.data() + 3 * 1024 * 1024;
    return nullptr;
}

void anchorUnlock(void *opaque, void *, void *const *)
{
    auto *sink = static_cast<AnchorSink *>(opaque);
    QMutexLocker locker(&sink->mutex);
    sink->timeline.pictures.push_back(sink->clock.nsecsElapsed());
}

void anchorDisplay(void *, void *) {}

void anchorNextItem(const libvlc_event_t *, void *opaque)
{
    auto *sink = static_cast<AnchorSink *>(opaque);
    QMutexLocker locker(&sink->mutex);
    sink->timeline.changes.push_back(sink->clock.nsecsElapsed());
}

int runAnchor(const QStringList &paths, FILE *out)
{
    const char *const arguments[] = {"--quiet"};
    libvlc_instance_t *instance = libvlc_new(1, arguments);
    libvlc_media_list_t *list = libvlc_media_list_new(instance);
    for (const QString &path : paths) {
        libvlc_media_t *media = libvlc_media_new_path(instance, path.toUtf8().constData());
        libvlc_media_list_add_media(list, media);
        libvlc_media_release(media);
    }
    AnchorSink sink;
    libvlc_media_player_t *player = libvlc_media_player_new(instance);
    libvlc_video_set_callbacks(player, anchorLock, anchorUnlock, anchorDisplay, &sink);
    libvlc_video_set_format_callbacks(player, anchorFormat, nullptr);
    libvlc_media_list_player_t *listPlayer = libvlc_media_list_player_new(instance);
    libvlc_media_list_player_set_media_player(listPlayer, player);
    libvlc_media_list_player_set_media_list(listPlayer, list);
    libvlc_event_attach(libvlc_media_list_player_event_manager(listPlayer), libvlc_MediaListPlayerNextItemSet,
                        anchorNextItem, &sink);
    sink.clock.start();
    libvlc_media_list_player_play(listPlayer);
    // Played through, or far longer than that.
    while (sink.clock.elapsed() < paths.size() * 3000 + 20000) {
        QThread::msleep(100);
        if (sink.clock.elapsed() > 2000 && !libvlc_media_list_player_is_playing(listPlayer))
            break;
    }
    libvlc_media_list_player_stop(listPlayer);
    libvlc_media_list_player_release(listPlayer);
    libvlc_media_player_release(player);
    libvlc_media_list_release(list);
    libvlc_release(instance);
    QMutexLocker locker(&sink.mutex);
    return report(out, "libVLC list player", paths.size(), sink.timeline);
}

} // namespace

int main(int argc, char **argv)
{
    const int descriptor = fcntl(3, F_GETFD) != -1 ? 3 : 2;
    FILE *out = fdopen(dup(descriptor), "w");
    prepareApplicationPlatform();
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool anchor = !arguments.isEmpty() && arguments.first() == QLatin1String("anchor");
    if (anchor)
        arguments.removeFirst();
    const int clips = arguments.isEmpty() ? 6 : std::max(2, arguments.first().toInt());

    QTemporaryDir dir;
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QStringList paths;
    if (!makeClips(dir, clips, &paths, out))
        return 1;
    if (anchor)
        return runAnchor(paths, out);

    PelmoraMainWindow window(nullptr);
    window.show();
    auto *renderer = window.findChild<VoOpenGLWidget *>();
    QElapsedTimer clock;
    clock.start();
    Timeline timeline;
    QObject::connect(renderer, &VoOpenGLWidget::frameSwapped,
                     [&] { timeline.pictures.push_back(clock.nsecsElapsed()); });
    QObject::connect(window.playlist(), &Playlist::currentChanged, [&](VoFileInfoModel *file) {
        if (file)
            timeline.changes.push_back(clock.nsecsElapsed());
        else
            app.quit();
    });
    QTimer::singleShot(0, [&] { window.openFiles(paths); });
    // Far longer than the trip lasts: a trip that stalls ends the run too.
    QTimer::singleShot(clips * 3000 + 20000, &app, &QApplication::quit);
    app.exec();
    return report(out, "viewer", clips, timeline);
}
