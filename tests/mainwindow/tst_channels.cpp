// The channels of one moment played through the window: both pictures carry
// their frame number as a strip of blocks, read back from the screen after
// each thing a user does; swaps, the two views, a dragged inset, zoom under
// the pointer and a snapshot per channel.

#include "playbackfixtures.h"

#include "framestrip.h"
#include "playback/framegeometry.h"
#include "playback/kdplaywidget.h"
#include "settings/kddefaultsettings.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QWindow>
#include <QWheelEvent>

using namespace PlaybackFixtures;

namespace {

// The picture size both fixtures carry. counterIn() takes the aspect ratio from it, and
// snapshotPerChannel() demands saved pictures of exactly this size.
const QSize kFrame(320, 240);

QString channelFixture(const char *name)
{
    return QStringLiteral(PELMORA_MAINWINDOW_FIXTURE_DIR "/") + QLatin1String(name);
}

// The frame number a picture drawn in slot (aspect kept) shows in shot; -1
// when no strip can be read there.
int counterIn(const QImage &shot, const QRect &slot)
{
    // With the aspect kept, a 4:3 frame in a slot of 640 by 360 comes out 480 by 360, so the area
    // starts 80 pixels in from the left. Without this offset the strip would be looked for in the
    // black bar.
    const QSizeF picture = pictureSize(kFrame.width(), kFrame.height(), slot.width(), slot.height(), true);
    const QRectF area(slot.x() + (slot.width() - picture.width()) / 2, slot.y() + (slot.height() - picture.height()) / 2,
                      picture.width(), picture.height());
    // The reader asks by fractions of the picture, and the lambda turns them into pixels of the
    // shot. In the example above x = 0.5 gives 80 + 240 = 320.
    return readFrameStrip([&](double x, double y) {
        return qGray(shot.pixel(int(area.x() + x * area.width()), int(area.y() + y * area.height())));
    });
}

} // namespace

// init() lays out a new card folder before each test, and the tests start with startMoments(),
// which plays that folder and waits until both strips can be read. After that the tests act
// through keys, clicks and the wheel, and compare frame numbers and widget geometry.
class TestChannels : public PlaybackWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void channelsStayInStep();
    void swapViewsAndInset();
    void snapshotPerChannel();

private:
    // Searched for on each call, so that no pointer is kept past the window that cleanup()
    // destroys.
    KdPlayWidget *display() { return m_window->findChild<KdPlayWidget *>(QStringLiteral("widget_display")); }
    // Picture 0 is the main channel, which has an object name of its own; the others are numbered
    // from 1, so picture 1 is widget_channel_1. The number stays with the channel, wherever a swap
    // puts its picture.
    QWidget *renderer(int picture)
    {
        return picture == 0 ? display()->findChild<QWidget *>(QStringLiteral("widget_opengl"))
                            : display()->findChild<QWidget *>(QStringLiteral("widget_channel_%1").arg(picture));
    }
    // The counters of the main channel's picture and the other's, as the
    // screen shows them now.
    QPair<int, int> counters();
    // Once both pictures hold still: the counters read twice alike.
    QPair<int, int> stillCounters();
    // Needs a focus widget, and so an active window: call it after startMoments().
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    void startMoments();

    QString m_card;
};

void TestChannels::initTestCase()
{
    QVERIFY(useOwnFolders());
    // A missing fixture stops the run here, before init() tries to build cards from it.
    QVERIFY(QFile::exists(channelFixture("channel-front.mp4")));
}

// Two moments of four seconds, front and rear each, the front with a GPS
// log; listed oldest first.
void TestChannels::init()
{
    // Named after the test function, as m_dir is shared by all tests here and QFile::copy()
    // refuses a name that exists already.
    m_card = m_dir.filePath(QStringLiteral("card%1").arg(QTest::currentTestFunction()));
    QVERIFY(QDir().mkpath(m_card));
    // The second moment begins at 10:15:04, right where the four seconds of the first end. F and R
    // after the time mark front and rear.
    const QStringList names{"20240412_101500F.MP4", "20240412_101500R.MP4", "20240412_101504F.MP4",
                            "20240412_101504R.MP4"};
    // The files are dated one second apart in the order of the names, from 100 to 97 seconds ago,
    // so they have a clear order however fast they were written.
    const QDateTime modified = QDateTime::currentDateTime().addSecs(-100);
    for (int i = 0; i < names.size(); ++i) {
        const QString path = QDir(m_card).filePath(names.at(i));
        // An F can only be the channel letter, as neither the digits nor the MP4 ending holds one.
        if (names.at(i).contains(QLatin1Char('F')))
            QVERIFY(makeRecording(m_card, names.at(i), drive(4), channelFixture("channel-front.mp4")));
        else
            QVERIFY(QFile::copy(channelFixture("channel-rear.mp4"), path));
        QFile file(path);
        // setFileTime() works on an open file only, and ReadWrite opens it without emptying it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified.addSecs(i), QFileDevice::FileModificationTime));
    }
}

void TestChannels::cleanup()
{
    m_window.reset();
}

QPair<int, int> TestChannels::counters()
{
    // The grab starts at the display's corner, so the renderers' geometry can serve as pixel
    // positions in the shot.
    const QPoint origin = display()->mapTo(m_window.get(), QPoint(0, 0));
    const QImage shot
        = m_window->screen()->grabWindow(m_window->winId(), origin.x(), origin.y(), display()->width(),
                                         display()->height()).toImage();
    return {counterIn(shot, renderer(0)->geometry()), counterIn(shot, renderer(1)->geometry())};
}

QPair<int, int> TestChannels::stillCounters()
{
    QPair<int, int> before = counters();
    // At most 25 waits of 200 ms, five seconds in all. A pair of equal but unreadable strips does
    // not count as still. If time runs out the last reading is returned, and a -1 or a gap in it
    // then fails the caller's check.
    for (int i = 0; i < 25; ++i) {
        QTest::qWait(200);
        const QPair<int, int> now = counters();
        if (now == before && now.first >= 0 && now.second >= 0)
            return now;
        before = now;
    }
    return before;
}

void TestChannels::startMoments()
{
    QVERIFY(openActiveWindow());
    m_window->openFolder(m_card);
    // The count leaves out the main channel: front and rear together give 1.
    QTRY_COMPARE_WITH_TIMEOUT(display()->channelCount(), 1, 10000);
    QVERIFY(m_window->currentFile()->filePath().endsWith(QLatin1String("101500F.MP4")));
    // Known channels do not yet mean drawn pictures; a strip that can be read in both does.
    QTRY_VERIFY_WITH_TIMEOUT(counters().first >= 0 && counters().second >= 0, 10000);
}

void TestChannels::channelsStayInStep()
{
    startMoments();
    auto *sideBySide = display()->findChild<QPushButton *>(QStringLiteral("pushBtn_sideBySide"));
    QVERIFY(sideBySide->isVisible());
    clickInWindow(sideBySide, sideBySide->rect().center());
    // The right half takes the odd pixel: a display 641 wide splits into 320 and 321.
    QTRY_COMPARE(renderer(1)->geometry(), QRect(display()->width() / 2, 0, display()->width() - display()->width() / 2,
                                                display()->height()));

    // Both must be readable first, or two failed reads of -1 would differ by 0 and pass.
    auto inStep = [](QPair<int, int> c, int most) {
        return c.first >= 0 && c.second >= 0 && qAbs(c.first - c.second) <= most;
    };
    auto check = [&](const char *after, QPair<int, int> c) {
        QVERIFY2(inStep(c, 1), qPrintable(QStringLiteral("%1: front %2, rear %3").arg(after).arg(c.first).arg(c.second)));
    };

    press(Qt::Key_Space);
    QTRY_COMPARE(m_window->playState(), int(PlayStatePaused));
    const QPair<int, int> paused = stillCounters();
    check("pause", paused);

    auto *slider = m_window->findChild<QSlider *>(QStringLiteral("horizontalSlider_progress"));
    clickInWindow(slider, QPoint(slider->width() / 2, slider->height() / 2));
    // The middle of four seconds at 30 frames a second is frame 60. Half a second either way
    // allows for the click's precision and the seek's.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(counters().first - 60) <= 15, 5000);
    const QPair<int, int> seeked = stillCounters();
    check("seek", seeked);

    press(Qt::Key_Space);
    QTRY_COMPARE(m_window->playState(), int(PlayStatePlaying));
    // About 24 frames go by in this time, enough for the later check that playing gained more than
    // 10 on the frame the seek reached.
    QTest::qWait(800);
    // Playing, the grab catches each surface at its own repaint.
    const QPair<int, int> playing = counters();
    QVERIFY2(inStep(playing, 2), qPrintable(QStringLiteral("%1 %2").arg(playing.first).arg(playing.second)));
    press(Qt::Key_Space);
    const QPair<int, int> resumed = stillCounters();
    check("pause and resume", resumed);
    QVERIFY(resumed.first > seeked.first + 10);

    press(Qt::Key_Left);
    const QPair<int, int> stepped = stillCounters();
    check("step back", stepped);
    QVERIFY(stepped.first < resumed.first);

    // Chosen while paused, so that the whole next stretch of playing runs at the slower rate.
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_speed_slow_1")), Qt::LeftButton);
    press(Qt::Key_Space);
    QTRY_COMPARE(m_window->playState(), int(PlayStatePlaying));
    QTest::qWait(1000);
    const QPair<int, int> slow = counters();
    QVERIFY2(inStep(slow, 2), qPrintable(QStringLiteral("%1 %2").arg(slow.first).arg(slow.second)));
    press(Qt::Key_Space);
    const QPair<int, int> afterRate = stillCounters();
    check("rate change", afterRate);
    // Half the rate: about 15 frames a second went by.
    QVERIFY2(afterRate.first - stepped.first < 25, qPrintable(QString::number(afterRate.first - stepped.first)));

    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_speed_normal")), Qt::LeftButton);
    // Nine tenths is about frame 108 of 120, so less than half a second is left before the window
    // must go on to the next moment by itself.
    clickInWindow(slider, QPoint(slider->width() * 9 / 10, slider->height() / 2));
    press(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->currentFile()->filePath().endsWith(QLatin1String("101504F.MP4")), 10000);
    QCOMPARE(display()->channelCount(), 1);
    // The new moment's channels start a few frames apart and close up.
    QTest::qWait(1500);
    press(Qt::Key_Space);
    const QPair<int, int> next = stillCounters();
    check("clip change", next);
    // A low number shows that the second moment's own pictures are on screen: the first was left
    // beyond frame 100.
    QVERIFY2(next.first < 60, qPrintable(QString::number(next.first)));
}

void TestChannels::swapViewsAndInset()
{
    startMoments();
    press(Qt::Key_Space);
    const QRect whole(QPoint(0, 0), display()->size());
    QCOMPARE(renderer(0)->geometry(), whole);
    const QRect inset = renderer(1)->geometry();
    // The small picture takes less than a third of the width and ends in the right quarter.
    QVERIFY(inset.width() < whole.width() / 3 && inset.bottomRight().x() > whole.width() * 3 / 4);

    // A click on the small picture swaps the two: the rear shows large.
    clickInWindow(display(), inset.center());
    // The renderers trade places but keep their channels, so from here on renderer(1) is the large
    // one.
    QTRY_COMPARE(renderer(1)->geometry(), whole);
    QCOMPARE(renderer(0)->geometry(), inset);

    // Side by side from the picture's menu.
    QTimer::singleShot(300, this, [] {
        QVERIFY(pickFromPopupMenu(QCoreApplication::translate("Channels", "并排显示")));
    });
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      display()->mapTo(m_window.get(), QPoint(20, 20)));
    QTRY_COMPARE(renderer(1)->geometry().width(), whole.width() / 2);
    // The large picture, now the rear, takes the left half.
    QCOMPARE(renderer(1)->geometry().left(), 0);
    QCOMPARE(renderer(0)->geometry().left(), whole.width() / 2);
    QVERIFY(display()->findChild<QPushButton *>(QStringLiteral("pushBtn_sideBySide"))->isChecked());
    QTimer::singleShot(300, this, [] {
        QVERIFY(pickFromPopupMenu(QCoreApplication::translate("Channels", "并排显示")));
    });
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      display()->mapTo(m_window.get(), QPoint(20, 20)));
    // The same menu entry leads back to the inset view, and the swap made before still holds.
    QTRY_COMPARE(renderer(1)->geometry(), whole);

    // Dragged to the upper left, the inset lands in that corner.
    QWindow *window = m_window->windowHandle();
    const QPoint from = display()->mapTo(m_window.get(), renderer(0)->geometry().center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    // Ten steps of a fifteenth add up to the two thirds at which the button is released: on a
    // display 900 wide, ten times 60 is 600 pixels.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, from - QPoint(step * whole.width() / 15, step * whole.height() / 15));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                        from - QPoint(whole.width() * 2 / 3, whole.height() * 2 / 3));
    QTRY_COMPARE(renderer(0)->geometry(), QRect(QPoint(kInsetMargin, kInsetMargin), inset.size()));
    QCOMPARE(renderer(1)->geometry(), whole);

    // The wheel zooms the picture under the pointer only.
    const QPoint over = display()->mapTo(m_window.get(), renderer(0)->geometry().center());
    // To the window, which gives it to the widget under the pointer.
    QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
    // The view grows past the inset's size while the large picture's view still equals its whole
    // widget.
    QTRY_VERIFY(static_cast<VoOpenGLWidget *>(renderer(0))->viewRect().width() > inset.width());
    QCOMPARE(static_cast<VoOpenGLWidget *>(renderer(1))->viewRect(), whole);

    // With the inset up there, both strips are in sight.
    const QPair<int, int> c = stillCounters();
    QVERIFY2(c.first >= 0 && c.second >= 0, qPrintable(QStringLiteral("%1 %2").arg(c.first).arg(c.second)));
}

void TestChannels::snapshotPerChannel()
{
    startMoments();
    QTemporaryDir snaps;
    QVERIFY(snaps.isValid());
    KdDefaultSettings::instance()->setSnapDir(snaps.path());
    QTest::qWait(1500);
    press(Qt::Key_Space);
    // Called for its wait alone: the snapshots are to be taken of pictures that hold still.
    stillCounters();
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_capture")), Qt::LeftButton);

    QDir dir(snaps.path());
    QTRY_COMPARE_WITH_TIMEOUT(dir.entryList(QDir::Files).size(), 2, 10000);
    // With one shared time stamp, sorting by name puts front before rear, which the checks below
    // rely on.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    const QRegularExpression named(QStringLiteral("^(\\d{14})_(front|rear)\\.jpg$"));
    const QRegularExpressionMatch front = named.match(names.at(0));
    const QRegularExpressionMatch rear = named.match(names.at(1));
    QVERIFY2(front.hasMatch() && rear.hasMatch(), qPrintable(names.join(QLatin1Char(' '))));
    QCOMPARE(front.captured(2), QStringLiteral("front"));
    QCOMPARE(rear.captured(2), QStringLiteral("rear"));
    // Both channels of a snapshot bear the same time, so the two files can be matched by name.
    QCOMPARE(front.captured(1), rear.captured(1));

    QImage pictures[2];
    for (int i = 0; i < 2; ++i)
        QTRY_VERIFY_WITH_TIMEOUT((pictures[i] = QImage(dir.filePath(names.at(i)))).size() == kFrame, 5000);
    // A saved picture has no bars around it, so the fractions apply to the whole image.
    auto counter = [](const QImage &picture) {
        return readFrameStrip([&](double x, double y) {
            return qGray(picture.pixel(int(x * picture.width()), int(y * picture.height())));
        });
    };
    const int a = counter(pictures[0]);
    const int b = counter(pictures[1]);
    // Asking for more than 0 rules out both an unreadable strip and the very first frame.
    QVERIFY2(a > 0 && b > 0 && qAbs(a - b) <= 1, qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
}

QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
