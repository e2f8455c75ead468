#include "mainwindow/pelmoramainwindow.h"

#include "instruments/vocampasslabel.h"
#include "instruments/vogpsspeedlabel.h"
#include "instruments/vogsensorwidget.h"
#include "mainwindow/telemetrytext.h"
#include "mappages/mapvendorkeys.h"
#include "playback/voopenglwidget.h"
#include "playbackfixtures.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "track/vogpsmodel.h"

#include <QLabel>
#include <QPushButton>
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QLoggingCategory>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <vlc/vlc.h>

using namespace PlaybackFixtures;

namespace {

QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// The main window's own lines, whatever their level.
void recordMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "pelmora.mainwindow") == 0 && !message.startsWith(QLatin1String("libvlc(")))
        g_messages << message;
    g_previousHandler(type, context, message);
}

// Stands in for the map page: it records the marker steps it is asked for.
const char kStandInPage[] = "<html><body><script>"
                            "var steps = [];"
                            "function initGPSLine(points) {}"
                            "function clearGPSLine() {}"
                            "function startGPS(index) { steps.push(index); }"
                            "</script></body></html>";

// The first samples void, the rest valid, in Shenzhen.
QVector<FixtureRecord> shenzhenDrive(int count, int voidCount)
{
    QVector<FixtureRecord> records = drive(count);
    for (int i = 0; i < count; ++i) {
        records[i].status = i < voidCount ? 'V' : 'A';
        records[i].lat = 2232.0f + 0.01f * i;
        records[i].lng = 11403.0f + 0.02f * i;
        records[i].speedKnot = i < voidCount ? 90.0f : float(i);
    }
    return records;
}

} // namespace

class TestTelemetry : public PlaybackWindowTest
{
    Q_OBJECT

private:

    template<typename T = QLabel>
    T *child(const char *name) const { return m_window->findChild<T *>(QString::fromLatin1(name)); }
    QString text(const char *name) const { return child(name)->text(); }
    QString buttonText(const char *name) const { return child<QPushButton>(name)->text(); }
    void showStandInPage();
    void startPaused(VoFileInfoModel *file);
    // Moves the paused player and lets the window show it; returns the sample shown.
    int seekTo(double position, int sampleCount);
    QString markerSteps();

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void followsPlayback();
    void readoutsOfTheShownSample();
    void voidSamplesAndBaiduPositions();
    void axisButtonsHideCurves();
    void rateAppliedToEveryPlayer();
    void nextFileWithoutGpsStartsIdle();
};

void TestTelemetry::initTestCase()
{
    QVERIFY(useOwnFolders());
}

void TestTelemetry::init()
{
    QVERIFY(openWindow());
    showStandInPage();
}

void TestTelemetry::showStandInPage()
{
    auto *view = m_window->findChild<QWebEngineView *>(QStringLiteral("webview"));
    // The window asks for its own page first. The stand-in takes its place
    // in a plain page, which lets the stand-in's address through.
    QTRY_VERIFY_WITH_TIMEOUT(view->findChild<QWebEnginePage *>() && !view->page()->requestedUrl().isEmpty(), 10000);
    view->setPage(new QWebEnginePage(view));
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    // Served as one of our pages: nothing else hears from the viewer.
    view->setHtml(QString::fromLatin1(kStandInPage), QUrl(QStringLiteral("pelmora://pages/stand-in")));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().first().toBool(), 10000);
}

void TestTelemetry::cleanup()
{
    m_window.reset();
}

void TestTelemetry::startPaused(VoFileInfoModel *file)
{
    m_window->playFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(m_window->player()->handle()), libvlc_Playing, 10000);
    m_window->pausePlay();
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(m_window->player()->handle()), libvlc_Paused, 10000);
}

int TestTelemetry::seekTo(double position, int sampleCount)
{
    libvlc_media_player_t *player = m_window->player()->handle();
    auto *slider = child<QSlider>("horizontalSlider_progress");
    clickInWindow(slider, QPoint(qRound(position * slider->width()), slider->height() / 2));
    if (!QTest::qWaitFor([&] { return qAbs(libvlc_media_player_get_position(player) - position) < 0.04; }, 5000))
        return -2;
    // The read-outs follow the picture there (the recordings' X reading is
    // the sample's number).
    const int i = sampleIndexAt(sampleCount, libvlc_media_player_get_position(player));
    if (!QTest::qWaitFor([&] { return buttonText("pushBtn_gsensor_x") == gsensorText('X', i); }, 5000))
        return -3;
    return i;
}

QString TestTelemetry::markerSteps()
{
    QString steps;
    bool done = false;
    child<QWebEngineView>("webview")->page()->runJavaScript(QStringLiteral("steps.join(',')"),
                                                            [&](const QVariant &result) {
                                                                steps = result.toString();
                                                                done = true;
                                                            });
    // Not an empty list when the page does not answer.
    return QTest::qWaitFor([&] { return done; }, 5000) ? steps : QStringLiteral("(no answer from the page)");
}

void TestTelemetry::followsPlayback()
{
    auto file = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101500.MP4"), drive(30));
    QVERIFY(file);
    m_window->playFile(file.get());

    // Only libVLC's time events move the displays.
    QTRY_VERIFY_WITH_TIMEOUT(child<QSlider>("horizontalSlider_progress")->value() > 30, 10000);
    QVERIFY(text("label_play_time").endsWith(QLatin1String("/00:03")));
    QVERIFY(text("label_play_time") != QLatin1String("00:00/00:03"));
    QVERIFY(buttonText("pushBtn_gsensor_x") != QLatin1String("X:0.0000G"));
    QVERIFY(text("label_max_speed").endsWith(QLatin1String(" Knot")));
    QVERIFY(text("label_max_speed") != QLatin1String("0 Knot"));
    QVERIFY(!markerSteps().isEmpty());
    // libVLC's volume reached the slider.
    QCOMPARE(child<QSlider>("horizontalSlider_volume")->value(), libvlc_audio_get_volume(m_window->player()->handle()));

    // Once stopped, a late time event changes nothing.
    auto *stop = m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_stop"));
    clickInWindow(stop, stop->rect().center());
    QTest::qWait(300);
    QCOMPARE(text("label_play_time"), QStringLiteral("00:00/00:00"));
    QCOMPARE(buttonText("pushBtn_gsensor_x"), QStringLiteral("X:0.0000G"));
    QCOMPARE(text("label_lng"), QStringLiteral("000.0000"));
}

void TestTelemetry::readoutsOfTheShownSample()
{
    auto file = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101600.MP4"), drive(30));
    QVERIFY(file);
    startPaused(file.get());

    // The position of every update is traced on demand only.
    g_messages.clear();
    g_previousHandler = qInstallMessageHandler(recordMessages);
    seekTo(0.5, 30);
    QVERIFY2(g_messages.filter(QStringLiteral("----------(N")).isEmpty(), qPrintable(g_messages.join('\n')));
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.mainwindow.debug=true"));
    const int i = seekTo(0.7, 30);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previousHandler);
    QVERIFY2(i > 0, qPrintable(QString::number(i)));
    const VoGPSModel *s = &file->samples().at(i);

    QCOMPARE(buttonText("pushBtn_gsensor_x"), gsensorText('X', i));
    QCOMPARE(buttonText("pushBtn_gsensor_y"), gsensorText('Y', -2 * i));
    QCOMPARE(buttonText("pushBtn_gsensor_z"), QStringLiteral("Z:1.0000G"));
    QCOMPARE(text("label_lng"), QString::number(s->wgsLng(), 'f', 4));
    QCOMPARE(text("label_lat"), QString::number(s->wgsLat(), 'f', 4));
    QVERIFY(g_messages.contains(QString::asprintf("----------(N%f, E%f)", s->wgsLat(), s->wgsLng())));
    QCOMPARE(text("label_max_speed"), QStringLiteral("%1 Knot").arg(i));
    QCOMPARE(text("label_average_speed"), file->averageSpeedKnotText());
    QCOMPARE(text("label_driving_distance"), file->distanceMileText());
    QCOMPARE(child<QSlider>("horizontalSlider_progress")->value(),
             progressValue(libvlc_media_player_get_position(m_window->player()->handle())));
    QTRY_VERIFY(markerSteps().endsWith(QStringLiteral(",%1").arg(i)) || markerSteps() == QString::number(i));

    // The needles stand where the sample says: drawing them there again
    // changes no pixel, a few degrees further does.
    auto *speed = child<VoGPSSpeedLabel>("label_draw_speed");
    auto *compass = child<VoCampassLabel>("label_campass");
    const QImage speedShown = speed->grab().toImage();
    const QImage compassShown = compass->grab().toImage();
    speed->setAngle(float(i));
    compass->setAngle(3.0 * i);
    QCOMPARE(speed->grab().toImage(), speedShown);
    QCOMPARE(compass->grab().toImage(), compassShown);
    speed->setAngle(float(i + 5));
    compass->setAngle(3.0 * i + 20);
    QVERIFY(speed->grab().toImage() != speedShown);
    QVERIFY(compass->grab().toImage() != compassShown);

    // So does the chart's marker.
    auto *chart = child<VoGsensorWidget>("widget_draw_gsensor");
    const QImage chartShown = chart->grab().toImage();
    chart->setCurrentIndex(i);
    QCOMPARE(chart->grab().toImage(), chartShown);
    chart->setCurrentIndex(i / 3);
    QVERIFY(chart->grab().toImage() != chartShown);

    // A step back shows the earlier sample and keeps the maximum.
    const int earlier = seekTo(0.2, 30);
    QVERIFY(earlier >= 0 && earlier < i);
    QCOMPARE(buttonText("pushBtn_gsensor_x"), gsensorText('X', earlier));
    QCOMPARE(text("label_max_speed"), QStringLiteral("%1 Knot").arg(i));

    // Another unit shows at once, paused too.
    KdDefaultSettings::instance()->setSpeedUnit(KmPerHour);
    QCOMPARE(text("label_max_speed"), QStringLiteral("%1 Km/h").arg(int(float(i * 1.852))));
    QCOMPARE(text("label_average_speed"), file->averageSpeedKmhText());
    QCOMPARE(text("label_driving_distance"), file->distanceKmText());

    // Miles an hour: texts and needle follow, the dial behind stays as drawn.
    auto *dial = child<QLabel>("label_speed_bg");
    const QImage dialShown = dial->grab().toImage();
    KdDefaultSettings::instance()->setSpeedUnit(MilePerHour);
    QCOMPARE(text("label_max_speed"), QStringLiteral("%1 mph").arg(int(float(i * 1852.0 / 1609.344))));
    QCOMPARE(text("label_average_speed"), file->averageSpeedMphText());
    QCOMPARE(text("label_driving_distance"), file->distanceStatuteMileText());
    const QImage mphShown = speed->grab().toImage();
    const VoGPSModel *now = &file->samples().at(earlier);
    speed->setAngle(float(int(now->m_speedKnot * 1852.0 / 1609.344)));
    QCOMPARE(speed->grab().toImage(), mphShown);
    speed->setAngle(float(int(now->speedKmh())));
    QVERIFY(speed->grab().toImage() != mphShown);
    QCOMPARE(dial->grab().toImage(), dialShown);
}

void TestTelemetry::voidSamplesAndBaiduPositions()
{
    // The window loads the chosen map's page at once; the stand-in takes its
    // place again.
    QSignalSpy reloads(child<QWebEngineView>("webview")->page(), &QWebEnginePage::loadFinished);
    KdDefaultSettings::instance()->setMapType(BaiduMap);
    QTRY_VERIFY_WITH_TIMEOUT(!reloads.isEmpty(), 10000);
    showStandInPage();
    auto file = makeRecording(m_dir.path(), QStringLiteral("2024_0520_103000.MP4"), shenzhenDrive(30, 15));
    QVERIFY(file);
    startPaused(file.get());
    // What the first frames showed goes; the marker steps start afresh.
    child<QWebEngineView>("webview")->page()->runJavaScript(QStringLiteral("steps = []"));
    m_window->resetTelemetry();

    // A void sample moves the G read-outs only.
    const int v = seekTo(0.3, 30);
    QVERIFY2(v >= 0 && v < 15, qPrintable(QString::number(v)));
    QCOMPARE(buttonText("pushBtn_gsensor_x"), gsensorText('X', v));
    QCOMPARE(text("label_lng"), QStringLiteral("000.0000"));
    QCOMPARE(text("label_max_speed"), QStringLiteral("0 Knot"));
    QCOMPARE(markerSteps(), QString());

    // A valid one shows the Baidu datum's position (the recorded one when
    // the Baidu page has no key and the OpenStreetMap page stands in); the
    // maximum counts valid samples only; the marker steps along the route
    // of valid samples.
    const int a = seekTo(0.8, 30);
    QVERIFY2(a >= 15, qPrintable(QString::number(a)));
    const VoGPSModel *s = &file->samples().at(a);
    QVERIFY(qAbs(s->bdPosition().lng - s->wgsLng()) > 0.001);
    const bool baiduShown = mapVendorKeyConfigured(BaiduMap);
    QCOMPARE(text("label_lng"), QString::number(baiduShown ? s->bdPosition().lng : s->wgsLng(), 'f', 4));
    QCOMPARE(text("label_lat"), QString::number(baiduShown ? s->bdPosition().lat : s->wgsLat(), 'f', 4));
    QCOMPARE(text("label_max_speed"), QStringLiteral("%1 Knot").arg(a));
    const QStringList steps = markerSteps().split(QLatin1Char(','));
    QCOMPARE(QSet<QString>(steps.begin(), steps.end()), QSet<QString>{QString::number(a - 15)});
}

void TestTelemetry::axisButtonsHideCurves()
{
    auto file = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101700.MP4"), drive(30));
    QVERIFY(file);
    startPaused(file.get());
    auto *chart = child<VoGsensorWidget>("widget_draw_gsensor");
    auto *y = child<QPushButton>("pushBtn_gsensor_y");
    const QImage all = chart->grab().toImage();

    QTest::mouseClick(y, Qt::LeftButton);
    QVERIFY(y->isChecked());
    const QImage withoutY = chart->grab().toImage();
    QVERIFY(withoutY != all);
    chart->setShowY(false);
    QCOMPARE(chart->grab().toImage(), withoutY);

    QTest::mouseClick(y, Qt::LeftButton);
    QVERIFY(!y->isChecked());
    QCOMPARE(chart->grab().toImage(), all);
}

void TestTelemetry::rateAppliedToEveryPlayer()
{
    auto first = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101800.MP4"), drive(10));
    auto second = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101900.MOV"), drive(10), baseMov());
    QVERIFY(first && second);
    m_window->playFile(first.get());
    QTest::mouseClick(child<QPushButton>("pushBtn_speed_fast_2"), Qt::LeftButton);
    QCOMPARE(libvlc_media_player_get_rate(m_window->player()->handle()), 2.5f);

    m_window->pausePlay();
    m_window->resumePlay();
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(m_window->player()->handle()), libvlc_Playing, 10000);
    QCOMPARE(libvlc_media_player_get_rate(m_window->player()->handle()), 2.5f);

    // A new player starts at the normal rate; its Playing event brings the
    // chosen one back.
    auto *stop = child<QPushButton>("pushBtn_stop");
    clickInWindow(stop, stop->rect().center());
    m_window->playFile(second.get());
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(m_window->player()->handle()), libvlc_Playing, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_rate(m_window->player()->handle()), 2.5f, 5000);
    QVERIFY(child<QPushButton>("pushBtn_speed_fast_2")->isChecked());
    QVERIFY(!child<QPushButton>("pushBtn_speed_normal")->isChecked());
}

// The file that ended showed its figures and position; the next one has no
// GPS log and must not show them as its own.
void TestTelemetry::nextFileWithoutGpsStartsIdle()
{
    auto first = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101500.MP4"), drive(30));
    QVERIFY(first);
    const QString second = m_dir.filePath(QStringLiteral("2024_0413_090000.MP4"));
    QFile::remove(second);
    QVERIFY(QFile::copy(baseMp4(), second));
    QFile later(second);
    QVERIFY(later.open(QIODevice::ReadWrite));
    QVERIFY(later.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    later.close();
    m_window->openFiles({first->filePath(), second});

    const TripTexts idle = idleTripTexts(KdDefaultSettings::instance()->speedUnit());
    QTRY_VERIFY_WITH_TIMEOUT(text("label_average_speed") != idle.average && text("label_lng") != "000.0000", 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile() ? m_window->currentFile()->fileName() : QString(),
                              QStringLiteral("2024_0413_090000.MP4"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->currentFile()->m_trackReady, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(m_window->player()->handle()), libvlc_Playing, 10000);
    QCOMPARE(text("label_average_speed"), idle.average);
    QCOMPARE(text("label_driving_distance"), idle.distance);
    QCOMPARE(text("label_lng"), QStringLiteral("000.0000"));
    QCOMPARE(text("label_lat"), QStringLiteral("00.0000"));
    QCOMPARE(text("label_max_speed"), QStringLiteral("0 Knot"));
}

QTEST_MAIN(TestTelemetry)
#include "tst_telemetry.moc"
