// A trip played through the window: its second clip follows the first
// without a stop, the map shows the route of both clips in order, the
// figures are the whole trip's, and after the trip the list plays on. The
// second clip's player is prepared before the first ends: the picture and
// the read-outs run on into it, also after a seek back while it was ready.

#include "playbackfixtures.h"
#include "mappages/pagetesting.h"

#include "playback/kdmediaplayer.h"
#include "playback/playbackcontroller.h"
#include "playback/voopenglwidget.h"
#include "playback/votripbar.h"
#include "playlist/playlist.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "track/coordinateconversion.h"
#include "track/figuretexts.h"
#include "track/vogpsmodel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QSlider>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

using namespace PlaybackFixtures;

namespace {

QString label(PelmoraMainWindow *window, const char *name)
{
    return window->findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class TestTripPlayback : public PlaybackWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void tripPlaysEndToEnd();
    void tripBarOpensTheClipOfThatTime();
    void dragOnTheTripBar();
    void pictureRunsOnIntoTheNextClip_data();
    void pictureRunsOnIntoTheNextClip();

private:
    QWebEnginePage *map() { return m_window->findChild<QWebEngineView *>(QStringLiteral("webview"))->page(); }
    QVariant run(const QString &script) { return evaluate(map(), script); }
    std::unique_ptr<VoFileInfoModel> clip(const QString &name, const QVector<FixtureRecord> &records, int minute,
                                          const QString &base = baseMp4());
};

void TestTripPlayback::initTestCase()
{
    QVERIFY(useOwnFolders());
}

void TestTripPlayback::cleanup()
{
    m_window.reset();
}

std::unique_ptr<VoFileInfoModel> TestTripPlayback::clip(const QString &name, const QVector<FixtureRecord> &records,
                                                        int minute, const QString &base)
{
    auto model = makeRecording(m_dir.path(), name, records, base);
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, minute)), QFileDevice::FileModificationTime))
        qWarning("cannot date %s", qPrintable(name));
    return model;
}

void TestTripPlayback::tripPlaysEndToEnd()
{
    // Two clips of one drive, and a drive an hour later.
    const auto a = clip(QStringLiteral("20240412_100000_F.MP4"), tripFixes(0, 0, 0.0f, 13545.0f), 1);
    const auto b = clip(QStringLiteral("20240412_100003_F.MP4"), tripFixes(0, 3, 10.0f, 13547.0f), 2);
    const auto later = clip(QStringLiteral("20240412_110000_F.MP4"), tripFixes(59, 0, 30.0f, 13600.0f), 3);
    QVERIFY(a && b && later);

    QVERIFY(openWindow());
    KdDefaultSettings::instance()->setSpeedUnit(Knot);
    KdDefaultSettings::instance()->setTileUrl(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    QSignalSpy states(m_window->playback(), &PlaybackController::stateChanged);
    m_window->openFiles({a->filePath(), b->filePath(), later->filePath()});
    QCOMPARE(m_window->currentFile()->fileName(), a->fileName());
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("typeof initTripLine")).toString(), QStringLiteral("function"), 15000);

    // The route of both clips, in order.
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("trip.active() ? trip.routes.length : 0")).toInt(), 2, 10000);
    QStringList expected;
    for (const VoFileInfoModel *model : {a.get(), b.get()}) {
        for (const VoGPSModel &s : model->samples())
            expected << QStringLiteral("%1,%2").arg(s.wgsLng(), 0, 'f', 6).arg(s.wgsLat(), 0, 'f', 6);
    }
    const QString shown = run(QStringLiteral("[].concat.apply([], trip.routes).map(function (p) {"
                                             " return p.lng.toFixed(6) + ',' + p.lat.toFixed(6); }).join(' ')"))
                              .toString();
    QCOMPARE(shown.split(QLatin1Char(' ')), expected);

    // The second clip follows without a stop; the map is told, not redrawn.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile()->fileName(), b->fileName(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("trip.clip")).toInt(), 1, 5000);
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    for (const QList<QVariant> &state : qAsConst(states))
        QVERIFY(state.first().toInt() != PlayStateStopped);

    // The whole trip's figures: both clips' routes and the leg between
    // them; its top speed so far and its mean speed over all six fixes.
    const VoGPSModel *lastOfA = &a->samples().last();
    const VoGPSModel *firstOfB = &b->samples().first();
    const double leg = gpsDistance(lastOfA->wgsLng(), lastOfA->wgsLat(), firstOfB->wgsLng(), firstOfB->wgsLat());
    QCOMPARE(label(m_window.get(), "label_driving_distance"),
             distanceMileText(double(a->distance()) + double(b->distance()) + leg));
    QTRY_COMPARE_WITH_TIMEOUT(label(m_window.get(), "label_max_speed"), QStringLiteral("12 Knot"), 10000);
    QCOMPARE(label(m_window.get(), "label_average_speed"), QStringLiteral("6 Knot"));

    // After the trip, the list plays on: the later drive alone on the map.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile()->fileName(), later->fileName(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!run(QStringLiteral("trip.active()")).toBool(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("arrPois.length")).toInt(), 3, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(label(m_window.get(), "label_average_speed"), QStringLiteral("31 Knot"), 5000);
}

// Presses on the whole-trip bar: inside the clip playing it seeks, in
// another clip it opens that one there, and the trip plays on.
void TestTripPlayback::tripBarOpensTheClipOfThatTime()
{
    // Two ten-second clips of one drive.
    const auto a = clip(QStringLiteral("20240412_100000_F.MP4"), tripFixes(0, 0, 0.0f, 13545.0f), 1, tenSecondsMp4());
    const auto b = clip(QStringLiteral("20240412_100010_F.MP4"), tripFixes(0, 10, 10.0f, 13547.0f), 2, tenSecondsMp4());
    QVERIFY(a && b);
    QVERIFY(openActiveWindow());
    KdDefaultSettings::instance()->setTripTimeZone(QStringLiteral("Asia/Tokyo"));
    auto *bar = m_window->findChild<VoTripBar *>(QStringLiteral("widget_trip_bar"));
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    m_window->openFiles({a->filePath(), b->filePath()});
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 10000);
    QCOMPARE(bar->clips(), (QList<double>{10.0, 10.0}));
    // Its tool tip: the time of day there, in the zone the settings name.
    QHelpEvent help(QEvent::ToolTip, QPoint(int(0.575 * bar->width()), 2),
                    bar->mapToGlobal(QPoint(int(0.575 * bar->width()), 2)));
    QApplication::sendEvent(bar, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("19:00:11"));
    QToolTip::hideText();
    // Another zone chosen while it plays: the bar's times follow.
    KdDefaultSettings::instance()->setTripTimeZone(QStringLiteral("UTC"));
    QApplication::sendEvent(bar, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("10:00:11"));
    QToolTip::hideText();
    PlaybackController *playback = m_window->playback();
    QSignalSpy states(playback, &PlaybackController::stateChanged);
    const auto pressAt = [&](double fraction) {
        const QPoint at(int(fraction * bar->width()), bar->height() / 2);
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, bar->mapTo(m_window.get(), at));
    };

    // 30 % of the trip is six seconds into the first clip: no clip change.
    QTRY_VERIFY(playback->time() > 0);
    pressAt(0.3);
    QTRY_VERIFY_WITH_TIMEOUT(playback->time() >= 5500, 1500);
    QCOMPARE(m_window->currentFile()->fileName(), a->fileName());

    // 85 % is seven seconds into the second clip, whose first second could
    // not reach that by playing.
    pressAt(0.85);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile()->fileName(), b->fileName(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(playback->time() >= 6500 && playback->time() < 9500, 1500);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->position() > 0.8);

    // And back into the first one, at two seconds.
    pressAt(0.1);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile()->fileName(), a->fileName(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(playback->time() >= 1500 && playback->time() < 4000, 1500);
    QTRY_VERIFY(bar->position() < 0.25);
    for (const QList<QVariant> &state : qAsConst(states))
        QVERIFY(state.first().toInt() != PlayStateStopped);

    // Stopped, no trip plays: the bar goes.
    auto *stop = m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_stop"));
    QVERIFY(stop);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      stop->mapTo(m_window.get(), stop->rect().center()));
    QTRY_VERIFY(!bar->isVisible());
}

// Dragged from a press, the bar seeks within the clip pressed and opens
// another clip only where it is let go.
void TestTripPlayback::dragOnTheTripBar()
{
    const auto a = clip(QStringLiteral("20240412_100000_F.MP4"), tripFixes(0, 0, 0.0f, 13545.0f), 1, tenSecondsMp4());
    const auto b = clip(QStringLiteral("20240412_100010_F.MP4"), tripFixes(0, 10, 10.0f, 13547.0f), 2, tenSecondsMp4());
    QVERIFY(a && b);
    QVERIFY(openActiveWindow());
    auto *bar = m_window->findChild<VoTripBar *>(QStringLiteral("widget_trip_bar"));
    QVERIFY(bar);
    m_window->openFiles({a->filePath(), b->filePath()});
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 10000);
    PlaybackController *playback = m_window->playback();
    QTRY_VERIFY(playback->time() > 0);
    QWindow *window = m_window->windowHandle();
    const auto at = [&](double fraction) {
        return bar->mapTo(m_window.get(), QPoint(int(fraction * bar->width()), bar->height() / 2));
    };

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(0.05));
    QTest::mouseMove(window, at(0.2));
    QTest::mouseMove(window, at(0.35));
    QTRY_VERIFY_WITH_TIMEOUT(playback->time() >= 6000 && playback->time() < 9000, 3000);
    QCOMPARE(m_window->currentFile()->fileName(), a->fileName());

    // Over the second clip the first one plays on, the mark at the pointer.
    QTest::mouseMove(window, at(0.9));
    QTest::qWait(500);
    QCOMPARE(m_window->currentFile()->fileName(), a->fileName());
    QVERIFY(qAbs(bar->position() - 0.9) < 0.02);

    // Let go there: eight seconds into the second clip.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(0.9));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile()->fileName(), b->fileName(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(playback->time() >= 7500 && playback->time() < 10000, 3000);
}

void TestTripPlayback::pictureRunsOnIntoTheNextClip_data()
{
    QTest::addColumn<bool>("seekBack");
    QTest::newRow("played through") << false;
    QTest::newRow("seek back while the next clip is prepared") << true;
}

void TestTripPlayback::pictureRunsOnIntoTheNextClip()
{
    QFETCH(bool, seekBack);
    const auto a = clip(QStringLiteral("20240412_100000_F.MP4"), tripFixes(0, 0, 5.0f, 13545.0f), 1);
    const auto b = clip(QStringLiteral("20240412_100003_F.MP4"), tripFixes(0, 3, 10.0f, 13547.0f), 2);
    QVERIFY(a && b);
    QVERIFY(openWindow());
    KdDefaultSettings::instance()->setSpeedUnit(Knot);
    KdDefaultSettings::instance()->setTileUrl(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    auto *renderer = m_window->findChild<VoOpenGLWidget *>();
    QSignalSpy states(m_window->playback(), &PlaybackController::stateChanged);

    // What the window shows as the second clip takes over, and just after.
    bool preparedAtChange = false;
    bool colourBefore = false;
    bool colourAfter = false;
    QString longitudeAfter;
    QString maxSpeedAfter;
    int swapsAtChange = -1;
    int swaps = 0;
    connect(renderer, &VoOpenGLWidget::frameSwapped, this, [&] { ++swaps; });
    connect(m_window->playlist(), &Playlist::currentChanged, this, [&](VoFileInfoModel *file) {
        if (!file || file->filePath() != b->filePath())
            return;
        preparedAtChange = m_window->player()->preparedPath() == b->filePath();
        colourBefore = showsColour(renderer);
        swapsAtChange = swaps;
        // Once the clip is open, before any further picture was decoded.
        QTimer::singleShot(0, this, [&] {
            colourAfter = showsColour(renderer);
            longitudeAfter = label(m_window.get(), "label_lng");
            maxSpeedAfter = label(m_window.get(), "label_max_speed");
        });
    });
    m_window->openFiles({a->filePath(), b->filePath()});
    QCOMPARE(m_window->currentFile()->fileName(), a->fileName());

    // The next clip is ready within the first clip's last seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->preparedPath(), b->filePath(), 10000);
    if (seekBack) {
        auto *slider = m_window->findChild<QSlider *>(QStringLiteral("horizontalSlider_progress"));
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 10, slider->height() / 2));
        QVERIFY(m_window->player()->preparedPath().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->playback()->position() > 0.0f && m_window->playback()->position() < 0.4f,
                                 5000);
        QCOMPARE(m_window->currentFile()->fileName(), a->fileName());
        QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    }

    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile()->fileName(), b->fileName(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!maxSpeedAfter.isEmpty(), 5000);
    QVERIFY(preparedAtChange);
    QVERIFY(colourBefore);
    QVERIFY(colourAfter);
    // The read-outs went on from the first clip's, not back to idle ones.
    QVERIFY(longitudeAfter != QStringLiteral("000.0000"));
    QVERIFY(maxSpeedAfter != QStringLiteral("0 Knot"));
    // Pictures keep coming in the second clip.
    QTRY_VERIFY_WITH_TIMEOUT(swaps > swapsAtChange + 10, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(label(m_window.get(), "label_max_speed"), QStringLiteral("12 Knot"), 5000);
    for (const QList<QVariant> &state : qAsConst(states))
        QVERIFY(state.first().toInt() != PlayStateStopped);
}

QTEST_MAIN(TestTripPlayback)
#include "tst_tripplayback.moc"
