#include "playback/playbackcontroller.h"

#include "playback/kdframesink.h"
#include "playback/kdmediaplayer.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QSignalSpy>
#include <QTest>

#include <vlc/vlc.h>

namespace {

QString baseMp4() { return QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"); }

// Counts the pictures; no widget, no window.
class CountingSink : public KdFrameSink
{
public:
    void *lockFrame(int, int, int bytes) override
    {
        buffer.resize(bytes);
        return buffer.data();
    }
    void unlockFrame() override { frames.ref(); }
    QByteArray buffer;
    QAtomicInt frames;
};

int vlcState(PlaybackController *playback)
{
    return int(libvlc_media_player_get_state(playback->player()->handle()));
}

} // namespace

// The controller under a real libVLC playing the fixture tool's base
// recording (3 s), into a sink that only counts.
class TestPlaybackController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stateFollowsIntents();
    void rateKeptAcrossPlayers();
    void scrubResumesOnlyWhatPlayed();
    void endLeadsToPlayNext();

private:
    CountingSink m_sink;
    std::unique_ptr<PlaybackController> m_playback;
};

void TestPlaybackController::init()
{
    m_playback = std::make_unique<PlaybackController>(&m_sink);
    QVERIFY(m_playback->player()->isReady());
}

void TestPlaybackController::cleanup()
{
    m_playback.reset();
}

void TestPlaybackController::stateFollowsIntents()
{
    QSignalSpy states(m_playback.get(), &PlaybackController::stateChanged);
    QVERIFY(m_playback->open(baseMp4()));
    QTRY_VERIFY_WITH_TIMEOUT(m_sink.frames.loadRelaxed() > 0, 10000);
    m_playback->pause();
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_playback.get()), int(libvlc_Paused), 5000);
    // A step moves the time, and says so.
    QSignalSpy progress(m_playback.get(), &PlaybackController::updateProgressSignal);
    m_playback->step(true);
    QVERIFY(!progress.isEmpty());
    m_playback->resume();
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_playback.get()), int(libvlc_Playing), 5000);
    m_playback->step(false);
    QCOMPARE(m_playback->state(), int(PlayStatePaused));
    m_playback->stop();
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_playback.get()), int(libvlc_Stopped), 5000);
    // No seek while stopped.
    progress.clear();
    m_playback->seek(1000);
    QVERIFY(progress.isEmpty());

    QList<int> seen;
    for (const QList<QVariant> &args : qAsConst(states))
        seen << args.at(0).toInt();
    QCOMPARE(seen, (QList<int>{PlayStatePlaying, PlayStatePaused, PlayStatePlaying, PlayStatePaused, PlayStateStopped}));
}

// A new player starts at the normal rate: the chosen one is applied at its
// Playing event, once, and kept for the next file.
void TestPlaybackController::rateKeptAcrossPlayers()
{
    QSignalSpy rates(m_playback.get(), &PlaybackController::rateChanged);
    m_playback->setRate(2.5f);
    m_playback->setRate(2.5f);
    QCOMPARE(rates.count(), 1);
    for (int file = 0; file < 2; ++file) {
        QSignalSpy started(m_playback.get(), &PlaybackController::updateVideoinfoSignal);
        QVERIFY(m_playback->open(baseMp4()));
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 10000);
        QCOMPARE(libvlc_media_player_get_rate(m_playback->player()->handle()), 2.5f);
    }
    QCOMPARE(m_playback->rate(), 2.5f);
}

void TestPlaybackController::scrubResumesOnlyWhatPlayed()
{
    QVERIFY(m_playback->open(baseMp4()));
    QTRY_COMPARE_WITH_TIMEOUT(vlcState(m_playback.get()), int(libvlc_Playing), 10000);
    m_playback->beginScrub();
    QCOMPARE(m_playback->state(), int(PlayStatePaused));
    m_playback->seekToPosition(0.5f);
    m_playback->endScrub();
    QCOMPARE(m_playback->state(), int(PlayStatePlaying));

    // Paused before the drag: paused after it.
    m_playback->pause();
    m_playback->beginScrub();
    m_playback->endScrub();
    QCOMPARE(m_playback->state(), int(PlayStatePaused));

    // Stopped during the drag: nothing to resume.
    m_playback->resume();
    m_playback->beginScrub();
    m_playback->stop();
    m_playback->endScrub();
    QCOMPARE(m_playback->state(), int(PlayStateStopped));
}

// The file's end is told once, by the controller: the window plays the
// next file from it.
void TestPlaybackController::endLeadsToPlayNext()
{
    QSignalSpy ended(m_playback.get(), &PlaybackController::stopPlaySignal);
    QSignalSpy failed(m_playback.get(), &PlaybackController::playError);
    QVERIFY(m_playback->open(baseMp4()));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15000);
    QTest::qWait(200);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(failed.count(), 0);
}

QTEST_MAIN(TestPlaybackController)
#include "tst_playbackcontroller.moc"
