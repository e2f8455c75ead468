/*
 * Drives the real main window through its settings dialog, its map page and its closing, and
 * checks how a position in a window is matched to the window's edges. init() stores the same
 * settings and builds a new window before each run, and cleanup() destroys it, so a unit or
 * language chosen in one test does not carry over. The settings tests arrange the dialog's answer
 * first, then click the button that opens it, then read labels or count page loads. Those that
 * watch the map call mapPage() before they start counting, to keep the window's first load out of
 * the count.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "app/platformsetup.h"
#include "app/translator.h"
#include "mainwindow/edgehittest.h"
#include "mappages/kdmappage.h"
#include "mappages/mapvendorkeys.h"
#include "pagetesting.h"
#include "settings/settingcodes.h"
#include "settings/voappsettingdialog.h"
#include "settingsanswer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <functional>

namespace {

// The organisation and application names here must be those the window reads its settings by, or
// the values set below would have no effect on it.
void clearStore()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TARX"), QStringLiteral("Pelmora Viewer"));
    store.clear();
    // What these tests read: Japanese and knots, not the locale's first start.
    store.setValue(QStringLiteral("g_settingKey_language"), 0);
    store.setValue(QStringLiteral("g_settingKey_speedUnit"), 1);
    store.sync();
}

} // namespace

class TestWindowEvents : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the QApplication, which is why it is static and
    // why the platform setup sits here and not in init().
    static void initMain() { prepareApplicationPlatform(); }

private slots:
    void init();
    void cleanup();
    void edgeBands_data();
    void edgeBands();
    void settingsEntryAppliesUnit_data();
    void settingsEntryAppliesUnit();
    void settingsEntryChangesLanguage();
    void settingsEntryReloadsMapOnlyForMapType();
    void closingWithoutSaveChangesNothing();
    void closeEventStopsAndCloses();

private:
    // Made in init() and reset in cleanup(), so every test function, and every row of a data
    // table, gets its own window.
    std::unique_ptr<PelmoraMainWindow> m_window;
    // Searches the window's whole object tree for an object of this name and type. It gives null
    // when either does not match, so the names used in the tests must follow the window's object
    // names.
    template<typename T = QWidget>
    T *child(const char *name) const { return m_window->findChild<T *>(name); }
    // The window's map page, once its own page has loaded (it is asked for
    // a moment after the page is made, and loads well after that); null when
    // no page is asked for.
    QWebEnginePage *mapPage() const
    {
        auto *view = child<QWebEngineView>("webview");
        // Asking for page() before the map page exists could give the view's default page, and a
        // spy on that one would miss the loads that matter. So both the page and its address are
        // awaited first.
        if (!QTest::qWaitFor([view] { return view->findChild<KdMapPage *>() && !view->page()->requestedUrl().isEmpty(); },
                             10000))
            return nullptr;
        // The result of the wait is not looked at: after a failed load, or after ten seconds
        // without an end, the page is returned all the same. Null means only that no address was
        // requested.
        QSignalSpy finished(view->page(), &QWebEnginePage::loadFinished);
        finished.wait(10000);
        return view->page();
    }
};

void TestWindowEvents::init()
{
    clearStore();
    // As the program starts: the translator follows the language setting.
    followLanguageSetting();
    // The window comes after the store and the translator, so its first texts are already Japanese
    // and its speeds in knots. Several tests compare against that starting state.
    m_window = std::make_unique<PelmoraMainWindow>(nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowEvents::cleanup()
{
    // The window goes before the translator: removing a translator sends a language change to the
    // widgets that still exist.
    m_window.reset();
    QCoreApplication::removeTranslator(&g_translator);
}

// Pins the bands by their border pixels. In a window 1218 wide, x = 5 still hits on the left and 6
// does not; on the right 1213 to 1216 lie in the band, while the last pixel, 1217, does not. In
// the 7 x 7 window the point (3, 3) lies in all four bands, and the bottom right corner is the
// expected answer.
void TestWindowEvents::edgeBands_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    // Held as int, since a column of an enum type would first have to be made known to Qt's
    // meta-type system.
    QTest::addColumn<int>("hit");
    QTest::addColumn<int>("edges");

    const QSize s(1218, 743);
    const int midY = 400;
    const int midX = 600;
    QTest::newRow("left band") << QPoint(3, midY) << s << int(EdgeLeft) << int(Qt::LeftEdge);
    QTest::newRow("left band inner edge") << QPoint(5, midY) << s << int(EdgeLeft) << int(Qt::LeftEdge);
    QTest::newRow("outermost left pixels") << QPoint(1, midY) << s << int(EdgeNone) << 0;
    QTest::newRow("inside the left band") << QPoint(6, midY) << s << int(EdgeNone) << 0;
    QTest::newRow("right band") << QPoint(s.width() - 2, midY) << s << int(EdgeRight) << int(Qt::RightEdge);
    QTest::newRow("right band inner edge") << QPoint(s.width() - 5, midY) << s << int(EdgeRight) << int(Qt::RightEdge);
    QTest::newRow("outermost right pixel") << QPoint(s.width() - 1, midY) << s << int(EdgeNone) << 0;
    QTest::newRow("inside the right band") << QPoint(s.width() - 6, midY) << s << int(EdgeNone) << 0;
    QTest::newRow("top band") << QPoint(midX, 2) << s << int(EdgeTop) << int(Qt::TopEdge);
    QTest::newRow("bottom band") << QPoint(midX, s.height() - 2) << s << int(EdgeBottom) << int(Qt::BottomEdge);
    QTest::newRow("outermost bottom pixel") << QPoint(midX, s.height() - 1) << s << int(EdgeNone) << 0;
    QTest::newRow("top left corner") << QPoint(3, 3) << s << int(EdgeTopLeft) << int(Qt::TopEdge | Qt::LeftEdge);
    QTest::newRow("top right corner") << QPoint(s.width() - 3, 3) << s << int(EdgeTopRight)
                                      << int(Qt::TopEdge | Qt::RightEdge);
    QTest::newRow("bottom left corner") << QPoint(3, s.height() - 3) << s << int(EdgeBottomLeft)
                                        << int(Qt::BottomEdge | Qt::LeftEdge);
    QTest::newRow("bottom right corner") << QPoint(s.width() - 3, s.height() - 3) << s << int(EdgeBottomRight)
                                         << int(Qt::BottomEdge | Qt::RightEdge);
    QTest::newRow("client area") << QPoint(midX, midY) << s << int(EdgeNone) << 0;
    // In a window too small to tell its bands apart the last test wins.
    QTest::newRow("all bands at once") << QPoint(3, 3) << QSize(7, 7) << int(EdgeBottomRight)
                                       << int(Qt::BottomEdge | Qt::RightEdge);
}

void TestWindowEvents::edgeBands()
{
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(int, hit);
    QFETCH(int, edges);

    // Two steps are checked in one pass: position to hit, then hit to Qt's edge flags. A corner
    // yields two flags, so (3, 3) must give top and left together.
    const EdgeHit result = edgeHitTest(pos, size);
    QCOMPARE(int(result), hit);
    QCOMPARE(int(edgesOf(result)), edges);
}

void TestWindowEvents::settingsEntryAppliesUnit_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("settings button") << "pushBtn_setting";
    QTest::newRow("title bar's settings button") << "ButtonMenu";
}

void TestWindowEvents::settingsEntryAppliesUnit()
{
    QFETCH(QString, entry);
    // Checked first, so that the comparison with Km/h below cannot succeed on a window that showed
    // it from the start.
    QCOMPARE(child<QLabel>("label_max_speed")->text(), QString("0 Knot"));

    // Arranged before the click that opens the dialog. The labels are compared right after click()
    // without waiting, so the new unit has to be in place by the time it returns.
    answerSettings([](VoAppSettingDialog *dialog) { choose(dialog, "comboBox_unit", KmPerHour); }, true);
    child<QPushButton>(entry.toLatin1())->click();
    QCOMPARE(child<QLabel>("label_max_speed")->text(), QString("0 Km/h"));
    QCOMPARE(child<QLabel>("label_average_speed")->text(), QString("0 Km/h"));
    QCOMPARE(child<QLabel>("label_driving_distance")->text(), QString("0.0 Km"));
    QVERIFY(child("widget_gsensor")->isVisible());
}

void TestWindowEvents::settingsEntryChangesLanguage()
{
    QWebEnginePage *map = mapPage();
    QVERIFY(map);
    // Attached after mapPage() has waited for the first load, so that the count below is that of
    // the reload alone.
    QSignalSpy loads(map, &QWebEnginePage::loadStarted);
    answerSettings([](VoAppSettingDialog *dialog) { choose(dialog, "comboBox_language", English); }, true);
    child<QPushButton>("pushBtn_setting")->click();

    // Polled, unlike the unit's labels, because the new language may reach the widgets only after
    // click() has returned.
    QTRY_COMPARE(child<QPushButton>("pushBtn_open_dir")->toolTip(),
                 QString("<html><head/><body><p>Open File</p></body></html>"));
    QCOMPARE(child<QLabel>("label_max_speed_4")->text(), QString("Max"));
    QCOMPARE(m_window->windowTitle(), QString("Pelmora Viewer V01"));
    // The page comes again once the new translator is in place: a
    // keyless page's note is in the new language.
    QTRY_COMPARE(loads.count(), 1);
    // The note appears only where the vendor's page was replaced for want of a key. A started load
    // does not mean that the new document is there yet; until it is, the script finds no note or
    // the old one, and the comparison is repeated.
    if (!mapVendorKeyConfigured(GoogleMap))
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(map, "var n = document.getElementById('note'); n ? n.textContent : ''").toString(),
                                  QString("Google map needs an API key — showing OpenStreetMap"), 10000);
}

void TestWindowEvents::settingsEntryReloadsMapOnlyForMapType()
{
    // Without its vendor's key a page gives way to the OpenStreetMap page,
    // which still reloads, now with the other vendor's note.
    auto page = [](int vendor, const char *name) {
        return QString::fromLatin1(mapVendorKeyConfigured(vendor) ? name : "/tolvaneosm");
    };
    QWebEnginePage *map = mapPage();
    QVERIFY(map);
    // The store names no map type, so this also pins the default: the Google page, in its Japanese
    // form.
    QTRY_COMPARE(map->requestedUrl().path(), page(GoogleMap, "/tolvanegg_ja"));
    QSignalSpy loads(map, &QWebEnginePage::loadStarted);
    answerSettings([](VoAppSettingDialog *dialog) { choose(dialog, "comboBox_map", BaiduMap); }, true);
    child<QPushButton>("pushBtn_setting")->click();
    QTRY_COMPARE(map->requestedUrl().path(), page(BaiduMap, "/tolvanebd"));
    // With neither key configured the path is "/tolvaneosm" before and after, so the comparison
    // above holds at once and only this count shows that the page was loaded again.
    QTRY_COMPARE(loads.count(), 1);
}

void TestWindowEvents::closingWithoutSaveChangesNothing()
{
    QWebEnginePage *map = mapPage();
    QVERIFY(map);
    const QString webUrl = map->requestedUrl().toString();
    QSignalSpy loads(map, &QWebEnginePage::loadStarted);
    answerSettings(
        [](VoAppSettingDialog *dialog) {
            choose(dialog, "comboBox_unit", KmPerHour);
            choose(dialog, "comboBox_map", BaiduMap);
            choose(dialog, "comboBox_language", English);
        },
        false);
    child<QPushButton>("pushBtn_setting")->click();

    QCOMPARE(child<QLabel>("label_max_speed")->text(), QString("0 Knot"));
    // Map and language changes arrive with a delay in the tests above. Without this pause a late
    // reload would come after the zero count had already passed.
    QTest::qWait(50);
    QCOMPARE(map->requestedUrl().toString(), webUrl);
    QCOMPARE(loads.count(), 0);
    QCOMPARE(child<QPushButton>("pushBtn_open_dir")->toolTip(),
             QString("<html><head/><body><p>ファイルを開く</p></body></html>"));
    QVERIFY(child("widget_gsensor")->isVisible());
}

void TestWindowEvents::closeEventStopsAndCloses()
{
    // close() returns true only if the window accepted its close event. The window is read again
    // afterwards and still belongs to m_window, so closing must not delete it.
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(TestWindowEvents)
#include "tst_windowevents.moc"
