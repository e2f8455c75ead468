/*
 * Plays generated recordings in the real main window and checks what reaches the user: pictures in
 * the renderer, enabled controls, and player signals in their order. Qt Test calls init() and
 * cleanup() around each test, so m_window, inherited from the fixture class, is opened and
 * destroyed for every one. A test makes its files, connects its spies, calls playFile() and then
 * waits with the QTRY macros, because frames and player events arrive later through the event
 * loop. The last test also swaps the global message handler to read buffer sizes from the debug
 * log.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "playback/voopenglwidget.h"
#include "playbackfixtures.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <vlc/vlc.h>

using namespace PlaybackFixtures;

namespace {

// Messages come from libVLC's threads as well as this one.
QMutex g_messagesMutex;
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// The picture sizes only; libVLC's own log, on while playback debug is, is
// passed on unrecorded.
void recordMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The lock covers the append alone; the previous handler runs outside it, so slow output in
    // one thread does not hold up another.
    if (type == QtDebugMsg && message.startsWith(QLatin1String("=========width"))) {
        QMutexLocker lock(&g_messagesMutex);
        g_messages << message;
    }
    g_previousHandler(type, context, message);
}

// The column where the white left half turns black in row y.
int edgeColumn(const QImage &image, int y)
{
    // Starts at 1 because each pixel is compared with its left neighbour, so a hit is at least 1
    // and callers test for > 0. In an unscaled picture 200 wide, columns 0 to 99 are white and the
    // result is 100.
    for (int x = 1; x < image.width(); ++x) {
        if (qGray(image.pixel(x - 1, y)) > 128 && qGray(image.pixel(x, y)) <= 128)
            return x;
    }
    return -1;
}

} // namespace

class TestPlayer : public PlaybackWindowTest
{
    Q_OBJECT

private:

    VoOpenGLWidget *renderer() const { return m_window->findChild<VoOpenGLWidget *>(); }
    template<typename T = QWidget>
    T *child(const char *name) const { return m_window->findChild<T *>(QString::fromLatin1(name)); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playShowsFramesAndEnablesControls_data();
    void playShowsFramesAndEnablesControls();
    void playerEventsBecomeSignalsOnGuiThread();
    void nonAsciiPathOpens();
    void nextFileOfAnotherSizeKeepsItsRows();
};

void TestPlayer::initTestCase()
{
    QVERIFY(useOwnFolders());
}

void TestPlayer::init()
{
    QVERIFY(openWindow());
}

void TestPlayer::cleanup()
{
    m_window.reset();
}

void TestPlayer::playShowsFramesAndEnablesControls_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("name");
    QTest::newRow("mp4") << baseMp4() << QStringLiteral("2024_0412_101500_A.MP4");
    QTest::newRow("mov") << baseMov() << QStringLiteral("2024_0412_101500_B.MOV");
}

void TestPlayer::playShowsFramesAndEnablesControls()
{
    QFETCH(QString, base);
    QFETCH(QString, name);
    auto file = makeRecording(m_dir.path(), name, drive(10), base);
    QVERIFY(file);

    // A renderer that showed colour from the start would pass the wait below before any frame
    // came.
    QVERIFY(!showsColour(renderer()));
    QSignalSpy sizes(m_window->player(), &KdMediaPlayer::videoSizeChanged);
    m_window->playFile(file.get());

    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    QCOMPARE(m_window->currentFile(), file.get());
    QVERIFY(m_window->player()->handle());
    QVERIFY(child<QPushButton>("pushBtn_play")->isChecked());
    QVERIFY(child<QPushButton>("pushBtn_stop")->isEnabled());
    QVERIFY(child<QSlider>("horizontalSlider_progress")->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(showsColour(renderer()), 10000);
    // The size comes queued from the format callback, which may be
    // delivered after the first frame was drawn.
    QTRY_COMPARE(sizes.count(), 1);
    QCOMPARE(sizes.at(0), (QList<QVariant>{320, 240}));
    QTRY_COMPARE_WITH_TIMEOUT(int(libvlc_media_player_get_state(m_window->player()->handle())), int(libvlc_Playing), 10000);
}

void TestPlayer::playerEventsBecomeSignalsOnGuiThread()
{
    auto file = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101600.MP4"), drive(10));
    QVERIFY(file);

    QThread *guiThread = QThread::currentThread();
    QList<int> order;
    bool offGuiThread = false;
    auto note = [&](int what) {
        // Repeats in a row are folded, so many progress signals leave one entry: 260, 267, 267,
        // 265 becomes 260, 267, 265.
        if (QThread::currentThread() != guiThread)
            offGuiThread = true;
        if (order.isEmpty() || order.last() != what)
            order << what;
    };
    // Declared after order and offGuiThread, so it is destroyed before them and takes the
    // connections with it: no late signal reaches a lambda whose captured variables are gone.
    QObject receiver;
    connect(m_window->playback(), &PlaybackController::updateVideoinfoSignal, &receiver, [&] { note(260); });
    connect(m_window->playback(), &PlaybackController::updateProgressSignal, &receiver, [&] { note(267); });
    connect(m_window->playback(), &PlaybackController::stopPlaySignal, &receiver, [&] { note(265); });

    m_window->playFile(file.get());
    QTRY_VERIFY_WITH_TIMEOUT(order.contains(265), 15000);
    QVERIFY(!offGuiThread);
    QCOMPARE(order.first(), 260);
    QVERIFY(order.contains(267));
    QCOMPARE(order.last(), 265);
}

void TestPlayer::nonAsciiPathOpens()
{
    QDir dir(m_dir.path());
    QVERIFY(dir.mkpath(QStringLiteral("行车记录 été")));
    auto file = makeRecording(dir.filePath(QStringLiteral("行车记录 été")), QStringLiteral("记录_0001.MP4"), drive(5));
    QVERIFY(file);

    m_window->playFile(file.get());
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(renderer()), 10000);
}

// The second recording is 200 pixels wide, not a multiple of 16, and its
// height is padded by the decoder: the buffer is sized for it, and its rows
// reach the renderer unsheared and unscaled.
void TestPlayer::nextFileOfAnotherSizeKeepsItsRows()
{
    auto first = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101700.MP4"), drive(5));
    auto second = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101800.MP4"), drive(5), halvesMp4());
    QVERIFY(first && second);

    // The buffer sizes are traced on demand.
    g_messages.clear();
    g_previousHandler = qInstallMessageHandler(recordMessages);
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.playback.debug=true"));
    m_window->playFile(first.get());
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(renderer()), 10000);
    QSignalSpy sizes(m_window->player(), &KdMediaPlayer::videoSizeChanged);
    m_window->playFile(second.get());
    // The first recording may stay on screen for a while, so the wait asks for its colour to be
    // gone as well as for an edge in row 10.
    QTRY_VERIFY_WITH_TIMEOUT(!showsColour(renderer()) && edgeColumn(renderer()->grabFramebuffer(), 10) > 0, 10000);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previousHandler);

    QTRY_COMPARE(sizes.count(), 1);
    QCOMPARE(sizes.at(0), (QList<QVariant>{200, 120}));
    // One full plane and two of half its width and height, with 260 rows for a height of 240:
    // 83200 + 41600 = 124800 bytes.
    QVERIFY2(g_messages.contains(QStringLiteral("=========width 320 height 240 buffersize %1").arg(320 * 260 + 2 * 160 * 130)),
             qPrintable(g_messages.join(QLatin1Char('\n'))));
    // Rows of 208 bytes, 200 rounded up to a multiple of 16, and 132 of them for a height of 120:
    // 27456 + 13728 = 41184 bytes.
    QVERIFY2(g_messages.contains(QStringLiteral("=========width 200 height 120 buffersize %1").arg(208 * 132 + 2 * 104 * 66)),
             qPrintable(g_messages.join(QLatin1Char('\n'))));

    // Wherever the picture lies in the widget, its halves meet in the same
    // column in every row, top to bottom.
    const QImage image = renderer()->grabFramebuffer();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (edgeColumn(image, y) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    QVERIFY(bottom - top > 20);
    // Two rows inside the picture, clear of its borders. Reading 208-byte rows as 200 would shift
    // the edge by 8 source pixels per row, far beyond the one column allowed between top and
    // bottom.
    const int edgeTop = edgeColumn(image, top + 2);
    const int edgeBottom = edgeColumn(image, bottom - 2);
    QVERIFY2(qAbs(edgeTop - image.width() / 2) <= 2, qPrintable(QStringLiteral("%1 of %2").arg(edgeTop).arg(image.width())));
    QVERIFY2(qAbs(edgeBottom - edgeTop) <= 1, qPrintable(QStringLiteral("%1 %2").arg(edgeTop).arg(edgeBottom)));
}

QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
