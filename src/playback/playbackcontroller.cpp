#include "playback/playbackcontroller.h"

#include "playback/kdmediaplayer.h"
#include "playback/playbackcontrols.h"

PlaybackController::PlaybackController(KdFrameSink *sink, QObject *parent)
    : QObject(parent)
    , m_player(new KdMediaPlayer(sink, this))
{
    // A new player starts at the normal rate, and so does a resumed one:
    // the chosen rate is applied again at every Playing event.
    connect(m_player, &KdMediaPlayer::playing, this, [this] {
        m_player->setRate(m_rate);
        emit updateVideoinfoSignal();
    });
    connect(m_player, &KdMediaPlayer::timeChanged, this, [this] {
        prepareUpNextIfDue();
        scheduleRunAhead();
        emit updateProgressSignal();
    });
    m_runAhead.setSingleShot(true);
    connect(&m_runAhead, &QTimer::timeout, m_player, &KdMediaPlayer::runPreparedAhead);
    connect(m_player, &KdMediaPlayer::endReached, this, &PlaybackController::stopPlaySignal);
    connect(m_player, &KdMediaPlayer::error, this, &PlaybackController::playError);
    connect(m_player, &KdMediaPlayer::snapshotTaken, this, &PlaybackController::snapshotTaken);
}

bool PlaybackController::hasFile() const
{
    return m_player->hasPlayer();
}

bool PlaybackController::open(const QString &path)
{
    m_upNext.clear();
    m_upNextPrepared = false;
    m_runAhead.stop();
    if (!m_player->open(path))
        return false;
    setState(PlayStatePlaying);
    return true;
}

// A prepared player may run ahead by now: it would play on unseen.
void PlaybackController::pause()
{
    dropPrepared();
    m_player->setPause(true);
    setState(PlayStatePaused);
}

void PlaybackController::resume()
{
    if (!m_player->hasPlayer())
        return;
    m_player->setPause(false);
    setState(PlayStatePlaying);
}

void PlaybackController::stop()
{
    dropPrepared();
    m_player->stop();
    m_resumeAfterScrub = false;
    setState(PlayStateStopped);
}

void PlaybackController::setRate(float rate)
{
    if (rate == m_rate)
        return;
    m_rate = rate;
    m_player->setRate(rate);
    scheduleRunAhead();
    emit rateChanged(rate);
}

int PlaybackController::volume() const
{
    return m_player->volume();
}

void PlaybackController::setVolume(int percent)
{
    m_player->setVolume(percent);
}

bool PlaybackController::isMuted() const
{
    return m_player->isMuted();
}

void PlaybackController::setMuted(bool muted)
{
    m_player->setMuted(muted);
}

qint64 PlaybackController::time() const
{
    return m_player->time();
}

qint64 PlaybackController::length() const
{
    return m_player->length();
}

float PlaybackController::position() const
{
    return m_player->position();
}

void PlaybackController::seek(qint64 milliseconds)
{
    if (m_state == PlayStateStopped || !m_player->hasPlayer())
        return;
    dropPrepared();
    m_player->setTime(milliseconds);
    emit updateProgressSignal();
}

void PlaybackController::seekToPosition(float position)
{
    if (!m_player->hasPlayer())
        return;
    dropPrepared();
    m_player->setPosition(position);
    emit updateProgressSignal();
}

void PlaybackController::step(bool forward)
{
    if (m_state == PlayStatePlaying)
        pause();
    if (m_state == PlayStateStopped || !m_player->hasPlayer()) {
        emit updateProgressSignal();
        return;
    }
    const qint64 time = m_player->time();
    seek(forward ? stepForwardTime(time, m_player->length()) : stepBackTime(time));
}

void PlaybackController::beginScrub()
{
    m_resumeAfterScrub = m_state == PlayStatePlaying;
    pause();
}

// A playback stopped meanwhile has nothing to resume.
void PlaybackController::endScrub()
{
    if (!m_resumeAfterScrub || m_state == PlayStateStopped)
        return;
    m_resumeAfterScrub = false;
    resume();
}

void PlaybackController::takeSnapshot(const QString &folder, const QString &name)
{
    if (m_state != PlayStateStopped)
        m_player->takeSnapshot(folder, name);
}

void PlaybackController::setUpNext(const QString &path)
{
    if (path == m_upNext)
        return;
    m_upNext = path;
    dropPrepared();
    prepareUpNextIfDue();
}

// Only while playing: a paused or dragged playback may never reach the end.
// Once per play to the end: a file that fails while prepared is not tried
// again before its turn.
void PlaybackController::prepareUpNextIfDue()
{
    if (m_upNext.isEmpty() || m_upNextPrepared || m_state != PlayStatePlaying)
        return;
    if (!prepareAheadDue(m_player->time(), m_player->length(), m_rate))
        return;
    m_upNextPrepared = true;
    m_player->prepare(m_upNext);
}

// Again at every time change: the nearer the end, the better the estimate.
void PlaybackController::scheduleRunAhead()
{
    if (m_upNextPrepared && m_state == PlayStatePlaying)
        m_runAhead.start(int(runAheadDelay(m_player->time(), m_player->length(), m_rate)));
}

void PlaybackController::dropPrepared()
{
    m_runAhead.stop();
    m_upNextPrepared = false;
    m_player->dropPrepared();
}

void PlaybackController::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
