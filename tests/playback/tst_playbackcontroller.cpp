#include "playback/playbackcontroller.h"

#include "countingsink.h"
#include "unplayablerecording.h"

#include "playback/kdframesink.h"
#include "playback/kdmediaplayer.h"
#include "playback/playbackcontrols.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vlc/vlc.h>

namespace {

QString baseMp4() { return QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"); }
QString baseMov() { return QStringLiteral(PELMORA_FIXTURE_DIR "/base.mov"); }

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
    void nextFilePreparedInTheLastSeconds();
    void preparedPlayerDropped_data();
    void preparedPlayerDropped();
    void lateEndOfAChannelKeepsTheNextMoment();
    void momentShowsEachFirstPictureAtOnce_data();
    void momentShowsEachFirstPictureAtOnce();

private:
    CountingSink m_sink;
    CountingSink m_channelSink;
    std::unique_ptr<PlaybackController> m_playback;
};

void TestPlaybackController::init()
{
    m_sink.frames.storeRelaxed(0);
    m_channelSink.frames.storeRelaxed(0);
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

// The 3 s file: the next one is prepared within its last 2 s, not before,
// and opened at the end it shows a picture at once and plays on.
void TestPlaybackController::nextFilePreparedInTheLastSeconds()
{
    QVERIFY(m_playback->open(baseMp4()));
    m_playback->setUpNext(baseMov());
    QList<qint64> preparedAt;
    QList<qint64> unpreparedAt;
    qint64 length = 0;
    connect(m_playback.get(), &PlaybackController::updateProgressSignal, this, [&] {
        length = m_playback->length();
        (m_playback->player()->preparedPath() == baseMov() ? preparedAt : unpreparedAt) << m_playback->time();
    });
    int framesBefore = -1;
    int framesAfter = -1;
    connect(m_playback.get(), &PlaybackController::stopPlaySignal, this, [&] {
        framesBefore = m_sink.frames.loadRelaxed();
        QVERIFY(m_playback->open(baseMov()));
        framesAfter = m_sink.frames.loadRelaxed();
    });
    QTRY_VERIFY_WITH_TIMEOUT(framesAfter >= 0, 15000);
    QVERIFY(!preparedAt.isEmpty());
    QVERIFY(!unpreparedAt.isEmpty());
    QVERIFY(length > kPrepareAheadMs);
    for (qint64 time : qAsConst(unpreparedAt))
        QVERIFY2(time < length - kPrepareAheadMs, qPrintable(QString::number(time)));
    for (qint64 time : qAsConst(preparedAt))
        QVERIFY2(time >= length - kPrepareAheadMs, qPrintable(QString::number(time)));
    QVERIFY(framesAfter > framesBefore);
    QTRY_VERIFY_WITH_TIMEOUT(m_sink.frames.loadRelaxed() > framesAfter + 5, 5000);
    QCOMPARE(m_playback->state(), int(PlayStatePlaying));
}

void TestPlaybackController::preparedPlayerDropped_data()
{
    QTest::addColumn<QString>("intent");
    QTest::newRow("seek back") << QStringLiteral("seek");
    QTest::newRow("step back") << QStringLiteral("step");
    QTest::newRow("pause") << QStringLiteral("pause");
    QTest::newRow("stop") << QStringLiteral("stop");
    QTest::newRow("another file follows") << QStringLiteral("other");
    QTest::newRow("nothing follows") << QStringLiteral("none");
}

// Dropped at once; a seek back lets the file play to its last seconds again,
// and the next one is prepared again then.
void TestPlaybackController::preparedPlayerDropped()
{
    QFETCH(QString, intent);
    QVERIFY(m_playback->open(baseMp4()));
    m_playback->setUpNext(baseMov());
    QTRY_COMPARE_WITH_TIMEOUT(m_playback->player()->preparedPath(), baseMov(), 10000);
    if (intent == QLatin1String("seek"))
        m_playback->seek(0);
    else if (intent == QLatin1String("step"))
        m_playback->step(false);
    else if (intent == QLatin1String("pause"))
        m_playback->pause();
    else if (intent == QLatin1String("stop"))
        m_playback->stop();
    else
        m_playback->setUpNext(intent == QLatin1String("other") ? baseMp4() : QString());
    // Another file that follows is prepared at once in its place: it is due.
    QCOMPARE(m_playback->player()->preparedPath(), intent == QLatin1String("other") ? baseMp4() : QString());
    if (intent == QLatin1String("seek")) {
        QTRY_VERIFY_WITH_TIMEOUT(m_playback->time() > 0 && m_playback->time() < 900, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_playback->player()->preparedPath(), baseMov(), 10000);
    }
}

// The clip a channel played may end after the next moment was prepared in
// it, waiting to start with the others (a busy machine tells it late): the
// new moment still starts with that channel.
void TestPlaybackController::lateEndOfAChannelKeepsTheNextMoment()
{
    m_playback->addChannel(&m_channelSink);
    QVERIFY(m_playback->open(baseMp4(), {baseMov()}));
    KdMediaPlayer *channel = m_playback->channelPlayer(0);
    QTRY_VERIFY_WITH_TIMEOUT(m_channelSink.frames.loadRelaxed() > 0 && channel->hasPlayer(), 10000);
    const int played = channel->playerId();

    QVERIFY(m_playback->open(baseMov(), {baseMp4()}));
    channel->deliverEvent(played, libvlc_MediaPlayerEndReached);
    QCOMPARE(m_playback->channelCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(channel->hasPlayer() && channel->playerId() != played
                                 && libvlc_media_player_get_state(channel->handle()) == libvlc_Playing,
                             10000);
}

void TestPlaybackController::momentShowsEachFirstPictureAtOnce_data()
{
    QTest::addColumn<bool>("channelPlays");
    QTest::newRow("both play") << true;
    QTest::newRow("the channel cannot be played") << false;
}

// The channels of a starting moment wait for one another to play, but each
// first picture shows as soon as it is decoded; a channel that fails holds
// nothing up: the moment starts as the last of the others is ready.
void TestPlaybackController::momentShowsEachFirstPictureAtOnce()
{
    QFETCH(bool, channelPlays);
    QTemporaryDir dir;
    const QString broken = writeUnplayableRecording(dir.path());
    QVERIFY(!broken.isEmpty());

    m_playback->addChannel(&m_channelSink);
    QVERIFY(m_playback->open(baseMp4(), {channelPlays ? baseMov() : broken}));
    KdMediaPlayer *main = m_playback->player();
    QVERIFY(!main->hasPlayer());
    struct Settled {
        bool main;
        int pictures;
        bool started;
    };
    QVector<Settled> settled;
    auto watch = [&](KdMediaPlayer *player, CountingSink *sink) {
        connect(player, &KdMediaPlayer::preparedSettled, this, [&settled, player, main, sink] {
            settled.append(Settled{player == main, sink->frames.loadRelaxed(), main->hasPlayer()});
        });
    };
    watch(main, &m_sink);
    watch(m_playback->channelPlayer(0), &m_channelSink);
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 2, 10000);

    const Settled &first = settled.first();
    QVERIFY(!first.started);
    QVERIFY(!channelPlays || first.pictures > 0);
    for (const Settled &one : qAsConst(settled)) {
        if (one.main)
            QVERIFY(one.pictures > 0);
    }
    QVERIFY(settled.last().started);
    QCOMPARE(m_channelSink.frames.loadRelaxed() > 0, channelPlays);
    const int shown = m_sink.frames.loadRelaxed();
    QTRY_VERIFY_WITH_TIMEOUT(m_sink.frames.loadRelaxed() > shown + 5, 5000);
}

QTEST_MAIN(TestPlaybackController)
#include "tst_playbackcontroller.moc"
