// The window and the map pages it serves itself: the OpenStreetMap page in
// place of a vendor page without its key, and the route and marker coming
// back after the map changes while a recording plays. The test runs beside
// the viewer, where the pages are.

#include "mainwindow/pelmoramainwindow.h"

#include "app/platformsetup.h"
#include "app/translator.h"
#include "mappages/mapvendorkeys.h"
#include "mappages/mbtilesfixture.h"
#include "pagetesting.h"
#include "playback/kdmediaplayer.h"
#include "playbackfixtures.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "track/vogpsmodel.h"
#include "settingsanswer.h"

#include <QFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <vlc/vlc.h>

using namespace PlaybackFixtures;

class TestMapBridge : public QObject
{
    Q_OBJECT

public:
    static void initMain() { prepareApplicationPlatform(); }

private slots:
    void initTestCase();
    void cleanup();
    void keylessNote_data();
    void keylessNote();
    void offlineMapChoice_data();
    void offlineMapChoice();
    void routeBackAfterMapChange_data();
    void routeBackAfterMapChange();

private:
    // A window on a store holding only what is given, its page loaded.
    void openWindow(const QVariantMap &stored);
    QWebEnginePage *map() { return m_window->findChild<QWebEngineView *>(QStringLiteral("webview"))->page(); }
    QVariant run(const QString &script) { return evaluate(map(), script); }
    QString marker() { return run(QStringLiteral("moveMK ? moveMK.getLatLng().lng + ',' + moveMK.getLatLng().lat : ''")).toString(); }

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_dir;
    std::unique_ptr<PelmoraMainWindow> m_window;
};

void TestMapBridge::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestMapBridge::cleanup()
{
    m_window.reset();
    QCoreApplication::removeTranslator(&g_translator);
}

void TestMapBridge::openWindow(const QVariantMap &stored)
{
    clearStore();
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    if (stored.contains("language"))
        settings->setLanguage(stored.value("language").toInt());
    if (stored.contains("mapType"))
        settings->setMapType(stored.value("mapType").toInt());
    if (stored.contains("offlineMap"))
        settings->setOfflineMap(stored.value("offlineMap").toString());
    // Offline: nothing is asked of the tile server.
    settings->setTileUrl(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    loadTranslator(settings->language());
    QCoreApplication::installTranslator(&g_translator);
    m_window = std::make_unique<PelmoraMainWindow>(nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("typeof initGPSLine")).toString(), QStringLiteral("function"), 10000);
}

void TestMapBridge::keylessNote_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("mapType");
    QTest::addColumn<QString>("note"); // empty: no note

    QTest::newRow("Google, English") << int(English) << int(GoogleMap)
                                     << "Google map needs an API key — showing OpenStreetMap";
    QTest::newRow("Google, Japanese") << int(Japanese) << int(GoogleMap)
                                      << "Google マップには API キーが必要です — OpenStreetMap を表示しています";
    QTest::newRow("Baidu, Chinese") << int(SimplifiedChinese) << int(BaiduMap) << "百度地图需要 API 密钥 — 显示 OpenStreetMap";
    QTest::newRow("Baidu, English") << int(English) << int(BaiduMap) << "Baidu map needs an API key — showing OpenStreetMap";
    QTest::newRow("OpenStreetMap chosen") << int(English) << int(OsmMap) << "";
}

// A fresh install has no vendor keys: the pane shows the OpenStreetMap page
// and says why, in the interface's language.
void TestMapBridge::keylessNote()
{
    QFETCH(int, language);
    QFETCH(int, mapType);
    QFETCH(QString, note);
    if (mapType != OsmMap && mapVendorKeyConfigured(mapType))
        QSKIP("this build has the vendor's key");

    openWindow({{"language", language}, {"mapType", mapType}});
    QCOMPARE(map()->requestedUrl().adjusted(QUrl::RemoveQuery), QUrl("pelmora://pages/tolvaneosm"));
    QCOMPARE(run(QStringLiteral("document.getElementById('note').hidden")).toBool(), note.isEmpty());
    QCOMPARE(run(QStringLiteral("document.getElementById('note').textContent")).toString(), note);
}

void TestMapBridge::offlineMapChoice_data()
{
    QTest::addColumn<QString>("file"); // in the test folder
    QTest::addColumn<QString>("tiles");
    QTest::addColumn<QString>("attribution");

    const QString online = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");
    const QString osm = QStringLiteral("© OpenStreetMap contributors");
    QTest::newRow("a pack") << "kansai.mbtiles" << "pelmora://tiles/{z}/{x}/{y}" << "© Kansai maps";
    QTest::newRow("missing") << "gone.mbtiles" << online << osm;
    QTest::newRow("not a pack") << "notes.mbtiles" << online << osm;
    // Its metadata is a view whose first row never comes: the pack is
    // refused within its time budget, off the window's thread.
    QTest::newRow("a view without end") << "endless.mbtiles" << online << osm;
}

// A pack that cannot be used gives the online tiles, and never a blank page.
void TestMapBridge::offlineMapChoice()
{
    QFETCH(QString, file);
    QFETCH(QString, tiles);
    QFETCH(QString, attribution);
    QFile::remove(m_dir.filePath(QStringLiteral("kansai.mbtiles")));
    QVERIFY(writeMbTiles(m_dir.filePath(QStringLiteral("kansai.mbtiles")), {{0, 0, 0, Qt::gray}}, "png",
                         QStringLiteral("© Kansai maps"), 0, 0));
    const QString endless = m_dir.filePath(QStringLiteral("endless.mbtiles"));
    QFile::remove(endless);
    QVERIFY(writeEndlessMbTiles(endless));
    QFile notes(m_dir.filePath(QStringLiteral("notes.mbtiles")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a database at all");
    notes.close();

    openWindow({{"language", int(English)}, {"mapType", int(OsmMap)}, {"offlineMap", m_dir.filePath(file)}});
    QCOMPARE(run(QStringLiteral("pageOptions.tiles")).toString(), tiles);
    QCOMPARE(run(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString(),
             attribution);
}

void TestMapBridge::routeBackAfterMapChange_data()
{
    QTest::addColumn<int>("mapType"); // before the change
    QTest::addColumn<bool>("pack"); // true: an offline map is chosen, else the map type changes

    QTest::newRow("offline map chosen") << int(OsmMap) << true;
    QTest::newRow("map type changed") << int(GoogleMap) << false;
}

// The settings entry reloads the page; the route comes back on the new page
// in its coordinates, with the marker at the sample being shown, not at the
// start, even while paused.
void TestMapBridge::routeBackAfterMapChange()
{
    QFETCH(int, mapType);
    QFETCH(bool, pack);
    if (mapType != OsmMap && mapVendorKeyConfigured(mapType))
        QSKIP("this build has the vendor's key: its page needs the network");

    const QString packPath = m_dir.filePath(QStringLiteral("world.mbtiles"));
    QFile::remove(packPath);
    QVERIFY(writeMbTiles(packPath, {{0, 0, 0, Qt::gray}}, "png", QString(), 0, 0));
    auto file = makeRecording(m_dir.path(), QStringLiteral("2024_0412_101500.MP4"), drive(30));
    QVERIFY(file);
    openWindow({{"language", int(English)}, {"mapType", mapType}});

    m_window->playFile(file.get());
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(m_window->player()->handle()), libvlc_Playing, 10000);
    m_window->pausePlay();
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(m_window->player()->handle()), libvlc_Paused, 10000);
    auto *slider = m_window->findChild<QSlider *>(QStringLiteral("horizontalSlider_progress"));
    clickInWindow(slider, QPoint(slider->width() * 7 / 10, slider->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(libvlc_media_player_get_position(m_window->player()->handle()) - 0.7) < 0.04, 5000);
    const VoGPSModel *first = &file->samples().first();
    const QString start = QStringLiteral("%1,%2").arg(first->wgsLng(), 0, 'f', 6).arg(first->wgsLat(), 0, 'f', 6);
    const QString startOnPage = run(QStringLiteral("arrPois[0].lng + ',' + arrPois[0].lat")).toString();
    QTRY_VERIFY(!marker().isEmpty() && marker() != startOnPage);
    const QString current = marker();

    QSignalSpy loaded(map(), &QWebEnginePage::loadFinished);
    answerSettings(
        [&](VoAppSettingDialog *dialog) {
            if (pack)
                pickFile(dialog, "pushBtn_selectOfflineMap", packPath);
            else
                choose(dialog, "comboBox_map", OsmMap);
        },
        true);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_setting")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
    QCOMPARE(run(QStringLiteral("pageOptions.tiles")).toString(),
             pack ? QStringLiteral("pelmora://tiles/{z}/{x}/{y}") : QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));

    // The recorded positions, all of them, and the marker where it was.
    QTRY_COMPARE(run(QStringLiteral("arrPois.length")).toInt(), file->samples().size());
    QCOMPARE(run(QStringLiteral("arrPois[0].lng.toFixed(6) + ',' + arrPois[0].lat.toFixed(6)")).toString(), start);
    QTRY_COMPARE(marker(), current);
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
}

QTEST_MAIN(TestMapBridge)
#include "tst_mapbridge.moc"
