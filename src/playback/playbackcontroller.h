#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class KdFrameSink;
class KdMediaPlayer;

enum PlayState {
    PlayStateStopped = 0,
    PlayStatePaused = 1,
    PlayStatePlaying = 2,
};

// The playback of one file at a time: wraps the engine and holds the play
// state, the chosen rate, the sound and the pause for a slider drag. The
// controls send it intents; it announces what changed, and the controls and
// read-outs follow. Lives on the GUI thread, as do all its signals.
class PlaybackController : public QObject
{
    Q_OBJECT

public:
    // Frames of every file go to sink.
    explicit PlaybackController(KdFrameSink *sink, QObject *parent = nullptr);

    KdMediaPlayer *player() const { return m_player; }
    int state() const { return m_state; }
    float rate() const { return m_rate; }
    // A player exists for the latest file opened (also while stopped).
    bool hasFile() const;

    // Stops the previous file and plays path; false, and nothing plays,
    // when the engine makes nothing of it. The file set up next shows at
    // once if its player was prepared.
    bool open(const QString &path);
    // The file that plays after the current one (empty: none known). Its
    // player is prepared within the last seconds of the current file, so
    // that open(path) shows its pictures at once; a seek, a step, a pause,
    // Stop or another open drops it, and a later play to the end prepares it
    // again.
    // Each open forgets it: say again what follows the new file.
    void setUpNext(const QString &path);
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

    // As KdMediaPlayer::takeSnapshot, while a file plays or is paused.
    void takeSnapshot(const QString &folder, const QString &name);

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
    void setState(int state);
    void prepareUpNextIfDue();
    void scheduleRunAhead();
    void dropPrepared();

    KdMediaPlayer *m_player;
    QTimer m_runAhead;
    QString m_upNext;
    bool m_upNextPrepared = false;
    int m_state = PlayStateStopped;
    float m_rate = 1.0f;
    bool m_resumeAfterScrub = false;
};
