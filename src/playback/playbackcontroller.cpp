#include "playback/playbackcontroller.h"

#include "playback/channelsync.h"
#include "playback/kdmediaplayer.h"
#include "playback/playbacklog.h"
#include "playback/playbackcontrols.h"

namespace {

// Often enough to catch a lag before it shows, seldom enough that each
// measure sees a fresh time report of libVLC (about four a second).
const int kSyncIntervalMs = 250;
// One frame at 30 fps, for files whose rate libVLC does not tell.
const qint64 kDefaultFrameMs = 33;
// How long the ready players of a starting moment wait for the others.
const int kMostStartWaitMs = 1500;

} // namespace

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
    connect(&m_runAhead, &QTimer::timeout, this, [this] {
        m_player->runPreparedAhead();
        for (const Channel &channel : qAsConst(m_channels)) {
            if (channel.player)
                channel.player->runPreparedAhead();
        }
    });
    connect(m_player, &KdMediaPlayer::endReached, this, &PlaybackController::stopPlaySignal);
    connect(m_player, &KdMediaPlayer::error, this, &PlaybackController::playError);
    connect(m_player, &KdMediaPlayer::snapshotTaken, this, &PlaybackController::snapshotTaken);
    connect(m_player, &KdMediaPlayer::preparedSettled, this, &PlaybackController::startWhenAllWait);
    m_startTogether.setSingleShot(true);
    m_startTogether.setInterval(kMostStartWaitMs);
    connect(&m_startTogether, &QTimer::timeout, this, &PlaybackController::startTogether);
    m_syncTimer.setInterval(kSyncIntervalMs);
    connect(&m_syncTimer, &QTimer::timeout, this, &PlaybackController::keepChannelsInStep);
    // On the first idle turn, not in the turn that lists and opens a folder.
    QTimer::singleShot(0, m_player, &KdMediaPlayer::warmUp);
}

void PlaybackController::addChannel(KdFrameSink *sink)
{
    m_channels.append(Channel{sink, nullptr, QString(), false});
}

// Made at the first moment with channels: a viewer of one-channel cards
// starts no engine it does not use.
KdMediaPlayer *PlaybackController::channelEngine(int index)
{
    Channel &channel = m_channels[index];
    if (channel.player)
        return channel.player;
    auto *player = new KdMediaPlayer(channel.sink, this);
    player->setWithSound(false);
    channel.player = player;
    connect(player, &KdMediaPlayer::playing, this, [this, player] { player->setRate(m_rate); });
    // A channel shorter than the main one stops by itself; the main one's end
    // decides.
    connect(player, &KdMediaPlayer::endReached, this, [this, index] { m_channels[index].playing = false; });
    connect(player, &KdMediaPlayer::error, this, [this, index] {
        qCWarning(lcPlayback) << "channel" << index + 1 << "cannot be played";
        m_channels[index].playing = false;
    });
    connect(player, &KdMediaPlayer::snapshotTaken, this, &PlaybackController::snapshotTaken);
    connect(player, &KdMediaPlayer::preparedSettled, this, &PlaybackController::startWhenAllWait);
    return player;
}

int PlaybackController::channelCount() const
{
    int count = 0;
    for (const Channel &channel : m_channels)
        count += channel.playing ? 1 : 0;
    return count;
}

// A moment that starts has its file, though none of its players plays yet.
bool PlaybackController::hasFile() const
{
    return m_player->hasPlayer() || m_startTogether.isActive();
}

// The channels of a moment start together: each is prepared, paused at its
// first picture, and all are let go at once when the last is ready (or
// after a while, whatever is ready by then). One started before the others
// would be frames ahead before the first measure. Each first picture shows
// as soon as it is decoded: the pictures of a moment do not wait for one
// another, only the playing does. A moment set up next was prepared, and is
// let go, the same way, its pictures kept back until then.
bool PlaybackController::open(const QString &path, const QStringList &channelPaths)
{
    m_upNext.clear();
    m_upNextChannels.clear();
    m_upNextPrepared = false;
    m_runAhead.stop();
    m_startTogether.stop();
    const bool together = !channelPaths.isEmpty() && !m_channels.isEmpty() && m_player->preparedPath() != path
        && m_player->prepareOnDisplay(path);
    if (!together && !m_player->open(path))
        return false;
    for (int i = 0; i < m_channels.size(); ++i) {
        Channel &channel = m_channels[i];
        if (i < channelPaths.size()) {
            KdMediaPlayer *player = channelEngine(i);
            channel.path = channelPaths.at(i);
            channel.playing = together ? player->prepareOnDisplay(channel.path) : player->open(channel.path);
        } else if (channel.player) {
            // Nothing of the previous moment may linger in a channel.
            channel.player->dropPrepared();
            channel.player->stop();
            channel.playing = false;
        }
    }
    setState(PlayStatePlaying);
    if (together) {
        m_startPath = path;
        m_startTogether.start();
    }
    followPlayState();
    return true;
}

// A player that failed meanwhile holds up nothing: opened in its turn, it
// fails again and says so.
void PlaybackController::startWhenAllWait()
{
    if (!m_startTogether.isActive())
        return;
    auto settled = [](const KdMediaPlayer *player) {
        return player->preparedWaits() || player->preparedPath().isEmpty();
    };
    bool ready = settled(m_player);
    for (const Channel &channel : qAsConst(m_channels))
        ready = ready && (!channel.playing || settled(channel.player));
    if (ready)
        startTogether();
}

void PlaybackController::startTogether()
{
    m_startTogether.stop();
    // Opened in its turn, a file that failed while prepared reports it now.
    if (!m_player->open(m_startPath)) {
        emit playError();
        return;
    }
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.playing)
            channel.player->open(channel.path);
    }
}

// A prepared player may run ahead by now: it would play on unseen.
void PlaybackController::pause()
{
    dropPrepared();
    m_player->setPause(true);
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.playing)
            channel.player->setPause(true);
    }
    setState(PlayStatePaused);
    followPlayState();
}

void PlaybackController::resume()
{
    if (!hasFile())
        return;
    m_player->setPause(false);
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.playing)
            channel.player->setPause(false);
    }
    setState(PlayStatePlaying);
    followPlayState();
}

void PlaybackController::stop()
{
    m_startTogether.stop();
    dropPrepared();
    m_player->stop();
    for (Channel &channel : m_channels) {
        if (channel.player)
            channel.player->stop();
        channel.playing = false;
    }
    m_resumeAfterScrub = false;
    setState(PlayStateStopped);
    followPlayState();
}

void PlaybackController::setRate(float rate)
{
    if (rate == m_rate)
        return;
    m_rate = rate;
    m_player->setRate(rate);
    scheduleRunAhead();
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.playing)
            channel.player->setRate(rate);
    }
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
    if (m_state == PlayStateStopped || !hasFile())
        return;
    dropPrepared();
    seekAll(milliseconds);
    emit updateProgressSignal();
}

void PlaybackController::seekAll(qint64 milliseconds)
{
    m_player->setTime(milliseconds);
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.playing)
            channel.player->setTime(milliseconds);
    }
}

// The channels go to the main one's time there, as their lengths may differ
// by a frame or two.
void PlaybackController::seekToPosition(float position)
{
    if (!hasFile())
        return;
    dropPrepared();
    m_player->setPosition(position);
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.playing)
            channel.player->setTime(qint64(double(position) * m_player->length()));
    }
    emit updateProgressSignal();
}

void PlaybackController::step(bool forward)
{
    if (m_state == PlayStatePlaying)
        pause();
    if (m_state == PlayStateStopped || !hasFile()) {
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

void PlaybackController::takeSnapshot(const QString &folder, const QStringList &names)
{
    if (m_state == PlayStateStopped || names.isEmpty())
        return;
    m_player->takeSnapshot(folder, names.first());
    int next = 1;
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.playing && next < names.size())
            channel.player->takeSnapshot(folder, names.at(next++));
    }
}

void PlaybackController::followPlayState()
{
    if (m_state == PlayStatePlaying && channelCount() > 0)
        m_syncTimer.start();
    else
        m_syncTimer.stop();
}

void PlaybackController::keepChannelsInStep()
{
    if (!m_player->isClockSettled())
        return;
    const double fps = m_player->frameRate();
    const qint64 frameMs = fps > 1.0 ? qint64(1000.0 / fps) : kDefaultFrameMs;
    const qint64 mainTime = m_player->clockTime();
    for (const Channel &channel : qAsConst(m_channels)) {
        if (!channel.playing || !channel.player->isClockSettled())
            continue;
        const qint64 lag = mainTime - channel.player->clockTime();
        const ChannelCorrection correction = channelCorrection(lag, frameMs, m_rate);
        qCDebug(lcPlayback) << "channel lag" << lag << "ms, rate" << correction.rate << "seek" << correction.seek;
        if (correction.seek)
            channel.player->setTime(mainTime);
        else if (correction.rate != channel.player->rate())
            channel.player->setRate(correction.rate);
    }
}

void PlaybackController::setUpNext(const QString &path, const QStringList &channelPaths)
{
    if (path == m_upNext && channelPaths == m_upNextChannels)
        return;
    m_upNext = path;
    m_upNextChannels = channelPaths;
    // Nothing is set up next while a moment starts: its own players wait.
    if (!m_startTogether.isActive())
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
    for (int i = 0; i < m_upNextChannels.size() && i < m_channels.size(); ++i)
        channelEngine(i)->prepare(m_upNextChannels.at(i));
}

// Again at every time change: the nearer the end, the better the estimate.
void PlaybackController::scheduleRunAhead()
{
    if (m_upNextPrepared && m_state == PlayStatePlaying)
        m_runAhead.start(int(runAheadDelay(m_player->time(), m_player->length(), m_rate)));
}

// An intent while a moment starts lets it start first, to act on it.
void PlaybackController::dropPrepared()
{
    if (m_startTogether.isActive())
        startTogether();
    m_runAhead.stop();
    m_upNextPrepared = false;
    m_player->dropPrepared();
    for (const Channel &channel : qAsConst(m_channels)) {
        if (channel.player)
            channel.player->dropPrepared();
    }
}

void PlaybackController::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
