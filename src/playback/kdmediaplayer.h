#ifndef KDMEDIAPLAYER_H
#define KDMEDIAPLAYER_H

#include <QList>
#include <QPair>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class KdDecodeThread;
class KdFrameSink;
struct KdPlayerSession;
struct KdSnapshotJob;
struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;

// Releases the libVLC object it holds as it goes out of scope.
struct KdVlcRelease {
    void operator()(libvlc_instance_t *instance) const;
    void operator()(libvlc_media_player_t *player) const;
    void operator()(libvlc_media_t *media) const;
};
template<typename T>
using KdVlcHandle = std::unique_ptr<T, KdVlcRelease>;

// Owns libVLC: the one instance and the player of the file being played,
// with the callbacks of that player, and the player prepared to follow it.
// libVLC calls back on its own threads with the player's own session;
// events come to this object's thread tagged with their player, and only
// those of the current player become signals. Pictures are decoded straight
// into the frame sink.
class KdMediaPlayer : public QObject
{
    Q_OBJECT

public:
    explicit KdMediaPlayer(KdFrameSink *display, QObject *parent = nullptr);
    ~KdMediaPlayer() override;

    // False when libVLC could not be started: nothing can play.
    bool isReady() const;
    // Makes and releases a player while none plays: the process's first
    // player loads libVLC's sound output (several ms), which the first
    // recording opened then no longer waits for.
    void warmUp();
    // Stops and releases the previous player, then plays path in a new one
    // with the volume and mute of the previous. False when libVLC makes no
    // media of the path; nothing plays then. The player prepared for path
    // takes over at once: its picture is on the display before open returns.
    // A player prepared for another file is dropped.
    bool open(const QString &path);
    // Opens path ahead of its turn in a player of its own, beside the
    // current one: silent, its pictures kept off the display, paused at its
    // first picture. Replaces a player prepared for another file; false when
    // libVLC makes no media of the path.
    bool prepare(const QString &path);
    // As prepare, for a file that starts now beside others: the player
    // playing stops, and the prepared one's first picture goes to the
    // display at once, where it waits paused for open(path).
    bool prepareOnDisplay(const QString &path);
    void dropPrepared();
    // Empty while none is prepared.
    QString preparedPath() const;
    // The prepared player has its first picture and waits paused.
    bool preparedWaits() const;
    // libVLC takes a tenth of a second or more from a resume, as from a
    // start, to the next new picture: the prepared player is let run on,
    // still silent and off the display, just before its turn, so that its
    // pictures flow when it takes over.
    void runPreparedAhead();
    // Stops the player; it stays current, and open starts the next one.
    void stop();
    bool hasPlayer() const;
    // The current player's number: every open makes a new one; 0 before the first.
    int playerId() const;

    void setPause(bool pause);
    qint64 time() const;
    qint64 length() const;
    // 0 to 1; -1 without a player.
    float position() const;
    void setTime(qint64 milliseconds);
    void setPosition(float position);
    void setRate(float rate);
    float rate() const { return m_rate; }
    // libVLC's volume in percent; -1 while the player has no sound output.
    int volume() const;
    void setVolume(int percent);
    bool isMuted() const;
    void setMuted(bool muted);
    // A player without sound decodes none: the other channels of a moment
    // play silent beside the main one. Applies from the next open.
    void setWithSound(bool withSound);

    // The time of the picture showing now, in milliseconds, carried on from
    // libVLC's latest time report at the rate in force (its reports come
    // about four times a second); 0 before the first. Frozen while paused.
    qint64 clockTime() const;
    // Frames a second of the file's video as its header says; 0 when unknown.
    double frameRate() const;
    // False from a seek until libVLC reports a time near its target, and
    // before the first report: clockTime says little meanwhile.
    bool isClockSettled() const;

    // Saves the current picture as the JPEG file name + ".jpg" in folder,
    // creating the folder, on a thread of its own; a name already taken
    // gets a counter ("_2"), so no snapshot replaces another. snapshotTaken
    // follows on this object's thread.
    void takeSnapshot(const QString &folder, const QString &name);

    // For tests and benchmarks that ask libVLC itself.
    libvlc_media_player_t *handle() const;
    libvlc_media_player_t *preparedHandle() const;

    // libVLC's event thread queues each player event here with the number
    // of its player; events of a replaced player are dropped.
    void deliverEvent(int playerId, int eventType);
    void deliverVideoSize(int playerId, int width, int height);
    void deliverFirstPicture(int playerId);

signals:
    // The prepared player waits paused at its first picture, or failed and
    // was dropped.
    void preparedSettled();
    void playing();
    void timeChanged();
    void endReached();
    // libVLC failed on the file, or it ended without showing anything.
    void error();
    void videoSizeChanged(int width, int height);
    // The file written, or the one that could not be; error is the
    // system's reason where it gave one.
    void snapshotTaken(const QString &path, bool saved, const QString &error);

private:
    std::unique_ptr<KdPlayerSession> startSession(const QString &path, bool held);
    bool startPrepared(const QString &path, bool held);
    void takeOverPrepared();
    void preparedEvent(int eventType);
    void releaseSession(std::unique_ptr<KdPlayerSession> &session);
    void noteCommand();
    void quietenPause();
    void applySound();
    // Restarts the clock's carrying-on from its value now.
    void rebaseClock();
    void restartClock();
    void settleClock();

    KdFrameSink *m_display;
    KdVlcHandle<libvlc_instance_t> m_instance;
    std::unique_ptr<KdPlayerSession> m_session;
    std::unique_ptr<KdPlayerSession> m_prepared;
    int m_lastPlayerId = 0;
    int m_volume = -1;
    bool m_muted = false;
    bool m_withSound = true;
    // The clock as the GUI thread last set it; libVLC's reports (in the
    // session) win when newer.
    bool m_paused = false;
    float m_rate = 1.0f;
    qint64 m_clockTime = 0;
    qint64 m_clockAtNs = 0;
    qint64 m_seekTarget = -1;
    qint64 m_seekAtNs = 0;
    QList<QPair<KdDecodeThread *, KdSnapshotJob *>> m_snapshots;
};

#endif // KDMEDIAPLAYER_H
