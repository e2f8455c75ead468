/*
 * Plays short recordings through KdMediaPlayer and checks its signals, its sound settings and the
 * pictures it hands to a sink. init() builds a fresh play widget and player for each test; the
 * tests about prepared players and pausing build their own player on a CountingSink, where
 * pictures can be counted. Playback is asynchronous, so the tests poll with a timeout for a state
 * to arrive, and check without waiting where the result must already be there when a call returns.
 */
#include "playback/kdmediaplayer.h"

#include "countingsink.h"
#include "unplayablerecording.h"

#include "playback/kdplaywidget.h"
#include "playback/voopenglwidget.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <vlc/vlc.h>

namespace {

QString baseMp4() { return QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"); }
QString baseMov() { return QStringLiteral(PELMORA_FIXTURE_DIR "/base.mov"); }

// Gives -1 for a null player, which is no libVLC state, so a polling comparison simply goes on
// until there is a player in the wanted state.
int stateOf(libvlc_media_player_t *player)
{
    return player ? int(libvlc_media_player_get_state(player)) : -1;
}

} // namespace

// The player object under a real libVLC, playing the fixture tool's base
// recordings (3 s, 320 x 240) into a real play widget.
class TestKdMediaPlayer : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application, which is when Qt needs the
    // attribute to be set.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();
    void signalsOfOnePlayback_data();
    void signalsOfOnePlayback();
    void unplayableFilesReportAnError_data();
    void unplayableFilesReportAnError();
    void eventsOfAReplacedPlayerAreDropped();
    void soundSettingsCarryToTheNextPlayer();
    void preparedPlayerTakesOverAtOnce();
    void preparedPlayersAreDropped_data();
    void preparedPlayersAreDropped();
    void settledPauseHandsNothingOver();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KdPlayWidget> m_display;
    std::unique_ptr<KdMediaPlayer> m_player;
};

void TestKdMediaPlayer::init()
{
    m_display = std::make_unique<KdPlayWidget>();
    m_display->resize(320, 240);
    m_display->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_display.get()));
    m_player = std::make_unique<KdMediaPlayer>(m_display.get());
    QVERIFY(m_player->isReady());
}

void TestKdMediaPlayer::cleanup()
{
    // The player goes first because it was given the widget as its sink; the other order would
    // leave it with a pointer to a deleted widget.
    m_player.reset();
    m_display.reset();
}

void TestKdMediaPlayer::signalsOfOnePlayback_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("mp4") << baseMp4();
    QTest::newRow("mov") << baseMov();
}

void TestKdMediaPlayer::signalsOfOnePlayback()
{
    QFETCH(QString, path);
    QThread *guiThread = QThread::currentThread();
    QStringList order;
    bool offThread = false;
    // Records a signal only when it differs from the one before, so the many time changes of a run
    // count as one entry and an undisturbed playback reads playing, time, end.
    auto note = [&](const QString &what) {
        offThread |= QThread::currentThread() != guiThread;
        if (order.isEmpty() || order.last() != what)
            order << what;
    };
    connect(m_player.get(), &KdMediaPlayer::playing, this, [&] { note(QStringLiteral("playing")); });
    connect(m_player.get(), &KdMediaPlayer::timeChanged, this, [&] { note(QStringLiteral("time")); });
    connect(m_player.get(), &KdMediaPlayer::endReached, this, [&] { note(QStringLiteral("end")); });
    connect(m_player.get(), &KdMediaPlayer::error, this, [&] { note(QStringLiteral("error")); });
    QSignalSpy sizes(m_player.get(), &KdMediaPlayer::videoSizeChanged);

    QCOMPARE(m_player->playerId(), 0);
    QVERIFY(m_player->open(path));
    QCOMPARE(m_player->playerId(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(order.contains(QStringLiteral("end")), 15000);
    QVERIFY(!offThread);
    QCOMPARE(order.first(), QStringLiteral("playing"));
    QCOMPARE(order.at(1), QStringLiteral("time"));
    QCOMPARE(order.last(), QStringLiteral("end"));
    QVERIFY(!order.contains(QStringLiteral("error")));
    // One playback announces its size once, not once per picture.
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.at(0).at(0).toInt(), 320);
    QCOMPARE(sizes.at(0).at(1).toInt(), 240);
    // The frames reached the renderer: the last one is the test pattern.
    const QImage picture = m_display->findChild<VoOpenGLWidget *>()->grabFramebuffer();
    // Black, white and greys have a saturation of 0, so a value above 64 needs a coloured picture;
    // a renderer left black would fail.
    QVERIFY(picture.pixelColor(picture.width() / 2, picture.height() / 4).saturation() > 64);
}

void TestKdMediaPlayer::unplayableFilesReportAnError_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text named like a recording") << QByteArray("no pictures in here\n").repeated(100);
    QFile base(baseMp4());
    QVERIFY(base.open(QIODevice::ReadOnly));
    // The fixture tool puts the index last: cut it off.
    QTest::newRow("truncated without its index") << base.read(base.size() / 2);
}

void TestKdMediaPlayer::unplayableFilesReportAnError()
{
    QFETCH(QByteArray, content);
    // The rows share this path: WriteOnly truncates, so each row replaces the content of the one
    // before.
    const QString path = m_dir.filePath(QStringLiteral("broken.MP4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QSignalSpy errors(m_player.get(), &KdMediaPlayer::error);
    QSignalSpy ends(m_player.get(), &KdMediaPlayer::endReached);
    // open() succeeds even for these files; the failure comes later, as the error signal.
    QVERIFY(m_player->open(path));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 15000);
    // Leaves time for a second error or a late end to show up, as the wait above stops at the
    // first error.
    QTest::qWait(200);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(ends.count(), 0);
}

void TestKdMediaPlayer::eventsOfAReplacedPlayerAreDropped()
{
    QVERIFY(m_player->open(baseMp4()));
    const int first = m_player->playerId();
    QVERIFY(m_player->open(baseMov()));
    QCOMPARE(m_player->playerId(), first + 1);
    // The spies are attached after this wait, since the second player's own playing and size
    // signals would be counted as well.
    QTRY_VERIFY_WITH_TIMEOUT(m_player->time() > 0, 10000);

    QSignalSpy ends(m_player.get(), &KdMediaPlayer::endReached);
    QSignalSpy errors(m_player.get(), &KdMediaPlayer::error);
    QSignalSpy playing(m_player.get(), &KdMediaPlayer::playing);
    QSignalSpy sizes(m_player.get(), &KdMediaPlayer::videoSizeChanged);
    for (int type : {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerPlaying})
        m_player->deliverEvent(first, type);
    // Carries the first player's id, like the events above, and a size no fixture has.
    m_player->deliverVideoSize(first, 16, 8);
    QCOMPARE(ends.count() + errors.count() + playing.count() + sizes.count(), 0);

    // The same kind of event under the current id is signalled at once, so it was the id that had
    // the earlier ones dropped.
    m_player->deliverEvent(m_player->playerId(), libvlc_MediaPlayerEndReached);
    QCOMPARE(ends.count(), 1);
}

void TestKdMediaPlayer::soundSettingsCarryToTheNextPlayer()
{
    // Set before there is any player, so the player object has to keep both values and apply them
    // to the one that open() creates.
    m_player->setVolume(35);
    m_player->setMuted(true);
    QVERIFY(m_player->open(baseMp4()));
    // libVLC reports -1 for a mute state that is not defined yet, so the values are read only once
    // playback is under way.
    QTRY_VERIFY_WITH_TIMEOUT(m_player->time() > 300, 10000);
    QCOMPARE(libvlc_audio_get_volume(m_player->handle()), 35);
    QCOMPARE(libvlc_audio_get_mute(m_player->handle()), 1);

    // Changed between two openings: the next player must take the new mute state together with the
    // old volume of 35.
    m_player->setMuted(false);
    QVERIFY(m_player->open(baseMov()));
    QTRY_VERIFY_WITH_TIMEOUT(m_player->time() > 300, 10000);
    QCOMPARE(libvlc_audio_get_volume(m_player->handle()), 35);
    QCOMPARE(libvlc_audio_get_mute(m_player->handle()), 0);
    QVERIFY(!m_player->isMuted());
}

// Prepared, the player decodes its first picture but hands none over and
// waits paused and silent; opened, it shows that picture before open
// returns and plays on with the sound settings in force.
void TestKdMediaPlayer::preparedPlayerTakesOverAtOnce()
{
    // Declared before the player, so it is destroyed after it and outlives whatever the player
    // still hands over.
    CountingSink sink;
    KdMediaPlayer player(&sink);
    player.setVolume(35);
    QVERIFY(player.prepare(baseMp4()));
    QCOMPARE(player.preparedPath(), baseMp4());
    QVERIFY(!player.hasPlayer());
    QTRY_VERIFY_WITH_TIMEOUT(player.preparedWaits(), 10000);
    // preparedWaits() can turn true before libVLC reports the pause, hence a second wait for the
    // state itself.
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(player.preparedHandle()), int(libvlc_Paused), 5000);
    // Muted although setMuted() was never called: the silence belongs to the preparation, and it
    // is gone after open() below.
    QCOMPARE(libvlc_audio_get_mute(player.preparedHandle()), 1);
    QCOMPARE(sink.frames.loadRelaxed(), 0);

    QSignalSpy playing(&player, &KdMediaPlayer::playing);
    QVERIFY(player.open(baseMp4()));
    // Checked without a wait, because the picture held back must be handed over before open()
    // returns.
    QVERIFY(sink.frames.loadRelaxed() > 0);
    QVERIFY(player.preparedPath().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty(), 5000);
    QCOMPARE(stateOf(player.handle()), int(libvlc_Playing));
    QCOMPARE(libvlc_audio_get_mute(player.handle()), 0);
    QCOMPARE(libvlc_audio_get_volume(player.handle()), 35);
    // The held picture is already in this count, so more than 5 further ones show that decoding
    // goes on after it.
    const int shown = sink.frames.loadRelaxed();
    QTRY_VERIFY_WITH_TIMEOUT(sink.frames.loadRelaxed() > shown + 5, 5000);
}

void TestKdMediaPlayer::preparedPlayersAreDropped_data()
{
    QTest::addColumn<bool>("unplayable");
    QTest::addColumn<bool>("openAnother");
    // Opening a different file has to discard the prepared player, and an unplayable file has to
    // make the preparation end by itself.
    QTest::newRow("another file opened") << false << true;
    QTest::newRow("an unplayable file") << true << false;
}

void TestKdMediaPlayer::preparedPlayersAreDropped()
{
    QFETCH(bool, unplayable);
    QFETCH(bool, openAnother);
    const QString broken = writeUnplayableRecording(m_dir.path());
    QVERIFY(!broken.isEmpty());

    CountingSink sink;
    KdMediaPlayer player(&sink);
    QSignalSpy errors(&player, &KdMediaPlayer::error);
    QVERIFY(player.prepare(unplayable ? broken : baseMp4()));
    if (openAnother) {
        QTRY_VERIFY_WITH_TIMEOUT(player.preparedWaits(), 10000);
        QVERIFY(player.open(baseMov()));
        QVERIFY(player.preparedPath().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(player.time() > 300, 10000);
        // The media locator is a URL; its part after the last slash is the file name, which tells
        // that the second recording plays and not the prepared one.
        QCOMPARE(QString::fromUtf8(libvlc_media_get_mrl(libvlc_media_player_get_media(player.handle()))).section('/', -1),
                 QStringLiteral("base.mov"));
    } else {
        // A prepared player's failure is no one's error yet.
        QTRY_VERIFY_WITH_TIMEOUT(player.preparedPath().isEmpty(), 10000);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(sink.frames.loadRelaxed(), 0);
        // Opened in earnest, the same file does report its error, exactly once.
        QVERIFY(player.open(broken));
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 15000);
    }
}

// Paused, libVLC hands its picture over again about 13 times a second; once
// the pause has settled none of those reaches the display, and a seek or
// the resume lets pictures through again.
void TestKdMediaPlayer::settledPauseHandsNothingOver()
{
    CountingSink sink;
    KdMediaPlayer player(&sink);
    QVERIFY(player.open(baseMp4()));
    // Pausing after 1300 ms of the 3 s recording keeps its end well away from the checks that
    // follow.
    QTRY_VERIFY_WITH_TIMEOUT(player.time() > 1300, 10000);
    player.setPause(true);
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(player.handle()), int(libvlc_Paused), 5000);
    // Repeats may still reach the sink just after the pause, so the count is taken once it has
    // settled. In the 1000 ms after that about 13 repeats would arrive if they were let through.
    QTest::qWait(600);
    const int paused = sink.frames.loadRelaxed();
    QTest::qWait(1000);
    QCOMPARE(sink.frames.loadRelaxed(), paused);

    // Seeking back lets the new picture through while the player stays paused, and leaves 2.5 s of
    // the recording for the resume.
    player.setTime(500);
    QTRY_VERIFY_WITH_TIMEOUT(sink.frames.loadRelaxed() > paused, 5000);
    QCOMPARE(stateOf(player.handle()), int(libvlc_Paused));
    player.setPause(false);
    const int resumed = sink.frames.loadRelaxed();
    QTRY_VERIFY_WITH_TIMEOUT(sink.frames.loadRelaxed() > resumed + 5, 5000);
}

QTEST_MAIN(TestKdMediaPlayer)
#include "tst_kdmediaplayer.moc"
