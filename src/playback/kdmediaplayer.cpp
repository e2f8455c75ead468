#include "playback/kdmediaplayer.h"

#include "playback/kddecodethread.h"
#include "playback/kdframeroute.h"
#include "playback/planelayout.h"
#include "playback/playbacklog.h"
#include "storage/safefile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QTemporaryFile>
#include <QTimer>

#include <vlc/vlc.h>
#include <vlc_common.h>
#include <vlc_fourcc.h>

#include <atomic>
#include <mutex>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void KdVlcRelease::operator()(libvlc_instance_t *instance) const
{
    libvlc_release(instance);
}

void KdVlcRelease::operator()(libvlc_media_player_t *player) const
{
    libvlc_media_player_release(player);
}

void KdVlcRelease::operator()(libvlc_media_t *media) const
{
    libvlc_media_release(media);
}

// The job holds its own reference to the player, so that the picture can
// still be taken after the player was replaced.
struct KdSnapshotJob {
    KdVlcHandle<libvlc_media_player_t> player;
    QString folder;
    QString name;
    // The file written, or on failure the name it would have had.
    QString path;
    // Empty when saved, or when the player gave no picture to save.
    QString error;
    bool saved = false;
};

// What libVLC's callbacks of one player may touch: the picture size and the
// route to the display, nothing of the window. Lives until its player is
// stopped, after which libVLC calls none of them.
struct KdPlayerSession {
    KdPlayerSession(KdMediaPlayer *owner, KdFrameSink *display, int id, const QString &path, bool held)
        : owner(owner)
        , id(id)
        , path(path)
        , route(display, held)
    {
    }

    KdMediaPlayer *const owner;
    const int id;
    const QString path;
    KdFrameRoute route;
    KdVlcHandle<libvlc_media_player_t> player;
    unsigned width = 0;
    unsigned height = 0;
    unsigned bytes = 0;
    // Set by the first frame format or time change: a file that ends
    // without either never played.
    std::atomic<bool> started{false};
    // GUI thread only: whether a prepared player reached Playing, or its
    // first picture and the pause, while it waited for its turn, and whether
    // it was let run on before its turn.
    bool reachedPlaying = false;
    bool waitsPaused = false;
    bool runsAhead = false;
    // GUI thread only: the commands given to the player, the one that
    // paused it if that pause may turn quiet, and whether its route keeps
    // the paused picture back.
    int commands = 0;
    int quietPause = -1;
    bool quiet = false;
    // Guards libVLC's latest time report and when it came: its event thread
    // writes them, the GUI thread reads them for the clock.
    QMutex reportLock;
    qint64 reportTime = -1;
    qint64 reportAtNs = 0;
};

namespace {

qint64 steadyNs()
{
    static QElapsedTimer clock;
    static std::once_flag started;
    std::call_once(started, [] { clock.start(); });
    return clock.nsecsElapsed();
}

// A pause turns quiet only this long after the last jump (an open or a
// seek), whose picture has long been shown by then, and this long after
// libVLC says it paused, by when the pictures on their way have come.
const qint64 kSteadyBeforeQuietNs = 1000000000LL;
const int kQuietAfterPausedMs = 250;

const libvlc_event_type_t kPlayerEvents[] = {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerTimeChanged,
                                             libvlc_MediaPlayerPaused,
                                             libvlc_MediaPlayerPlaying, libvlc_MediaPlayerEncounteredError};

// Runs on libVLC's threads. Its verbose log is developer output: it goes to
// the debug level, so a terminal stays quiet unless debug is asked for.
void onVlcLog(void *, int level, const libvlc_log_t *, const char *format, va_list args)
{
    if (!lcPlayback().isDebugEnabled())
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    qCDebug(lcPlayback, "libvlc(%d): %s", level, text);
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

// The first offers are the hardware decoders' opaque surfaces, which have no
// planes we could read: refusing them makes libVLC decode in software and
// ask again with I420. The size offered is the decoder's padded one; keeping
// it would make libVLC scale the picture into the padding, so the picture's
// own size is taken instead, with rows exactly as wide as the picture, the
// dense layout the renderer reads.
unsigned onVideoFormat(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches,
                       unsigned *lines)
{
    auto *session = static_cast<KdPlayerSession *>(*opaque);
    const vlc_chroma_description_t *offered = vlc_fourcc_GetChromaDescription(fourccOf(chroma));
    if (!offered || offered->plane_count == 0)
        return 0;

    unsigned pictureWidth = *width;
    unsigned pictureHeight = *height;
    if (libvlc_video_get_size(session->player.get(), 0, &pictureWidth, &pictureHeight) != 0 || pictureWidth == 0
        || pictureHeight == 0) {
        pictureWidth = *width;
        pictureHeight = *height;
    }
    *width = pictureWidth;
    *height = pictureHeight;

    std::memcpy(chroma, "I420", 5);
    session->width = pictureWidth;
    session->height = pictureHeight;
    session->started = true;
    qCDebug(lcPlayback) << pictureWidth << pictureHeight;

    const vlc_chroma_description_t *description = vlc_fourcc_GetChromaDescription(VLC_CODEC_YV12);
    const unsigned size = computePlaneLayout(geometryOf(description), pictureWidth, pictureHeight, pitches, lines);
    pitches[0] = pictureWidth;
    pitches[1] = pictureWidth / 2;
    pitches[2] = pictureWidth / 2;
    qCDebug(lcPlayback) << "=========width" << pictureWidth << "height" << pictureHeight << "buffersize" << size;

    session->bytes = size;
    KdMediaPlayer *owner = session->owner;
    const int id = session->id;
    QMetaObject::invokeMethod(
        owner, [owner, id, pictureWidth, pictureHeight] { owner->deliverVideoSize(id, int(pictureWidth), int(pictureHeight)); },
        Qt::QueuedConnection);
    return size;
}

// libVLC copies each picture it shows into the display's buffer, the only
// copy of it made.
void *onVideoLock(void *opaque, void **planes)
{
    auto *session = static_cast<KdPlayerSession *>(opaque);
    const unsigned w = session->width;
    const unsigned h = session->height;
    auto *frame = static_cast<char *>(session->route.lockFrame(int(w), int(h), int(session->bytes)));
    planes[0] = frame;
    planes[1] = frame + w * h;
    planes[2] = frame + w * h * 5 / 4;
    return nullptr;
}

// A prepared player is paused at its first picture until its turn comes.
void onVideoUnlock(void *opaque, void *, void *const *)
{
    auto *session = static_cast<KdPlayerSession *>(opaque);
    session->route.unlockFrame();
    if (session->route.takeFirstPicture()) {
        KdMediaPlayer *owner = session->owner;
        const int id = session->id;
        QMetaObject::invokeMethod(owner, [owner, id] { owner->deliverFirstPicture(id); }, Qt::QueuedConnection);
    }
}

void onVideoDisplay(void *, void *)
{
}

// Runs on libVLC's event thread: the event travels to the owner's thread
// with the number of its player.
void onMediaPlayerEvent(const libvlc_event_t *event, void *data)
{
    auto *session = static_cast<KdPlayerSession *>(data);
    if (event->type == libvlc_MediaPlayerTimeChanged) {
        session->started = true;
        QMutexLocker report(&session->reportLock);
        session->reportTime = event->u.media_player_time_changed.new_time;
        session->reportAtNs = steadyNs();
    }
    KdMediaPlayer *owner = session->owner;
    const int id = session->id;
    const int type = event->type;
    QMetaObject::invokeMethod(owner, [owner, id, type] { owner->deliverEvent(id, type); }, Qt::QueuedConnection);
}

// libVLC hands a snapshot's file name to the video output through one
// variable of the player: snapshots taken side by side would swap names and
// leave one without a picture, so they take turns on this lock.
QMutex snapshotTurn;

// On a snapshot thread, which holds a reference to the player. libVLC
// writes its snapshots as PNG whatever the name says, so the picture goes
// through a temporary file and is stored as the JPEG its name promises.
void runSnapshot(void *arg)
{
    auto *job = static_cast<KdSnapshotJob *>(arg);
    QTemporaryFile grab(QDir::tempPath() + QStringLiteral("/pelmora-snapshot-XXXXXX.png"));
    if (grab.open()) {
        grab.close();
        QMutexLocker turn(&snapshotTurn);
        const bool taken
            = libvlc_video_take_snapshot(job->player.get(), 0, QFile::encodeName(grab.fileName()).constData(), 0, 0) == 0;
        turn.unlock();
        if (taken) {
            const QImage picture(grab.fileName());
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            if (!picture.isNull() && buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG")) {
                // A folder that cannot be made is reported by the write with its reason.
                QDir().mkpath(job->folder);
                const QString written = SafeFile::saveNew(job->folder, job->name, QStringLiteral(".jpg"), jpeg,
                                                          &job->error);
                job->saved = !written.isEmpty();
                if (job->saved)
                    job->path = written;
            }
        }
    }
}

} // namespace

KdMediaPlayer::KdMediaPlayer(KdFrameSink *display, QObject *parent)
    : QObject(parent)
    , m_display(display)
{
    // Without the preview libVLC would draw the snapshot's file name and a
    // thumbnail over the picture. It writes its start-up lines to standard
    // error before its log is routed: verbose only when they are asked for.
    const char *const arguments[] = {lcPlayback().isDebugEnabled() ? "--verbose=2" : "--quiet",
                                     "--no-snapshot-preview"};
    m_instance.reset(libvlc_new(2, arguments));
    if (m_instance)
        libvlc_log_set(m_instance.get(), onVlcLog, nullptr);
}

KdMediaPlayer::~KdMediaPlayer()
{
    // Each waits for its snapshot to finish.
    for (const auto &snapshot : qAsConst(m_snapshots)) {
        delete snapshot.first;
        delete snapshot.second;
    }
    releaseSession(m_prepared);
    releaseSession(m_session);
}

bool KdMediaPlayer::isReady() const
{
    return m_instance != nullptr;
}

void KdMediaPlayer::warmUp()
{
    if (!m_instance || m_session || m_prepared)
        return;
    libvlc_media_player_release(libvlc_media_player_new(m_instance.get()));
}

bool KdMediaPlayer::open(const QString &path)
{
    if (m_prepared && m_prepared->path == path) {
        takeOverPrepared();
        return true;
    }
    dropPrepared();
    std::unique_ptr<KdPlayerSession> session = startSession(path, false);
    if (!session)
        return false;
    releaseSession(m_session);
    m_session = std::move(session);
    restartClock();
    applySound();
    libvlc_media_player_play(m_session->player.get());
    return true;
}

bool KdMediaPlayer::prepare(const QString &path)
{
    if (m_prepared && m_prepared->path == path)
        return true;
    return startPrepared(path, true);
}

// Only one player ever writes into the display: the one playing goes first.
bool KdMediaPlayer::prepareOnDisplay(const QString &path)
{
    releaseSession(m_session);
    return startPrepared(path, false);
}

bool KdMediaPlayer::startPrepared(const QString &path, bool held)
{
    dropPrepared();
    m_prepared = startSession(path, held);
    if (!m_prepared)
        return false;
    libvlc_audio_set_mute(m_prepared->player.get(), 1);
    libvlc_media_player_play(m_prepared->player.get());
    return true;
}

void KdMediaPlayer::dropPrepared()
{
    releaseSession(m_prepared);
}

QString KdMediaPlayer::preparedPath() const
{
    return m_prepared ? m_prepared->path : QString();
}

bool KdMediaPlayer::preparedWaits() const
{
    return m_prepared && m_prepared->waitsPaused;
}

void KdMediaPlayer::runPreparedAhead()
{
    if (!m_prepared || m_prepared->runsAhead)
        return;
    m_prepared->runsAhead = true;
    if (m_prepared->waitsPaused) {
        m_prepared->waitsPaused = false;
        libvlc_media_player_set_pause(m_prepared->player.get(), 0);
    }
}

std::unique_ptr<KdPlayerSession> KdMediaPlayer::startSession(const QString &path, bool held)
{
    const KdVlcHandle<libvlc_media_t> media(m_instance ? libvlc_media_new_path(m_instance.get(), path.toUtf8().constData())
                                                       : nullptr);
    if (!media)
        return nullptr;
    auto session = std::make_unique<KdPlayerSession>(this, m_display, ++m_lastPlayerId, path, held);
    if (!m_withSound)
        libvlc_media_add_option(media.get(), ":no-audio");
    session->player.reset(libvlc_media_player_new_from_media(media.get()));
    libvlc_video_set_callbacks(session->player.get(), onVideoLock, onVideoUnlock, onVideoDisplay, session.get());
    libvlc_video_set_format_callbacks(session->player.get(), onVideoFormat, nullptr);
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(session->player.get());
    for (libvlc_event_type_t type : kPlayerEvents)
        libvlc_event_attach(events, type, onMediaPlayerEvent, session.get());
    return session;
}

// The player that played stops before the prepared one's picture is handed
// to the display, so only one of them ever writes into it. A prepared player
// that is still starting or runs ahead goes on as it is; one that waits
// paused resumes, and announces itself by its Playing event. One that
// reached Playing before its turn, and is not paused, is announced here.
void KdMediaPlayer::takeOverPrepared()
{
    releaseSession(m_session);
    m_session = std::move(m_prepared);
    m_session->route.release();
    restartClock();
    applySound();
    if (m_session->waitsPaused) {
        libvlc_media_player_set_pause(m_session->player.get(), 0);
    } else if (m_session->reachedPlaying) {
        const int id = m_session->id;
        QMetaObject::invokeMethod(this, [this, id] { deliverEvent(id, libvlc_MediaPlayerPlaying); },
                                  Qt::QueuedConnection);
    }
}

void KdMediaPlayer::stop()
{
    if (m_session)
        libvlc_media_player_stop(m_session->player.get());
}

// Stopping joins libVLC's decoder and video threads, and detaching returns
// only once no event callback runs: nothing can reach the session after.
void KdMediaPlayer::releaseSession(std::unique_ptr<KdPlayerSession> &session)
{
    if (!session)
        return;
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(session->player.get());
    for (libvlc_event_type_t type : kPlayerEvents)
        libvlc_event_detach(events, type, onMediaPlayerEvent, session.get());
    libvlc_media_player_stop(session->player.get());
    session.reset();
}

bool KdMediaPlayer::hasPlayer() const
{
    return m_session != nullptr;
}

int KdMediaPlayer::playerId() const
{
    return m_session ? m_session->id : 0;
}

libvlc_media_player_t *KdMediaPlayer::handle() const
{
    return m_session ? m_session->player.get() : nullptr;
}

libvlc_media_player_t *KdMediaPlayer::preparedHandle() const
{
    return m_prepared ? m_prepared->player.get() : nullptr;
}

void KdMediaPlayer::setPause(bool pause)
{
    if (!m_session)
        return;
    noteCommand();
    if (pause && isClockSettled() && steadyNs() - m_seekAtNs >= kSteadyBeforeQuietNs)
        m_session->quietPause = m_session->commands;
    rebaseClock();
    m_paused = pause;
    libvlc_media_player_set_pause(m_session->player.get(), pause ? 1 : 0);
}

// Before libVLC is told: a picture that follows from the command passes.
void KdMediaPlayer::noteCommand()
{
    ++m_session->commands;
    if (m_session->quiet) {
        m_session->quiet = false;
        m_session->route.release();
    }
}

// Paused, libVLC hands the picture shown over again about 13 times a
// second, each costing the display a comparison of the whole picture. Once
// a pause has settled with no other command since, those are kept back in
// the route; the next command lets pictures through again.
void KdMediaPlayer::quietenPause()
{
    if (m_session->quietPause != m_session->commands)
        return;
    const int id = m_session->id;
    const int commands = m_session->commands;
    QTimer::singleShot(kQuietAfterPausedMs, this, [this, id, commands] {
        if (!m_session || m_session->id != id || m_session->commands != commands || m_session->quiet)
            return;
        m_session->quiet = true;
        m_session->route.hold();
    });
}

qint64 KdMediaPlayer::time() const
{
    return m_session ? libvlc_media_player_get_time(m_session->player.get()) : 0;
}

qint64 KdMediaPlayer::length() const
{
    return m_session ? libvlc_media_player_get_length(m_session->player.get()) : 0;
}

float KdMediaPlayer::position() const
{
    return m_session ? libvlc_media_player_get_position(m_session->player.get()) : -1.0f;
}

void KdMediaPlayer::setTime(qint64 milliseconds)
{
    if (!m_session)
        return;
    noteCommand();
    m_clockTime = m_seekTarget = qMax<qint64>(0, milliseconds);
    m_clockAtNs = m_seekAtNs = steadyNs();
    libvlc_media_player_set_time(m_session->player.get(), milliseconds);
}

void KdMediaPlayer::setPosition(float position)
{
    if (!m_session)
        return;
    noteCommand();
    m_clockTime = m_seekTarget = qint64(qBound(0.0f, position, 1.0f) * length());
    m_clockAtNs = m_seekAtNs = steadyNs();
    libvlc_media_player_set_position(m_session->player.get(), position);
}

void KdMediaPlayer::setRate(float rate)
{
    if (!m_session)
        return;
    noteCommand();
    rebaseClock();
    m_rate = rate;
    libvlc_media_player_set_rate(m_session->player.get(), rate);
}

qint64 KdMediaPlayer::clockTime() const
{
    qint64 time = m_clockTime;
    qint64 atNs = m_clockAtNs;
    if (m_session && isClockSettled()) {
        QMutexLocker report(&m_session->reportLock);
        if (m_session->reportTime >= 0 && m_session->reportAtNs > atNs) {
            time = m_session->reportTime;
            atNs = m_session->reportAtNs;
        }
    }
    if (m_paused)
        return time;
    return time + qint64(double(steadyNs() - atNs) * m_rate / 1e6);
}

double KdMediaPlayer::frameRate() const
{
    if (!m_session)
        return 0.0;
    libvlc_media_t *media = libvlc_media_player_get_media(m_session->player.get());
    if (!media)
        return 0.0;
    double rate = 0.0;
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(media, &tracks);
    for (unsigned i = 0; i < count && rate == 0.0; ++i) {
        if (tracks[i]->i_type == libvlc_track_video && tracks[i]->video->i_frame_rate_den > 0)
            rate = double(tracks[i]->video->i_frame_rate_num) / tracks[i]->video->i_frame_rate_den;
    }
    libvlc_media_tracks_release(tracks, count);
    libvlc_media_release(media);
    return rate;
}

bool KdMediaPlayer::isClockSettled() const
{
    return m_session && m_seekTarget < 0;
}

// A report that came after the seek but still tells of the time before it
// is not the seek's; a seek that never reports is given up after a while.
void KdMediaPlayer::settleClock()
{
    if (!m_session || m_seekTarget < 0)
        return;
    QMutexLocker report(&m_session->reportLock);
    const qint64 expected = m_seekTarget + qint64(double(m_session->reportAtNs - m_seekAtNs) * m_rate / 1e6);
    if ((m_session->reportAtNs > m_seekAtNs && qAbs(m_session->reportTime - expected) < 1000)
        || steadyNs() - m_seekAtNs > 2000000000LL)
        m_seekTarget = -1;
}

// A new file starts at 0, unsettled until libVLC tells its first time.
void KdMediaPlayer::restartClock()
{
    m_paused = false;
    m_clockTime = 0;
    m_clockAtNs = steadyNs();
    m_seekTarget = 0;
    m_seekAtNs = m_clockAtNs;
}

void KdMediaPlayer::rebaseClock()
{
    const qint64 now = steadyNs();
    m_clockTime = clockTime();
    m_clockAtNs = now;
}

void KdMediaPlayer::setWithSound(bool withSound)
{
    m_withSound = withSound;
}

int KdMediaPlayer::volume() const
{
    return m_session ? libvlc_audio_get_volume(m_session->player.get()) : -1;
}

void KdMediaPlayer::setVolume(int percent)
{
    m_volume = percent;
    if (m_session)
        libvlc_audio_set_volume(m_session->player.get(), percent);
}

bool KdMediaPlayer::isMuted() const
{
    return m_muted;
}

void KdMediaPlayer::setMuted(bool muted)
{
    m_muted = muted;
    if (m_session)
        libvlc_audio_set_mute(m_session->player.get(), muted ? 1 : 0);
}

// The sound output of a new player starts at full volume, unmuted; a
// started output can reset it, so it is applied again at Playing.
void KdMediaPlayer::applySound()
{
    if (!m_session)
        return;
    if (m_volume >= 0)
        libvlc_audio_set_volume(m_session->player.get(), m_volume);
    libvlc_audio_set_mute(m_session->player.get(), m_muted ? 1 : 0);
}

void KdMediaPlayer::takeSnapshot(const QString &folder, const QString &name)
{
    if (!m_session)
        return;
    libvlc_media_player_retain(m_session->player.get());
    auto *job = new KdSnapshotJob{KdVlcHandle<libvlc_media_player_t>(m_session->player.get()), folder, name,
                                  folder + QLatin1Char('/') + name + ".jpg"};
    auto *thread = new KdDecodeThread(runSnapshot, job);
    m_snapshots << qMakePair(thread, job);
    connect(thread, &QThread::finished, this, [this, thread, job] {
        m_snapshots.removeOne(qMakePair(thread, job));
        emit snapshotTaken(job->path, job->saved, job->error);
        delete job;
        thread->deleteLater();
    });
    thread->start(QThread::InheritPriority);
}

void KdMediaPlayer::deliverEvent(int playerId, int eventType)
{
    if (m_prepared && playerId == m_prepared->id) {
        preparedEvent(eventType);
        return;
    }
    if (!m_session || playerId != m_session->id)
        return;
    switch (eventType) {
    case libvlc_MediaPlayerPlaying:
        applySound();
        emit playing();
        break;
    case libvlc_MediaPlayerTimeChanged:
        settleClock();
        emit timeChanged();
        break;
    case libvlc_MediaPlayerPaused:
        quietenPause();
        break;
    case libvlc_MediaPlayerEndReached:
        if (m_session->started)
            emit endReached();
        else
            emit error();
        break;
    case libvlc_MediaPlayerEncounteredError:
        emit error();
        break;
    default:
        break;
    }
}

// A started sound output may reset the mute, so a prepared player is muted
// again at Playing. One that fails is dropped: opened in its turn, it fails
// again and says so then.
void KdMediaPlayer::preparedEvent(int eventType)
{
    switch (eventType) {
    case libvlc_MediaPlayerPlaying:
        m_prepared->reachedPlaying = true;
        libvlc_audio_set_mute(m_prepared->player.get(), 1);
        break;
    case libvlc_MediaPlayerEndReached:
    case libvlc_MediaPlayerEncounteredError:
        qCDebug(lcPlayback) << "prepared player failed on" << m_prepared->path;
        dropPrepared();
        emit preparedSettled();
        break;
    default:
        break;
    }
}

void KdMediaPlayer::deliverFirstPicture(int playerId)
{
    if (!m_prepared || playerId != m_prepared->id || m_prepared->runsAhead)
        return;
    libvlc_media_player_set_pause(m_prepared->player.get(), 1);
    m_prepared->waitsPaused = true;
    emit preparedSettled();
}

void KdMediaPlayer::deliverVideoSize(int playerId, int width, int height)
{
    if (m_session && playerId == m_session->id)
        emit videoSizeChanged(width, height);
}
