#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

class KdFrameSink;
class KdMediaPlayer;

enum PlayState {
    PlayStateStopped = 0,
    PlayStatePaused = 1,
    PlayStatePlaying = 2,
};

// The playback of one file at a time, with the other channels of its moment
// beside it: wraps the engines and holds the play state, the chosen rate,
// the sound and the pause for a slider drag. Every intent acts on all
// channels; the main one carries the sound and is the clock the others
// follow. The controls send it intents; it announces what changed (of the
// main one), and the controls and read-outs follow. Lives on the GUI thread,
// as do all its signals.
class PlaybackController : public QObject
{
    Q_OBJECT

public:
    // Frames of every file go to sink.
    explicit PlaybackController(KdFrameSink *sink, QObject *parent = nullptr);

    KdMediaPlayer *player() const { return m_player; }
    // One more channel, silent, showing into sink.
    void addChannel(KdFrameSink *sink);
    // The player of the index-th channel added; null before it played.
    KdMediaPlayer *channelPlayer(int index) const { return m_channels.at(index).player; }
    // The channels playing beside the main one now.
    int channelCount() const;
    int state() const { return m_state; }
    float rate() const { return m_rate; }
    // A player exists for the latest file opened (also while stopped), or
    // its moment is starting.
    bool hasFile() const;

    // Stops the previous file and plays path, and channelPaths in the
    // channels (as many as were added); false, and nothing plays, when the
    // engine makes nothing of path. A channel it makes nothing of stays dark.
    // The file set up next shows at once if its player was prepared.
    bool open(const QString &path, const QStringList &channelPaths = QStringList());
    // The file that plays after the current one (empty: none known), with
    // the other channels of its moment. Their players are prepared within the last seconds of the current file, so
    // that open(path) shows its pictures at once; a seek, a step, a pause,
    // Stop or another open drops it, and a later play to the end prepares it
    // again.
    // Each open forgets it: say again what follows the new file.
    void setUpNext(const QString &path, const QStringList &channelPaths = QStringList());
    void pause();
    // Nothing while no file is open.
    void resume();
    void stop();

    // The rate of the playback now and of every file opened after.
    void setRate(float rate);
    // libVLC's volume in percent; -1 while the player has no sound output.
    int volume() const;
    void setVolume(int percent);
    bool isMuted() const;
    void setMuted(bool muted);

    qint64 time() const;
    qint64 length() const;
    // 0 to 1; -1 without a file.
    float position() const;
    void seek(qint64 milliseconds);
    void seekToPosition(float position);
    // Pauses, then one second back or forward.
    void step(bool forward);
    // A drag of the progress slider pauses the playback and its end
    // resumes it, if it was playing when the drag began.
    void beginScrub();
    void endScrub();

    // As KdMediaPlayer::takeSnapshot, while a file plays or is paused: the
    // main one as names' first, each channel playing as the next.
    void takeSnapshot(const QString &folder, const QStringList &names);

signals:
    void stateChanged(int state);
    void rateChanged(float rate);
    // The file started playing: its length is known now.
    void updateVideoinfoSignal();
    // The playback time moved, by playing or by a seek.
    void updateProgressSignal();
    // The file ended after playing: what plays next follows from it.
    void stopPlaySignal();
    // libVLC failed on the file, or it ended without showing anything.
    void playError();
    void snapshotTaken(const QString &path, bool saved, const QString &error);

private:
    struct Channel {
        KdFrameSink *sink = nullptr;
        KdMediaPlayer *player = nullptr;
        QString path;
        bool playing = false;
    };

    void setState(int state);
    void prepareUpNextIfDue();
    void scheduleRunAhead();
    void dropPrepared();
    KdMediaPlayer *channelEngine(int index);
    void seekAll(qint64 milliseconds);
    // Brings the channels that lag (or lead) back in step.
    void keepChannelsInStep();
    void followPlayState();
    void startWhenAllWait();
    void startTogether();

    KdMediaPlayer *m_player;
    QVector<Channel> m_channels;
    QTimer m_syncTimer;
    // Runs while a moment starts: the longest the ready players wait.
    QTimer m_startTogether;
    QString m_startPath;
    QTimer m_runAhead;
    QString m_upNext;
    QStringList m_upNextChannels;
    bool m_upNextPrepared = false;
    int m_state = PlayStateStopped;
    float m_rate = 1.0f;
    bool m_resumeAfterScrub = false;
};
