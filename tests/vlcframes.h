#pragma once

#include <atomic>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <vlc/vlc.h>

// Plays a recording in libVLC, as the viewer's player does (I420 frames
// into memory), until it has shown `wanted` frames, failed or 15 s passed.
// The frames shown; -1 when libVLC reported an error.
namespace VlcFrames {

const int planeRoom = 1 << 20;

struct FrameCounter {
    std::atomic<int> frames{0};
    std::atomic<bool> failed{false};
    // Room for three planes of any layout the decoder may pad to.
    QByteArray picture = QByteArray(3 * planeRoom, '\0');
};

inline void *lockFrame(void *opaque, void **planes)
{
    auto *counter = static_cast<FrameCounter *>(opaque);
    char *y = counter->picture.data();
    planes[0] = y;
    planes[1] = y + planeRoom;
    planes[2] = y + 2 * planeRoom;
    return nullptr;
}

inline void displayFrame(void *opaque, void *)
{
    ++static_cast<FrameCounter *>(opaque)->frames;
}

inline void onError(const libvlc_event_t *, void *opaque)
{
    static_cast<FrameCounter *>(opaque)->failed = true;
}

inline int framesPlayed(const QString &path, int wanted, unsigned width, unsigned height)
{
    const char *arguments[] = {"--quiet", "--no-video-title-show"};
    libvlc_instance_t *vlc = libvlc_new(2, arguments);
    if (!vlc)
        return -1;
    libvlc_media_t *media = libvlc_media_new_path(vlc, QFile::encodeName(path).constData());
    libvlc_media_player_t *player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    FrameCounter counter;
    libvlc_video_set_callbacks(player, lockFrame, nullptr, displayFrame, &counter);
    libvlc_video_set_format(player, "I420", width, height, width);
    libvlc_event_attach(libvlc_media_player_event_manager(player), libvlc_MediaPlayerEncounteredError, onError,
                        &counter);
    libvlc_media_player_play(player);
    QElapsedTimer timer;
    timer.start();
    while (counter.frames < wanted && !counter.failed && timer.elapsed() < 15000)
        QThread::msleep(20);
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_release(vlc);
    return counter.failed ? -1 : int(counter.frames);
}

} // namespace VlcFrames
