#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/mainwindowlog.h"
#include "mainwindow/planelayout.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"

#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>

#include <vlc/vlc.h>
#include <vlc_common.h>
#include <vlc_fourcc.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PelmoraMainWindow *g_mainWindow = nullptr;

namespace {

char *g_frameBuffer = nullptr;
QMutex g_frameMutex;

// Runs on libVLC's threads. Its verbose log is developer output: it goes to
// the debug level, so a terminal stays quiet unless debug is asked for.
void onVlcLog(void *, int level, const libvlc_log_t *, const char *format, va_list args)
{
    if (!lcMainWindow().isDebugEnabled())
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    qCDebug(lcMainWindow, "libvlc(%d): %s", level, text);
}

vlc_fourcc_t fourccOf(const char *chroma)
{
    return VLC_FOURCC(chroma[0], chroma[1], chroma[2], chroma[3]);
}

ChromaGeometry geometryOf(const vlc_chroma_description_t *description)
{
    ChromaGeometry geometry;
    geometry.planeCount = description->plane_count;
    for (unsigned i = 0; i < description->plane_count && i < 4; ++i) {
        geometry.planes[i].w.num = description->p[i].w.num;
        geometry.planes[i].w.den = description->p[i].w.den;
        geometry.planes[i].h.num = description->p[i].h.num;
        geometry.planes[i].h.den = description->p[i].h.den;
    }
    geometry.pixelSize = description->pixel_size;
    return geometry;
}

void onVideoDisplay(void *, void *)
{
}

// Runs on libVLC's event thread: the queued connections bring the work to
// the window's thread.
void onMediaPlayerEvent(const libvlc_event_t *event, void *data)
{
    auto *window = static_cast<PelmoraMainWindow *>(data);
    switch (event->type) {
    case libvlc_MediaPlayerPlaying:
        emit window->updateVideoinfoSignal();
        break;
    case libvlc_MediaPlayerEndReached:
        emit window->stopPlaySignal();
        break;
    case libvlc_MediaPlayerTimeChanged:
        emit window->updateProgressSignal();
        break;
    default:
        break;
    }
}

} // namespace

// The first offers are the hardware decoders' opaque surfaces, which have no
// planes we could read: refusing them makes libVLC decode in software and
// ask again with I420. The size offered is the decoder's padded one; keeping
// it would make libVLC scale the picture into the padding, so the picture's
// own size is taken instead, with rows exactly as wide as the picture, the
// dense layout the renderer reads.
unsigned onVideoFormat(void **opaque, char *chroma, unsigned *width, unsigned *height,
                       unsigned *pitches, unsigned *lines)
{
    auto *window = static_cast<PelmoraMainWindow *>(*opaque);
    const vlc_chroma_description_t *offered = vlc_fourcc_GetChromaDescription(fourccOf(chroma));
    if (!offered || offered->plane_count == 0)
        return 0;

    unsigned pictureWidth = *width;
    unsigned pictureHeight = *height;
    if (libvlc_video_get_size(window->m_mediaPlayer, 0, &pictureWidth, &pictureHeight) != 0
        || pictureWidth == 0 || pictureHeight == 0) {
        pictureWidth = *width;
        pictureHeight = *height;
    }
    *width = pictureWidth;
    *height = pictureHeight;

    std::memcpy(chroma, "I420", 5);
    window->m_currentFile->m_videoWidth = pictureWidth;
    window->m_currentFile->m_videoHeight = pictureHeight;
    qCWarning(lcMainWindow) << pictureWidth << pictureHeight;

    const vlc_chroma_description_t *description = vlc_fourcc_GetChromaDescription(VLC_CODEC_YV12);
    const unsigned size = computePlaneLayout(geometryOf(description), pictureWidth, pictureHeight, pitches, lines);
    pitches[0] = pictureWidth;
    pitches[1] = pictureWidth / 2;
    pitches[2] = pictureWidth / 2;
    qCWarning(lcMainWindow) << "=========width" << pictureWidth << "height" << pictureHeight << "buffersize" << size;

    std::free(g_frameBuffer);
    g_frameBuffer = static_cast<char *>(std::malloc(size));
    return size;
}

void *onVideoLock(void *opaque, void **planes)
{
    auto *window = static_cast<PelmoraMainWindow *>(opaque);
    g_frameMutex.lock();
    const unsigned w = window->m_currentFile->m_videoWidth;
    const unsigned h = window->m_currentFile->m_videoHeight;
    planes[0] = g_frameBuffer;
    planes[1] = g_frameBuffer + w * h;
    planes[2] = g_frameBuffer + w * h * 5 / 4;
    return nullptr;
}

// The play widget copies the frame before the mutex is released, so libVLC
// cannot overwrite the buffer during the copy.
void onVideoUnlock(void *opaque, void *picture, void *const *planes)
{
    Q_UNUSED(picture)
    auto *window = static_cast<PelmoraMainWindow *>(opaque);
    window->m_ui->widget_display->showFrame(planes[0], int(window->m_currentFile->m_videoWidth),
                                            int(window->m_currentFile->m_videoHeight));
    g_frameMutex.unlock();
}

void PelmoraMainWindow::createVlcInstance()
{
    const char *const arguments[] = {"--verbose=2"};
    m_vlcInstance = libvlc_new(1, arguments);
    if (m_vlcInstance)
        libvlc_log_set(m_vlcInstance, onVlcLog, nullptr);
}

void PelmoraMainWindow::releaseVlc()
{
    if (m_mediaPlayer)
        libvlc_media_player_release(m_mediaPlayer);
    m_mediaPlayer = nullptr;
    if (m_vlcInstance)
        libvlc_release(m_vlcInstance);
    m_vlcInstance = nullptr;
}

void PelmoraMainWindow::playFile(VoFileInfoModel *file)
{
    QMutexLocker locker(&m_playMutex);
    m_currentFile = file;
    m_maxSpeed = 0.0f;

    // The picture does not wait for the track: the route, the chart and the
    // read-outs join in when it is ready.
    if (file->m_trackReady)
        showCurrentTrack();
    else
        m_trackLoader->prioritise(file);

    libvlc_media_t *media = m_vlcInstance ? libvlc_media_new_path(m_vlcInstance, file->filePath().toUtf8().constData())
                                          : nullptr;
    if (!media) {
        // Not under the mutex: the box runs an event loop.
        locker.unlock();
        QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("打开文件失败"), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    }

    // The finished or stopped player has nothing left to show; the snapshot
    // threads hold references of their own.
    if (m_mediaPlayer)
        libvlc_media_player_release(m_mediaPlayer);
    m_mediaPlayer = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);

    libvlc_video_set_callbacks(m_mediaPlayer, onVideoLock, onVideoUnlock, onVideoDisplay, this);
    libvlc_video_set_format_callbacks(m_mediaPlayer, onVideoFormat, nullptr);

    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_mediaPlayer);
    libvlc_event_attach(events, libvlc_MediaPlayerEndReached, onMediaPlayerEvent, this);
    libvlc_event_attach(events, libvlc_MediaPlayerTimeChanged, onMediaPlayerEvent, this);
    libvlc_event_attach(events, libvlc_MediaPlayerPlaying, onMediaPlayerEvent, this);

    libvlc_media_player_play(m_mediaPlayer);

    m_ui->pushBtn_play->setChecked(true);
    setPlayControlsEnabled(true);
    m_playState = PlayStatePlaying;
    m_ui->widget_display->startVideo();
}
