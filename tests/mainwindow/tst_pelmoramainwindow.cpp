/*
 * Builds real main windows on a settings store of its own and checks their widgets, texts,
 * pictures and geometry while no file is playing. The store is refilled before each data row, and
 * a test then changes settings through KdDefaultSettings before it builds its window, because the
 * window takes them up while it is constructed. Widgets are found by their object names, so
 * renaming one in the form breaks the rows and look-ups here. Tests that depend on visibility,
 * layout or the pointer show the window and wait until it is exposed, then let the event loop run
 * until the expected state is reached.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "app/platformsetup.h"
#include "chrome/votitlebar.h"
#include "mappages/mapvendorkeys.h"
#include "playback/kdplaywidget.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWebEnginePage>
#include <QWebEngineView>


namespace {

// Qt's default maximum for a widget's width and height, 2^24 - 1. A side that reports it has had
// no upper limit set.
constexpr int kUnlimited = 16777215;

// Kept outside the test class because a Qt message handler is a plain function and has no object
// to store its finds in.
QStringList g_warnings;
// Filled from what qInstallMessageHandler returns. recordWarnings calls it without a test for
// null, so it needs its value before the first message arrives.
QtMessageHandler g_previousHandler = nullptr;

// Keeps the text of warnings and passes messages of all types on, so the test log stays complete
// while the recording runs.
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
    g_previousHandler(type, context, message);
}

// The store as the viewer sees it; changes through this object are visible to
// the settings service at once, since both work on the same location.
void clearStore()
{
    // Organisation, application, format and scope together pick the location. If one of them
    // differed from what the settings service uses, the values below would not reach the window.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TARX"), QStringLiteral("Pelmora Viewer"));
    store.clear();
    // What these tests read: Japanese and knots, not the locale's first start.
    store.setValue(QStringLiteral("g_settingKey_language"), 0);
    // The value 1 stands for knots, which is why the "store as set up" row of idleReadouts expects
    // "0 Knot" and "0.0 mile".
    store.setValue(QStringLiteral("g_settingKey_speedUnit"), 1);
    store.sync();
}

// Wraps plain words in the rich-text shell that the window's tool tips carry. The data rows can
// then list the bare words while the comparison still covers the whole string.
QString toolTip(const QString &text)
{
    return QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(text);
}

} // namespace

class TestPelmoraMainWindow : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this static function before it creates the QApplication. Preparation that
    // must come ahead of the application object belongs here, as initTestCase() runs too late for
    // it.
    static void initMain()
    {
        prepareApplicationPlatform();
    }

private:
    // Looks through the whole tree below the window, by object name and type: a name that exists
    // on a widget of another class also gives null. The callers use the result directly, so the
    // warning is what tells which child was missing.
    template<typename T = QWidget>
    T *child(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

    // Holds the store's files and deletes them when the test object goes. As a member it outlives
    // the windows, which are local to the test functions.
    QTemporaryDir m_settingsDir;

private slots:
    // Qt Test calls initTestCase() once and init() ahead of each data row, pairs a test with the
    // _data function of the same name, and runs the tests in the order declared here.
    void initTestCase();
    void init();
    void constructionWarnsNothing();
    void widgetTree_data();
    void widgetTree();
    void idleReadouts_data();
    void idleReadouts();
    void resetClearsTripReadouts();
    void settingsAppliedAtConstruction_data();
    void settingsAppliedAtConstruction();
    void mapPageFollowsSettings_data();
    void mapPageFollowsSettings();
    void retranslation_data();
    void retranslation();
    void buttonPictures_data();
    void buttonPictures();
    void resizeChangesOnlyVideoAndMap();
    void maximiseAndRestore();
};

void TestPelmoraMainWindow::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    // The path counts just for QSettings objects created afterwards, so it is set here, ahead of
    // the first clearStore() and the first window.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

// Without this, a setting saved by one row would leak into the next: the Km/h that
// resetClearsTripReadouts stores would change the "0 Knot" that retranslation expects.
void TestPelmoraMainWindow::init()
{
    clearStore();
}

// Two kinds of warning fail this test, recognised by the words Qt puts into them. Other warnings
// are recorded too but do not count.
void TestPelmoraMainWindow::constructionWarnsNothing()
{
    g_warnings.clear();
    g_previousHandler = qInstallMessageHandler(recordWarnings);
    {
        // The inner scope destroys the window while the recording handler is still installed, so
        // warnings from its destruction are caught as well.
        PelmoraMainWindow window(nullptr);
        QCOMPARE(window.objectName(), QStringLiteral("PelmoraMainWindow"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Pelmora Viewer V01"));
        QVERIFY(window.acceptDrops());
        // The size before the window is shown. resizeChangesOnlyVideoAndMap and maximiseAndRestore
        // reckon their growth from this 1218 by 743.
        QCOMPARE(window.size(), QSize(1218, 743));
    }
    qInstallMessageHandler(g_previousHandler);
    // A slot named after a child that the form does not have, or a
    // connection to a missing signal, shows up here.
    for (const QString &warning : qAsConst(g_warnings)) {
        QVERIFY2(!warning.contains(QLatin1String("connectSlotsByName")), qPrintable(warning));
        QVERIFY2(!warning.contains(QLatin1String("QObject::connect")), qPrintable(warning));
    }
}

void TestPelmoraMainWindow::widgetTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("checkState"); // -1 not checkable, 0 unchecked, 1 checked

    const QSize unlimited(kUnlimited, kUnlimited);
    // The object name serves as the row's tag too, so a failure names the widget at fault.
    auto row = [](const char *name, const char *cls, QSize min, QSize max, bool visible, bool enabled, int check) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls) << min << max << visible << enabled << check;
    };
    // The bands whose fixed sizes the artwork and the instruments are drawn
    // for, and the parts that must take what room the window has.
    row("widget_bar", "QWidget", QSize(0, 35), QSize(kUnlimited, 35), true, true, -1);
    // A side is fixed where minimum and maximum are equal and free where they are 0 and
    // kUnlimited: widget_right is 500 wide and may take any height.
    row("widget_right", "QWidget", QSize(500, 0), QSize(500, kUnlimited), true, true, -1);
    row("widget_tool", "QWidget", QSize(0, 290), QSize(kUnlimited, 290), true, true, -1);
    row("widget_speed_info", "QWidget", QSize(140, 140), QSize(140, 140), true, true, -1);
    row("widget_campass", "QWidget", QSize(115, 115), QSize(115, 115), true, true, -1);
    row("widget_display", "KdPlayWidget", QSize(0, 0), unlimited, true, true, -1);
    row("webview", "QWebEngineView", QSize(0, 0), unlimited, true, true, -1);

    // Before a file plays: what can be used, what toggles, and at which
    // picture sizes.
    const QSize big(38, 39);
    // The speed buttons are smaller than the other picture buttons, and both kinds are fixed in
    // width and height.
    const QSize small(32, 31);
    row("horizontalSlider_progress", "VoProgressSlider", QSize(0, 0), unlimited, true, false, -1);
    row("horizontalSlider_volume", "QSlider", QSize(100, 0), QSize(100, kUnlimited), true, true, -1);
    row("pushBtn_open_dir", "QPushButton", big, big, true, true, -1);
    row("pushBtn_play", "QPushButton", big, big, true, false, 0);
    row("pushBtn_mute", "QPushButton", big, big, true, true, 0);
    // Normal speed is checked although it is disabled: it is the speed in force before a file
    // plays. The fast_3 button below is the one widget of these rows expected to be hidden.
    row("pushBtn_speed_normal", "QPushButton", small, small, true, false, 1);
    row("pushBtn_speed_fast_3", "QPushButton", small, small, false, false, 0);
    row("pushBtn_gsensor_x", "QPushButton", QSize(0, 14), unlimited, true, true, 0);
}

// The window has to be shown first, because isVisible() answers false for the children of a hidden
// window whatever their own state.
void TestPelmoraMainWindow::widgetTree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QFETCH(int, checkState);

    PelmoraMainWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWidget *widget = window.findChild<QWidget *>(name);
    QVERIFY(widget);
    // findChild takes any QWidget of that name, whereas the meta-object names the object's own
    // class. A KdPlayWidget that had become a plain QWidget in the form would fail here.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->minimumSize(), minimum);
    QCOMPARE(widget->maximumSize(), maximum);
    QCOMPARE(widget->isVisible(), visible);
    QCOMPARE(widget->isEnabled(), enabled);
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        // One number covers two properties: -1 means neither checkable nor checked, 0 checkable
        // but unchecked, 1 both. Rows for widgets that are not buttons carry -1 and do not get
        // here.
        QCOMPARE(button->isCheckable(), checkState >= 0);
        QCOMPARE(button->isChecked(), checkState == 1);
        // The picture buttons never take the focus; the G read-outs are ordinary buttons.
        if (!name.startsWith(QLatin1String("pushBtn_gsensor")))
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // The cast accepts subclasses, so the progress slider is tested here along with the volume
    // slider. They share the range 0 to 100 and differ in their starting value.
    if (auto *slider = qobject_cast<QSlider *>(widget)) {
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 100);
        // The volume shows what a new player will use: full.
        QCOMPARE(slider->value(), name == QLatin1String("horizontalSlider_volume") ? 100 : 0);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
    }
}

void TestPelmoraMainWindow::idleReadouts_data()
{
    QTest::addColumn<int>("speedUnit"); // -1: as the store was set up
    QTest::addColumn<QString>("maxSpeed");
    QTest::addColumn<QString>("distance");

    // With -1 the test stores nothing, and the unit comes from clearStore(). The result must equal
    // that of the explicit Knot row.
    QTest::newRow("store as set up") << -1 << "0 Knot" << "0.0 mile";
    QTest::newRow("Km/h") << int(KmPerHour) << "0 Km/h" << "0.0 Km";
    QTest::newRow("Knot") << int(Knot) << "0 Knot" << "0.0 mile";
    QTest::newRow("mph") << int(MilePerHour) << "0 mph" << "0.0 mi";
    // A unit outside the known ones falls back to kilometres for the speed and for the distance
    // alike, so the two read-outs cannot disagree.
    QTest::newRow("unknown unit") << 4 << "0 Km/h" << "0.0 Km";
}

void TestPelmoraMainWindow::idleReadouts()
{
    QFETCH(int, speedUnit);
    QFETCH(QString, maxSpeed);

    // This has to come before the window is built, since the idle texts are compared without any
    // later call that would refresh them.
    if (speedUnit >= 0)
        KdDefaultSettings::instance()->setSpeedUnit(speedUnit);
    PelmoraMainWindow window(nullptr);

    QCOMPARE(child<QLabel>(&window, "label_play_time")->text(), QStringLiteral("00:00/00:00"));
    QCOMPARE(child<QLabel>(&window, "label_lng")->text(), QStringLiteral("000.0000"));
    QCOMPARE(child<QLabel>(&window, "label_lat")->text(), QStringLiteral("00.0000"));
    QCOMPARE(child<QLabel>(&window, "label_max_speed")->text(), maxSpeed);
    // Maximum and average speed have the same idle text, so one column serves both.
    QCOMPARE(child<QLabel>(&window, "label_average_speed")->text(), maxSpeed);
    // QTEST fetches the "distance" column itself, which is why that column has no QFETCH above.
    QTEST(child<QLabel>(&window, "label_driving_distance")->text(), "distance");
    QCOMPARE(child<QPushButton>(&window, "pushBtn_gsensor_x")->text(), QStringLiteral("X:0.0000G"));
    QCOMPARE(child<QPushButton>(&window, "pushBtn_gsensor_y")->text(), QStringLiteral("Y:0.0000G"));
    QCOMPARE(child<QPushButton>(&window, "pushBtn_gsensor_z")->text(), QStringLiteral("Z:0.0000G"));
    // Before any file, the volume a new player starts at: full, unmuted.
    QCOMPARE(child<QSlider>(&window, "horizontalSlider_volume")->value(), 100);
    QVERIFY(!child<QPushButton>(&window, "pushBtn_mute")->isChecked());
    QCOMPARE(child<QSlider>(&window, "horizontalSlider_progress")->value(), 0);
}

// The trip figures of a file that played do not stay behind once it stopped.
void TestPelmoraMainWindow::resetClearsTripReadouts()
{
    PelmoraMainWindow window(nullptr);
    // Idle texts are already in place after construction, so each read-out is first overwritten.
    // Otherwise a reset that did nothing would pass.
    const char *reset[] = {"label_play_time", "label_lng", "label_lat", "label_max_speed"};
    for (const char *name : reset)
        child<QLabel>(&window, name)->setText(QStringLiteral("stale"));
    child<QLabel>(&window, "label_average_speed")->setText(QStringLiteral("22 Knot"));
    child<QLabel>(&window, "label_driving_distance")->setText(QStringLiteral("1.6 mile"));
    child<QPushButton>(&window, "pushBtn_gsensor_y")->setText(QStringLiteral("Y:1.5000G"));
    child<QSlider>(&window, "horizontalSlider_progress")->setValue(57);
    // The window was built under knots. Changing the unit now shows that the reset works with the
    // unit in force at the call: the texts below must read "0 Km/h" and "0.0 Km".
    KdDefaultSettings::instance()->setSpeedUnit(KmPerHour);

    window.resetTelemetry();

    QCOMPARE(child<QLabel>(&window, "label_play_time")->text(), QStringLiteral("00:00/00:00"));
    QCOMPARE(child<QLabel>(&window, "label_lng")->text(), QStringLiteral("000.0000"));
    QCOMPARE(child<QLabel>(&window, "label_lat")->text(), QStringLiteral("00.0000"));
    QCOMPARE(child<QLabel>(&window, "label_max_speed")->text(), QStringLiteral("0 Km/h"));
    QCOMPARE(child<QPushButton>(&window, "pushBtn_gsensor_y")->text(), QStringLiteral("Y:0.0000G"));
    QCOMPARE(child<QSlider>(&window, "horizontalSlider_progress")->value(), 0);
    QCOMPARE(child<QLabel>(&window, "label_average_speed")->text(), QStringLiteral("0 Km/h"));
    QCOMPARE(child<QLabel>(&window, "label_driving_distance")->text(), QStringLiteral("0.0 Km"));
}

void TestPelmoraMainWindow::settingsAppliedAtConstruction_data()
{
    QTest::addColumn<int>("gsensorSupport"); // -1: nothing stored
    QTest::addColumn<int>("keepOriginalSize"); // -1: nothing stored
    QTest::addColumn<bool>("chartShown");
    QTest::addColumn<bool>("keepAspect");

    // The store answers "supported" whatever the dialog saved, so the chart
    // is always offered.
    QTest::newRow("empty store") << -1 << -1 << true << true;
    // Both settings are turned against their defaults. The stretch setting must get through to the
    // play widget, while the chart is expected to stay.
    QTest::newRow("no G-sensor saved, stretch") << int(GsensorNotSupported) << 0 << true << false;
    QTest::newRow("G-sensor, keep aspect") << int(GsensorSupported) << 1 << true << true;
}

void TestPelmoraMainWindow::settingsAppliedAtConstruction()
{
    QFETCH(int, gsensorSupport);
    QFETCH(int, keepOriginalSize);
    QFETCH(bool, chartShown);
    QFETCH(bool, keepAspect);

    if (gsensorSupport >= 0)
        KdDefaultSettings::instance()->setGsensorSupport(gsensorSupport);
    // The column has three states, the setting two: 0 stores false, 1 stores true, and -1 leaves
    // the key absent so that the default, keeping the aspect, is tested.
    if (keepOriginalSize >= 0)
        KdDefaultSettings::instance()->setKeepOriginalSize(keepOriginalSize == 1);
    PelmoraMainWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // isVisible() also takes the ancestors into account, so this holds just when the chart and all
    // that contains it are shown.
    QCOMPARE(child(&window, "widget_gsensor")->isVisible(), chartShown);
    QCOMPARE(child<KdPlayWidget>(&window, "widget_display")->keepVideoAspect(), keepAspect);
}

void TestPelmoraMainWindow::mapPageFollowsSettings_data()
{
    QTest::addColumn<int>("language"); // -1: nothing stored
    QTest::addColumn<int>("mapType"); // -1: nothing stored
    QTest::addColumn<QString>("page"); // the page when its vendor's key was configured
    QTest::addColumn<int>("vendor");

    // Empty means no map type and no language beyond what clearStore() wrote, which is Japanese.
    // Hence the Japanese Google page.
    QTest::newRow("empty store") << -1 << -1 << "tolvanegg_ja" << int(GoogleMap);
    QTest::newRow("English, Google") << int(English) << int(GoogleMap) << "tolvanegg" << int(GoogleMap);
    QTest::newRow("Japanese, Baidu") << int(Japanese) << int(BaiduMap) << "tolvanebd" << int(BaiduMap);
    // With no map type stored the language decides: Chinese leads to Baidu, where Japanese in the
    // first row leads to Google. A stored type goes before the language, as "Japanese, Baidu"
    // shows.
    QTest::newRow("Chinese, map by language") << int(SimplifiedChinese) << -1 << "tolvanebd" << int(BaiduMap);
    QTest::newRow("English, OpenStreetMap") << int(English) << int(OsmMap) << "tolvaneosm" << int(OsmMap);
}

void TestPelmoraMainWindow::mapPageFollowsSettings()
{
    QFETCH(int, language);
    QFETCH(int, mapType);
    QFETCH(QString, page);
    QFETCH(int, vendor);

    if (language >= 0)
        KdDefaultSettings::instance()->setLanguage(language);
    if (mapType >= 0)
        KdDefaultSettings::instance()->setMapType(mapType);
    PelmoraMainWindow window(nullptr);

    // Served by the application, never as a local file; a vendor's page
    // without its key gives way to the OpenStreetMap page. Asked for once
    // the event loop runs, nothing being played.
    const QString shown = mapVendorKeyConfigured(vendor) ? page : QStringLiteral("tolvaneosm");
    // The query is cut off, so the comparison rests on scheme, host and page name alone.
    QTRY_COMPARE(child<QWebEngineView>(&window, "webview")->page()->requestedUrl().adjusted(QUrl::RemoveQuery),
                 QUrl(QStringLiteral("pelmora://pages/") + shown));
    // The window reports the map it really shows, not the one that was asked for. Without a key
    // for Google, the "English, Google" row gives OsmMap here.
    QCOMPARE(window.shownMapType(), mapVendorKeyConfigured(vendor) ? vendor : int(OsmMap));

    // A later call reads the settings again.
    KdDefaultSettings::instance()->setMapType(BaiduMap);
    // The address is compared right after this call, without waiting, so loadMapPage() has to make
    // its request before it returns.
    window.loadMapPage();
    QCOMPARE(child<QWebEngineView>(&window, "webview")->page()->requestedUrl().adjusted(QUrl::RemoveQuery),
             QUrl(mapVendorKeyConfigured(BaiduMap) ? QStringLiteral("pelmora://pages/tolvanebd")
                                                   : QStringLiteral("pelmora://pages/tolvaneosm")));
}

void TestPelmoraMainWindow::retranslation_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("openTip");
    // The button named pushBtn_zoom_in speaks of zooming out in both languages, and buttonPictures
    // gives it icon_shrink.png. Go by what the user sees, not by the object name.
    QTest::addColumn<QString>("zoomInTip");
    QTest::addColumn<QString>("slowerTip");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("maxCaption");
    QTest::addColumn<QString>("nameCaption");
    QTest::addColumn<QString>("gsensorCaption");

    QTest::newRow("English") << "tr_en_US" << "Open File" << "Zoom out" << "¼× speed" << "Longitude" << "Max" << "Name" << "G-sensor";
    QTest::newRow("Japanese") << "tr_ja_JA" << "ファイルを開く" << "縮小" << "0.25倍速" << "経度" << "最高速度" << "ファイル名" << "Gセンサー";
}

void TestPelmoraMainWindow::retranslation()
{
    QFETCH(QString, file);
    QFETCH(QString, openTip);
    QFETCH(QString, zoomInTip);
    QFETCH(QString, slowerTip);
    QFETCH(QString, longitude);
    QFETCH(QString, maxCaption);
    QFETCH(QString, nameCaption);

    // Built before a translator is installed, the window starts with its source texts, which are
    // Chinese, although the store says Japanese.
    PelmoraMainWindow window(nullptr);
    auto *openDir = child<QPushButton>(&window, "pushBtn_open_dir");
    QCOMPARE(openDir->toolTip(), toolTip(QStringLiteral("打开文件")));
    QCOMPARE(child<QLabel>(&window, "label_max_speed_10")->text(), QStringLiteral("经 度"));
    // Written as a Chinese reader writes them: latitude with 纬, the trip with 行驶.
    QCOMPARE(child<QLabel>(&window, "label_max_speed_11")->text(), QStringLiteral("纬 度"));
    QCOMPARE(child<QLabel>(&window, "label_max_speed_8")->text(), QStringLiteral("行驶距离"));

    // Read-outs as a playback would leave them.
    child<QLabel>(&window, "label_lng")->setText(QStringLiteral("139.6917"));
    child<QLabel>(&window, "label_play_time")->setText(QStringLiteral("01:05/01:02:05"));
    child<QPushButton>(&window, "pushBtn_gsensor_x")->setText(QStringLiteral("X:0.5000G"));

    QTranslator translator;
    // QTranslator adds the .qm suffix when it looks for the file, so the rows give the bare name.
    QVERIFY(translator.load(QStringLiteral(":/translate/") + file));
    QCoreApplication::installTranslator(&translator);
    // Installing a translator leaves language change events waiting for the top-level windows.
    // They have to be delivered before the new texts can be compared.
    QCoreApplication::processEvents();

    QCOMPARE(openDir->toolTip(), toolTip(openTip));
    QCOMPARE(child(&window, "pushBtn_zoom_in")->toolTip(), toolTip(zoomInTip));
    QCOMPARE(child(&window, "pushBtn_speed_slow_2")->toolTip(), toolTip(slowerTip));
    QCOMPARE(child<QLabel>(&window, "label_max_speed_10")->text(), longitude);
    // Each position caption ends clear of its value, and the widest value fits.
    for (const auto &pair : {std::make_pair("label_max_speed_10", "label_lng"), std::make_pair("label_max_speed_11", "label_lat")}) {
        auto *caption = child<QLabel>(&window, pair.first);
        auto *value = child<QLabel>(&window, pair.second);
        // The window is not shown in this test, so fonts from style sheets may not have been
        // applied yet. Without polishing, the widths below could be measured in the wrong font.
        caption->ensurePolished();
        value->ensurePolished();
        // The caption is taken as centred in its label, so its text ends at x + (width + text
        // width) / 2. With x 10, width 60 and a text 40 wide, the text runs from 20 to 60, and 10
        // + (60 + 40) / 2 = 60.
        const int captionEnd = caption->x() + (caption->width() + caption->fontMetrics().horizontalAdvance(caption->text())) / 2;
        QVERIFY2(value->x() - captionEnd >= 5, qPrintable(caption->text() + QStringLiteral(" ends at %1").arg(captionEnd)));
        // A sign and three digits before the point make this a long longitude. The latitude label
        // is held to the same width although its values have at most two digits there.
        QVERIFY(value->fontMetrics().horizontalAdvance(QStringLiteral("-122.4194")) <= value->width());
    }
    QCOMPARE(child<QLabel>(&window, "label_max_speed_4")->text(), maxCaption);
    QCOMPARE(child<QLabel>(&window, "label")->text(), nameCaption);
    QTEST(child<QLabel>(&window, "label_11")->text(), "gsensorCaption");
    // This is a picture button: a translation must change its tool tip without putting words over
    // the picture.
    QCOMPARE(child<QPushButton>(&window, "pushBtn_open_dir")->text(), QString());

    QCOMPARE(window.windowTitle(), QStringLiteral("Pelmora Viewer V01"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("TitleContent"))->text(), QStringLiteral("Pelmora Viewer V01"));
    // The title of the play widget's own window in full screen.
    QCOMPARE(child(&window, "widget_display")->windowTitle(), QStringLiteral("Pelmora Viewer V01"));
    // Retranslating writes the form's own texts again, which would put the idle values back.
    // Values that were on show before the change of language have to survive it.
    QCOMPARE(child<QLabel>(&window, "label_lng")->text(), QStringLiteral("139.6917"));
    QCOMPARE(child<QLabel>(&window, "label_play_time")->text(), QStringLiteral("01:05/01:02:05"));
    QCOMPARE(child<QPushButton>(&window, "pushBtn_gsensor_x")->text(), QStringLiteral("X:0.5000G"));
    QCOMPARE(child<QLabel>(&window, "label_max_speed")->text(), QStringLiteral("0 Knot"));

    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    // Taking the translator away sends the same events again, and the source texts must come back.
    // This shows that the window can change language more than once.
    QCOMPARE(openDir->toolTip(), toolTip(QStringLiteral("打开文件")));
    QCOMPARE(child<QLabel>(&window, "label_max_speed_10")->text(), QStringLiteral("经 度"));
}

void TestPelmoraMainWindow::buttonPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("picture");

    // The tag is given apart from the object name, because several rows test the same button in
    // different states.
    auto row = [](const char *tag, const char *name, bool enabled, bool checked, bool hovered, bool pressed, const char *picture) {
        QTest::newRow(tag) << QString::fromLatin1(name) << enabled << checked << hovered << pressed << QString::fromLatin1(picture);
    };
    row("capture", "pushBtn_capture", true, false, false, false, "icon_cut.png");
    row("capture hovered", "pushBtn_capture", true, false, true, false, "icon_cut_press.png");
    // Hovered and pressed share one picture, so the two rows expect the same file.
    row("capture pressed", "pushBtn_capture", true, false, false, true, "icon_cut_press.png");
    row("capture disabled", "pushBtn_capture", false, false, false, false, "icon_cut_dis.png");
    // Disabled goes before the other states: hovering does not change the grey picture, nor does
    // being checked in the "normal speed disabled" row.
    row("capture disabled, hovered", "pushBtn_capture", false, false, true, false, "icon_cut_dis.png");
    row("open", "pushBtn_open_dir", true, false, false, false, "icon_folder.png");
    row("open hovered", "pushBtn_open_dir", true, false, true, false, "icon_folder_press.png");
    row("play checked", "pushBtn_play", true, true, false, false, "icon_stop.png");
    row("play checked, hovered", "pushBtn_play", true, true, true, false, "icon_stop_press.png");
    row("play disabled", "pushBtn_play", false, false, false, false, "icon_play_dis.png");
    // Picture names do not follow the button names: the stop button shows icon_pause.png, while
    // icon_stop.png belongs to the checked play button.
    row("stop", "pushBtn_stop", true, false, false, false, "icon_pause.png");
    row("zoom in button", "pushBtn_zoom_in", true, false, false, false, "icon_shrink.png");
    row("mute checked", "pushBtn_mute", true, true, false, false, "icon_mute.png");
    row("mute checked, hovered", "pushBtn_mute", true, true, true, false, "icon_mute_press.png");
    row("normal speed checked", "pushBtn_speed_normal", true, true, false, false, "icon_multiple_one_press.png");
    row("normal speed disabled", "pushBtn_speed_normal", false, true, false, false, "icon_multiple_three_dis.png");
    row("slowest disabled", "pushBtn_speed_slow_2", false, false, false, false, "icon_multiple_one_dis.png");
    row("fast disabled", "pushBtn_speed_fast_1", false, false, false, false, "icon_multiple_four_dis.png");
    row("faster disabled", "pushBtn_speed_fast_2", false, false, false, false, "icon_multiple_five_dis.png");
    row("faster checked", "pushBtn_speed_fast_2", true, true, false, false, "icon_multiple_five_pressed.png");
}

// Paints the button in the wanted state, then paints it again with the expected picture forced on
// it, and compares the two images. The style rules are thus tested by their result and not by
// their text.
void TestPelmoraMainWindow::buttonPictures()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(QString, picture);

    const QString path = QStringLiteral(":/images_pelmora/images_pelmora/") + picture;
    // A style sheet that points to a missing image draws nothing, so a wrong name is caught here
    // with its path and not as a puzzling difference between images.
    QVERIFY2(QFile::exists(path), qPrintable(path));

    PelmoraMainWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *button = window.findChild<QPushButton *>(name);
    QVERIFY(button);

    // Set by hand because no file is open: play and the speed buttons would otherwise stay
    // disabled and their other pictures could not be reached.
    button->setEnabled(enabled);
    if (button->isCheckable())
        button->setChecked(checked);
    // A real pointer over the button, as the window system reports it.
    const QPoint outside = window.mapToGlobal(QPoint(window.width() / 2, 10));
    QCursor::setPos(hovered ? button->mapToGlobal(button->rect().center()) : outside);
    // The pointer's arrival is reported through the event loop, so the hover state may lag behind
    // setPos(). Painting before it settles would catch the wrong picture.
    QTRY_COMPARE(button->underMouse(), hovered);
    // Gives the pressed look without a click, so none of the window's click handling runs and
    // changes the state under test.
    button->setDown(pressed);
    const QImage shown = button->grab().toImage();

    // The same button, in the same place of the tree, showing only the
    // expected picture: the ancestors' style rules apply to both alike.
    button->setEnabled(true);
    button->setChecked(false);
    QCursor::setPos(outside);
    QTRY_VERIFY(!button->underMouse());
    button->setDown(false);
    // A widget's own style sheet goes before those of its ancestors, so this picture replaces
    // whichever one they would choose.
    button->setStyleSheet(QStringLiteral("QPushButton{\nborder-image: url(%1);\n}").arg(path));
    const QImage expected = button->grab().toImage();

    QCOMPARE(shown, expected);
}

void TestPelmoraMainWindow::resizeChangesOnlyVideoAndMap()
{
    PelmoraMainWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *display = child(&window, "widget_display");
    QWidget *map = child(&window, "webview");
    QWidget *tool = child(&window, "widget_tool");
    QWidget *right = child(&window, "widget_right");
    QWidget *playlist = child(&window, "widget_3");
    QWidget *fileControl = child(&window, "widget_file_control");
    auto *bar = window.findChild<VoTitleBar *>();

    // Waits for the first layout to settle. The sizes stored below are the base for the
    // differences, so they must not be read earlier.
    QTRY_COMPARE(bar->width(), 1218);
    QCOMPARE(tool->height(), 290);
    QCOMPARE(right->width(), 500);
    const QSize displayBefore = display->size();
    const QSize mapBefore = map->size();
    const QRect fileControlBefore = fileControl->geometry();

    // From 1218 by 743 this adds 182 to the width and 157 to the height, the two numbers used in
    // the comparisons that follow.
    window.resize(1400, 900);
    QTRY_COMPARE(bar->width(), 1400);
    QTRY_COMPARE(display->size(), displayBefore + QSize(182, 157));
    // The map stands in the right column, which is fixed at 500, so it gains the height but none
    // of the width.
    QCOMPARE(map->size(), mapBefore + QSize(0, 157));
    QCOMPARE(tool->height(), 290);
    QCOMPARE(right->width(), 500);
    QCOMPARE(playlist->height(), 290);
    // The progress slider's row grows with the picture's width.
    QCOMPARE(fileControl->size(), fileControlBefore.size() + QSize(182, 0));
    QCOMPARE(bar->height(), 35);
    // The tool area stays at the bottom of the left column, under the video.
    QCOMPARE(tool->mapTo(&window, QPoint(0, 0)).y(), 900 - 6 - 290);
    QCOMPARE(right->mapTo(&window, QPoint(0, 0)).x(), 1400 - 500);
}

void TestPelmoraMainWindow::maximiseAndRestore()
{
    PelmoraMainWindow window(nullptr);
    const QRect normal(20, 30, 1218, 743);
    // A place away from the corner, so that the restore at the end has a position to bring back
    // and not just a size.
    window.setGeometry(normal);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *bar = window.findChild<VoTitleBar *>();
    QWidget *display = child(&window, "widget_display");
    QWidget *slider = child(&window, "horizontalSlider_progress");
    QWidget *chart = child(&window, "widget_draw_gsensor");
    const QStringList fixed{"pushBtn_play", "pushBtn_stop", "pushBtn_speed_normal", "pushBtn_capture", "pushBtn_mute",
                            "label_draw_speed", "label_campass"};
    // Until the first layout has run, the widths read below would not be those of the finished
    // window.
    QTRY_VERIFY(display->width() > 0);
    const int displayBefore = display->width();
    const int sliderBefore = slider->width();
    const int chartBefore = chart->width();
    QList<QSize> fixedBefore;
    for (const QString &name : fixed)
        fixedBefore << child(&window, qPrintable(name))->size();

    // Goes through the title bar's own button and so tests its connection to the window, which a
    // direct showMaximized() would pass by.
    QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("ButtonMax")), Qt::LeftButton);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Maximised, the window reaches 3 pixels beyond the available area on each side. On a screen
    // with 1920 available, the bar is therefore 1926 wide.
    QTRY_COMPARE(window.geometry(), available.adjusted(-3, -3, 3, 3));
    QTRY_COMPARE(bar->width(), available.width() + 6);
    QCOMPARE(child(&window, "widget_tool")->height(), 290);
    // The slider and the G chart grow with the picture; buttons and
    // instruments keep their sizes.
    const int grown = display->width() - displayBefore;
    // The right column keeps its 500, so the picture takes the whole gain: 1926 - 1218 = 708 in
    // that example. On a screen with 1212 or less available there is no gain, and the test fails
    // here.
    QVERIFY2(grown > 0, qPrintable(QString::number(grown)));
    // The slider lies deeper in nested layouts than the picture, so it is given time to follow.
    // The chart and the fixed parts are compared once it has.
    QTRY_COMPARE(slider->width(), sliderBefore + grown);
    QCOMPARE(chart->width(), chartBefore + grown);
    for (int i = 0; i < fixed.size(); ++i)
        QCOMPARE(child(&window, qPrintable(fixed.at(i)))->size(), fixedBefore.at(i));

    QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("ButtonRestore")), Qt::LeftButton);
    // Compares position and size together: the window must return to (20, 30), not merely to its
    // former size.
    QTRY_COMPARE(window.geometry(), normal);
    QTRY_COMPARE(bar->width(), 1218);
}

QTEST_MAIN(TestPelmoraMainWindow)
#include "tst_pelmoramainwindow.moc"
