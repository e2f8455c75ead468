/*
 * Loads the map pages in a web engine and checks what they do with the vendors' map APIs, which
 * are replaced by a recording script. VendorRedirect catches a page's request for a vendor script
 * and sends it to the standin: scheme, where StandInHandler answers from a file; the pages
 * themselves come through KdMapSchemeHandler. A test then runs the page's functions as the window
 * would and compares standIn.state(), read back as JSON, with the expected map and overlays. The
 * scheme has to be registered before the application exists, while interceptor and handler are
 * installed once for all tests. Each data row gets a new page, and script errors left on it fail
 * the row in cleanup().
 */
#include "app/platformsetup.h"
#include "track/routepoints.h"
#include "mappages/kdmapschemehandler.h"
#include "mappages/mapscheme.h"
#include "pagetesting.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <limits>

#include "dashcamfixture.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace {

// Used in three places that must agree: the registration in initMain(), the handler installed in
// initTestCase() and the redirect target in VendorRedirect.
const QByteArray kStandInScheme = QByteArrayLiteral("standin");

// Serves the vendor stand-in script.
class StandInHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // The requested path is not looked at: any address in the scheme gets the same script.
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        // The job reads the file after this method has returned, so the file can't live on the
        // stack. As a child of the job it is deleted with it.
        auto *file = new QFile(QStringLiteral(PELMORA_VENDOR_STAND_IN), job);
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(QByteArrayLiteral("text/javascript"), file);
    }
};

// Sends the pages' requests for the vendors' scripts to the stand-in, or
// refuses them as an offline machine would, and keeps the URLs asked for.
class VendorRedirect : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // Sees every request the profile makes, the pages' own files included. Whatever is neither a
    // tile nor a vendor script passes through unchanged.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString host = info.requestUrl().host();
        // The machine is offline; the OpenStreetMap page's tiles are refused
        // at once rather than waiting for a name lookup.
        if (host == QLatin1String("tile.openstreetmap.org")) {
            info.block(true);
            return;
        }
        if (host != QLatin1String("maps.googleapis.com") && host != QLatin1String("api.map.baidu.com"))
            return;
        // Recorded before the offline choice, so that a test can count the request even when it is
        // then refused.
        requested << info.requestUrl();
        if (offline)
            info.block(true);
        else
            info.redirect(QUrl(QString::fromLatin1(kStandInScheme) + QStringLiteral(":vendor-stand-in.js")));
    }

    // Lasts beyond a single test, as the interceptor does; init() sets it back.
    bool offline = false;
    // In the order asked, with the query intact, since pageAndVendorScript() checks the
    // parameters.
    QList<QUrl> requested;
};

// An empty name gives the page directory itself, which localFilesOutOfReach() uses as the base of
// a relative path.
QString pagePath(const QString &page)
{
    return QStringLiteral(PELMORA_MAP_PAGE_DIR "/") + page;
}

// The prefix covers both tolvanegg and tolvanegg_ja.
bool isGoogle(const QString &page)
{
    return page.startsWith(QLatin1String("tolvanegg"));
}

// The state crosses from the page as a JSON string and is parsed here. An answer that is no JSON
// object gives an empty object, whose missing values then read as 0 or as empty lists.
QJsonObject standInState(QWebEnginePage *page)
{
    return QJsonDocument::fromJson(evaluate(page, QStringLiteral("standIn.state()")).toString().toUtf8()).object();
}

// The text is wrapped in an array because a JSON document must have an array or object at its top.
// This way a bare value parses too: "[116.3, 39.8]" becomes [[116.3, 39.8]], and element 0 is the
// pair.
QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Every key of expected has the same value in actual; actual may hold more.
bool containsAll(const QJsonValue &actual, const QJsonValue &expected, QString *where)
{
    // Only objects are compared loosely, at every depth reached through objects. Arrays go to the
    // plain comparison below, so their length, order and elements must match in full: "views": []
    // accepts nothing but an empty list.
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            // A key missing from actual reads as undefined and so counts as a difference. The
            // place is built from the inside out: the innermost call writes the two values and
            // each caller puts its key in front, giving for instance ".options.zoom: [4] instead
            // of [3]".
            if (!containsAll(a.value(it.key()), it.value(), where)) {
                where->prepend(QLatin1Char('.') + it.key());
                return false;
            }
        }
        return true;
    }
    if (actual == expected)
        return true;
    *where = QStringLiteral(": %1 instead of %2")
                 .arg(QString::fromUtf8(QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact)),
                      QString::fromUtf8(QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact)));
    return false;
}

// Drawn overlays as text: "polyline [[lng,lat],...]" or "<icon> lng,lat".
QStringList drawnSummary(const QJsonObject &state)
{
    // Keeps the order of the state's list, so comparing summaries also checks the order of the
    // overlays.
    QStringList out;
    for (const QJsonValue &value : state.value(QLatin1String("drawn")).toArray()) {
        const QJsonObject overlay = value.toObject();
        // Anything that is not a polyline is read as a marker with an icon and a position.
        if (overlay.value(QLatin1String("kind")).toString() == QLatin1String("polyline")) {
            out << QStringLiteral("polyline ")
                    + QString::fromUtf8(QJsonDocument(overlay.value(QLatin1String("points")).toArray()).toJson(QJsonDocument::Compact));
        } else {
            const QJsonArray p = overlay.value(QLatin1String("position")).toArray();
            // Numbers are written with six significant digits, which is enough for 116.1 or 40.05.
            // A test coordinate with more digits would come out rounded.
            out << QStringLiteral("%1 %2,%3")
                       .arg(overlay.value(QLatin1String("icon")).toObject().value(QLatin1String("url")).toString())
                       .arg(p.at(0).toDouble())
                       .arg(p.at(1).toDouble());
        }
    }
    return out;
}

// Gives the first overlay with this picture, or an empty object if there is none; currentMarker()
// relies on the latter to tell that no marker is drawn.
QJsonObject drawnMarker(const QJsonObject &state, const QString &url)
{
    for (const QJsonValue &value : state.value(QLatin1String("drawn")).toArray()) {
        const QJsonObject overlay = value.toObject();
        if (overlay.value(QLatin1String("icon")).toObject().value(QLatin1String("url")).toString() == url)
            return overlay;
    }
    return {};
}

// A JavaScript literal, not JSON: the keys have no quotes, so it can go into a script but not
// through json(). The northernmost point is the middle one and the southernmost the last, so the
// bounds can't be had from the two ends alone.
const char *const kThreePoints = "[{lng:116.1,lat:39.9},{lng:116.2,lat:40.05},{lng:116.3,lat:39.8}]";

} // namespace

// A new test normally calls load(), then run(), then reads standInState(). A test that provokes
// script errors on purpose has to clear them from the page before it ends, or cleanup() fails it.
class TestMapPages : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application. Custom URL schemes can't be
    // registered later than that.
    static void initMain()
    {
        prepareApplicationPlatform();
        QWebEngineUrlScheme scheme(kStandInScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // SecureScheme keeps the script from counting as insecure content inside a secure page,
        // and CorsEnabled lets other origins ask for it under the CORS rules.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }

private slots:
    // initTestCase() runs once, but init() and cleanup() run around every data row, so no row sees
    // what an earlier one drew.
    void initTestCase();
    void init();
    void cleanup();
    void pageAndVendorScript_data();
    void pageAndVendorScript();
    void initialMap_data();
    void initialMap();
    void route_data();
    void route();
    void routeOfARecording_data();
    void routeOfARecording();
    void routeStyle_data();
    void routeStyle();
    void currentMarker_data();
    void currentMarker();
    void whatCallsDraw_data();
    void whatCallsDraw();
    void routeBeforeGoogleMapIsReady();
    void tripBeforeGoogleMapIsReady();
    void offlinePage_data();
    void offlinePage();
    void markerPictures_data();
    void markerPictures();
    void localFilesOutOfReach_data();
    void localFilesOutOfReach();

private:
    // Shared by several _data slots. It stands outside the slots section because Qt Test would
    // otherwise run it as a test.
    void pages();
    // Loads a page with the stand-in; for the Google pages the API's
    // callback is run, so the map exists when this returns.
    bool load(const QString &page, bool readyMap = true);
    // Returns the script's own result, so the call has run in the page before the test goes on to
    // its next step.
    QVariant run(const QString &script) { return evaluate(m_page, script); }

    // The profile takes no ownership of the interceptor or of the scheme handlers; as members they
    // live through all the tests.
    VendorRedirect m_redirect;
    StandInHandler m_handler;
    // The viewer's own: it serves the pages as the window has them.
    KdMapSchemeHandler m_scheme{QStringLiteral(PELMORA_MAP_PAGE_DIR), nullptr};
    // Created in init() and deleted in cleanup(); null in between. Nothing else may delete it.
    RecordingPage *m_page = nullptr;
};

void TestMapPages::initTestCase()
{
    // One profile serves all the tests, so installing these once is enough although the pages come
    // and go.
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    profile->setUrlRequestInterceptor(&m_redirect);
    profile->installUrlSchemeHandler(kStandInScheme, &m_handler);
}

void TestMapPages::init()
{
    // The interceptor outlives the test, and offlinePage() leaves this set to true.
    m_redirect.offline = false;
    m_redirect.requested.clear();
    m_page = new RecordingPage;
    // Has to come before the first load, since the page's address is in the scheme that m_scheme
    // answers.
    prepareMapPage(m_page, &m_scheme);
}

void TestMapPages::cleanup()
{
    // The errors are copied and the page deleted before the check, because a failing QVERIFY2
    // returns at once and would leave the old page behind.
    const QStringList errors = m_page->errors;
    delete m_page;
    m_page = nullptr;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

bool TestMapPages::load(const QString &page, bool readyMap)
{
    // The spy is set up before the load starts, so that the signal can't be missed.
    QSignalSpy finished(m_page, &QWebEnginePage::loadFinished);
    m_page->load(mapPageUrl(page));
    // Both a timeout of 20 seconds and a loadFinished that reports failure count as not loaded.
    if (!finished.wait(20000) || !finished.first().first().toBool())
        return false;
    // The Baidu page is not asked for with a callback and has its map without this step. With
    // readyMap false, a Google page stays in the state before its API has called back.
    if (isGoogle(page) && readyMap)
        run(QStringLiteral("standIn.release()"));
    return true;
}

// Declares the column as well as the rows, so a caller may add rows of its own afterwards, as
// localFilesOutOfReach_data() does.
void TestMapPages::pages()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("Baidu") << "tolvanebd";
    QTest::newRow("Google") << "tolvanegg";
    QTest::newRow("Google, Japanese") << "tolvanegg_ja";
}

void TestMapPages::pageAndVendorScript_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("scriptUrl"); // scheme, host and path
    QTest::addColumn<QStringList>("query"); // key=value, in any order

    // The same build definitions supply the keys here, so no key is written into the test.
    const QString ak = QStringLiteral(PELMORA_BAIDU_MAPS_AK);
    const QString key = QStringLiteral(PELMORA_GOOGLE_MAPS_KEY);
    QTest::newRow("Baidu") << "tolvanebd" << QStringLiteral("路书") << "en" << "https://api.map.baidu.com/api"
                           << QStringList{QStringLiteral("v=2.0"), QStringLiteral("ak=") + ak};
    QTest::newRow("Google") << "tolvanegg" << "Simple Polylines" << "en" << "https://maps.googleapis.com/maps/api/js"
                            << QStringList{QStringLiteral("key=") + key, QStringLiteral("callback=initMap")};
    // Both Google pages ask for the same script; only the Japanese one adds a language and a
    // region.
    QTest::newRow("Google, Japanese") << "tolvanegg_ja" << "Simple Polylines" << "ja"
                                      << "https://maps.googleapis.com/maps/api/js"
                                      << QStringList{QStringLiteral("key=") + key, QStringLiteral("language=ja"),
                                                     QStringLiteral("region=JP"), QStringLiteral("callback=initMap")};
}

void TestMapPages::pageAndVendorScript()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, language);
    QFETCH(QString, scriptUrl);
    QFETCH(QStringList, query);

    QVERIFY(load(page));
    QCOMPARE(m_page->title(), title);
    QCOMPARE(run(QStringLiteral("document.documentElement.lang")).toString(), language);
    QCOMPARE(run(QStringLiteral("document.characterSet")).toString(), QStringLiteral("UTF-8"));

    // Exactly one request: a page that loaded its vendor's script twice would fail here.
    QCOMPARE(m_redirect.requested.size(), 1);
    const QUrl url = m_redirect.requested.first();
    // The address is checked without its query, which is compared separately below as a set of
    // pairs.
    QCOMPARE(url.adjusted(QUrl::RemoveQuery).toString(), scriptUrl);
    QStringList asked;
    for (const auto &item : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        asked << item.first + QLatin1Char('=') + item.second;
    // Both lists are sorted because the order of parameters in the query has no meaning. query is
    // this row's own copy, so sorting it changes no other row.
    asked.sort();
    query.sort();
    QCOMPARE(asked, query);
}

void TestMapPages::initialMap_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QJsonValue>("map");

    // Only the keys given here are compared, but the controls form an array, so exactly these two
    // must be there in this order.
    QTest::newRow("Baidu") << "tolvanebd" << json(R"({
        "container": "map_canvas", "options": {"enableMapClick": false}, "scrollWheelZoom": true,
        "controls": [{"kind": "navigation", "mapTypes": null}, {"kind": "mapType", "mapTypes": ["normal", "hybrid"]}],
        "center": [116.404, 39.914336], "zoom": 13, "views": []})");
    // Centres are longitude first: [-180, 0] is on the equator at the 180th meridian. Both Google
    // pages must start with the same map.
    const QJsonValue google = json(R"({
        "container": "map", "center": [-180, 0], "views": [],
        "options": {"zoom": 3, "mapTypeId": "terrain", "panControl": true, "zoomControl": true,
                    "mapTypeControl": true, "scaleControl": true, "streetViewControl": true,
                    "overviewMapControl": true, "rotateControl": true, "clickableIcons": false}})");
    QTest::newRow("Google") << "tolvanegg" << google;
    QTest::newRow("Google, Japanese") << "tolvanegg_ja" << google;
}

void TestMapPages::initialMap()
{
    QFETCH(QString, page);
    QFETCH(QJsonValue, map);

    QVERIFY(load(page));
    const QJsonObject state = standInState(m_page);
    QCOMPARE(state.value(QLatin1String("mapCount")).toInt(), 1);
    QString where;
    QVERIFY2(containsAll(state.value(QLatin1String("map")), map, &where), qPrintable(where));
    // Before any route is sent the map has no overlay at all.
    QCOMPARE(drawnSummary(state), QStringList());
}

void TestMapPages::route_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<QJsonValue>("map"); // centre and views after the call

    const QString three = QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints));
    const QString line3 = QStringLiteral("polyline [[116.1,39.9],[116.2,40.05],[116.3,39.8]]");
    // The order is part of the expectation: the line first, then the start pin, the finish pin and
    // the current marker, which begins on the first point.
    const QStringList pins3{QStringLiteral("map_tab_s.png 116.1,39.9"), QStringLiteral("map_tab_f.png 116.3,39.8"),
                            QStringLiteral("map_tab_current.png 116.1,39.9")};
    // The view is the smallest box around the route. Its south comes from the third point (39.8)
    // and its north from the second (40.05), so a box made of the first and last points would
    // fail.
    const QJsonValue googleFit3 = json(R"({"center": [116.1, 39.9],
        "views": [{"southWest": [116.1, 39.8], "northEast": [116.3, 40.05]}]})");

    // The Baidu page hands over the points themselves for the view, where the Google page hands
    // over a box.
    QTest::newRow("Baidu, three points") << "tolvanebd" << three << (QStringList{line3} + pins3)
                                         << json(R"({"center": [116.1, 39.9], "zoom": 13,
        "views": [{"viewport": [[116.1, 39.9], [116.2, 40.05], [116.3, 39.8]]}]})");
    // The point list ends in ",]" when the last sample has no fix.
    QTest::newRow("Baidu, trailing comma")
        << "tolvanebd" << "initGPSLine([{lng:-0.5,lat:51.25},{lng:-0.75,lat:51.5},])"
        << QStringList{QStringLiteral("polyline [[-0.5,51.25],[-0.75,51.5]]"), QStringLiteral("map_tab_s.png -0.5,51.25"),
                       QStringLiteral("map_tab_f.png -0.75,51.5"), QStringLiteral("map_tab_current.png -0.5,51.25")}
        << json(R"({"views": [{"viewport": [[-0.5, 51.25], [-0.75, 51.5]]}]})");
    // One point gets the pins and the marker too, as on the other pages.
    QTest::newRow("Baidu, one point") << "tolvanebd" << "initGPSLine([{lng:1.5,lat:0.5}])"
                                      << QStringList{QStringLiteral("polyline [[1.5,0.5]]"), QStringLiteral("map_tab_s.png 1.5,0.5"),
                                                     QStringLiteral("map_tab_f.png 1.5,0.5"), QStringLiteral("map_tab_current.png 1.5,0.5")}
                                      << json(R"({"center": [1.5, 0.5], "views": [{"viewport": [[1.5, 0.5]]}]})");
    // With nothing to draw the map also stays where it was: the centre is still the initial one
    // and no view is set.
    QTest::newRow("Baidu, no points") << "tolvanebd" << "initGPSLine([])" << QStringList()
                                      << json(R"({"center": [116.404, 39.914336], "views": []})");
    // A missing argument arrives as undefined and must be treated like an empty list, without a
    // script error.
    QTest::newRow("Baidu, no argument") << "tolvanebd" << "initGPSLine()" << QStringList()
                                        << json(R"({"center": [116.404, 39.914336], "views": []})");

    for (const char *page : {"tolvanegg", "tolvanegg_ja"}) {
        // Wrapping the literal in a QByteArray compares the text; two plain char pointers would be
        // compared by address.
        const QByteArray name = page == QByteArray("tolvanegg") ? "Google" : "Google, Japanese";
        QTest::newRow(name + ", three points") << page << three << (QStringList{line3} + pins3) << googleFit3;
    }
    // West of Greenwich the larger number is further west, so the box takes its west from the
    // second point (-0.75) and its south from the first (51.25).
    QTest::newRow("Google, trailing comma")
        << "tolvanegg" << "initGPSLine([{lng:-0.5,lat:51.25},{lng:-0.75,lat:51.5},])"
        << QStringList{QStringLiteral("polyline [[-0.5,51.25],[-0.75,51.5]]"), QStringLiteral("map_tab_s.png -0.5,51.25"),
                       QStringLiteral("map_tab_f.png -0.75,51.5"), QStringLiteral("map_tab_current.png -0.5,51.25")}
        << json(R"({"views": [{"southWest": [-0.75, 51.25], "northEast": [-0.5, 51.5]}]})");
    // This page makes the markers for any number of points.
    QTest::newRow("Google, one point")
        << "tolvanegg" << "initGPSLine([{lng:1.5,lat:0.5}])"
        << QStringList{QStringLiteral("polyline [[1.5,0.5]]"), QStringLiteral("map_tab_s.png 1.5,0.5"),
                       QStringLiteral("map_tab_f.png 1.5,0.5"), QStringLiteral("map_tab_current.png 1.5,0.5")}
        << json(R"({"center": [1.5, 0.5], "views": [{"southWest": [1.5, 0.5], "northEast": [1.5, 0.5]}]})");
    QTest::newRow("Google, no points") << "tolvanegg" << "initGPSLine([])" << QStringList()
                                       << json(R"({"center": [-180, 0], "views": []})");
    QTest::newRow("Google, no argument") << "tolvanegg" << "initGPSLine()" << QStringList()
                                         << json(R"({"center": [-180, 0], "views": []})");
}

void TestMapPages::route()
{
    QFETCH(QString, page);
    QFETCH(QString, call);
    QFETCH(QStringList, drawn);
    QFETCH(QJsonValue, map);

    QVERIFY(load(page));
    run(call);
    const QJsonObject state = standInState(m_page);
    // The overlays must match in full, while the map below is held only to the keys the row gives.
    QCOMPARE(drawnSummary(state), drawn);
    QString where;
    QVERIFY2(containsAll(state.value(QLatin1String("map")), map, &where), qPrintable(where));
}

void TestMapPages::routeOfARecording_data()
{
    pages();
}

// The point list of a model built from a recording, with what a drive holds:
// void samples between and at the end (a trailing comma), a damaged record.
void TestMapPages::routeOfARecording()
{
    QFETCH(QString, page);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVector<FixtureRecord> records;
    // Eight records, one per second: 2 and 7 are void and 4 has no usable longitude. The void one
    // in the middle must leave no gap in the list, and the one at the end leaves the trailing
    // comma.
    for (int i = 0; i < 8; ++i) {
        FixtureRecord r;
        r.year = 24;
        r.month = 5;
        r.day = 20;
        r.second = i;
        r.status = i == 2 || i == 7 ? 'V' : 'A';
        // Each record moves a little in both directions, so no two points are equal and a wrong
        // order would show.
        r.lat = 2232.4f + 0.05f * i;
        r.lng = i == 4 ? std::numeric_limits<float>::quiet_NaN() : 11403.6f + 0.05f * i;
        r.speedKnot = 20.0f;
        records << r;
    }
    const QString path = dir.filePath(QStringLiteral("2024_0520_103000.MP4"));
    QString error;
    QVERIFY2(writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), path, records,
                                   FixtureOptions(), &error),
             qPrintable(error));
    const VoFileInfoModel model(QFileInfo(path).fileName(), path, dir.path());
    QStringList points;
    for (const VoGPSModel &sample : model.samples()) {
        // The expected points are built from the samples one by one, apart from routePointList(),
        // whose text is what the page is given.
        if (sample.m_status != 'A')
            continue;
        // The Google pages draw WGS84 positions and the Baidu page positions in its own datum, so
        // the expected values have to follow the page just as the list does.
        const double lng = isGoogle(page) ? sample.wgsLng() : sample.bdPosition().lng;
        const double lat = isGoogle(page) ? sample.wgsLat() : sample.bdPosition().lat;
        // As the page's JSON gives the six decimals back: shortest form.
        const auto shown = [](double degrees) {
            // Rounds to six decimals first and then drops what is not needed: 114.060000 becomes
            // 114.06, as the page's numbers print.
            return QString::number(QString::number(degrees, 'f', 6).toDouble(), 'g', QLocale::FloatingPointShortest);
        };
        points << QStringLiteral("[%1,%2]").arg(shown(lng), shown(lat));
    }
    // Eight records less the two void and the damaged one. The loop above skips only by status, so
    // the damaged record must not come out of the model as a valid sample.
    QCOMPARE(points.size(), 5);
    const QString list = isGoogle(page) ? routePointList(model.samples(), RouteDatum::Wgs84) : routePointList(model.samples(), RouteDatum::Baidu);
    // Makes sure the page really gets a list with a trailing comma, so the case can't drop out of
    // the test unnoticed.
    QVERIFY2(list.endsWith(QLatin1String(",]")), qPrintable(list));

    QVERIFY(load(page));
    run(QStringLiteral("initGPSLine(%1)").arg(list));
    const QStringList drawn = drawnSummary(standInState(m_page));
    // value(0) gives an empty string when nothing was drawn, so the test fails with a message
    // instead of reading past the end.
    QCOMPARE(drawn.value(0), QStringLiteral("polyline [%1]").arg(points.join(QLatin1Char(','))));
    // One line, two pins and the current marker.
    QCOMPARE(drawn.size(), 4);
}

void TestMapPages::routeStyle_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QJsonValue>("line");
    QTest::addColumn<QJsonValue>("start");
    QTest::addColumn<QJsonValue>("current");

    // Baidu puts an icon's centre on the point: the 22 x 44 icons stand the
    // 22 x 22 pins on their tip.
    QTest::newRow("Baidu") << "tolvanebd" << json(R"({"strokeColor": "#5298ff", "strokeOpacity": 1, "strokeWeight": 4})")
                           << json(R"({"url": "map_tab_s.png", "size": [22, 44], "imageOffset": [0, 0]})")
                           << json(R"({"url": "map_tab_current.png", "size": [22, 22], "imageOffset": [0, 0]})");
    // Google stands a plain icon on its bottom centre.
    const QJsonValue googleLine = json(R"({"geodesic": true, "strokeColor": "#5298ff", "strokeOpacity": 1, "strokeWeight": 4})");
    // Only a picture name: any size or anchor given by the page would fail, as the icon is
    // compared whole.
    const QJsonValue googleStart = json(R"({"url": "map_tab_s.png"})");
    // The anchor is the middle of the 22 x 22 picture, so the marker is centred on its point where
    // the pins stand on theirs.
    const QJsonValue googleCurrent = json(R"({"url": "map_tab_current.png", "size": [22, 22], "origin": [0, 0], "anchor": [11, 11]})");
    QTest::newRow("Google") << "tolvanegg" << googleLine << googleStart << googleCurrent;
    QTest::newRow("Google, Japanese") << "tolvanegg_ja" << googleLine << googleStart << googleCurrent;
}

void TestMapPages::routeStyle()
{
    QFETCH(QString, page);
    QFETCH(QJsonValue, line);
    QFETCH(QJsonValue, start);
    QFETCH(QJsonValue, current);

    QVERIFY(load(page));
    run(QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints)));
    const QJsonObject state = standInState(m_page);
    const QJsonArray drawn = state.value(QLatin1String("drawn")).toArray();
    QVERIFY(!drawn.isEmpty());
    // A full comparison, unlike containsAll(): an extra line option is a failure too.
    QCOMPARE(drawn.first().toObject().value(QLatin1String("options")), line);
    QCOMPARE(drawnMarker(state, QStringLiteral("map_tab_s.png")).value(QLatin1String("icon")), start);
    // The finish pin must be placed just like the start pin and differ only in its picture.
    QJsonObject finishIcon = start.toObject();
    finishIcon.insert(QLatin1String("url"), QStringLiteral("map_tab_f.png"));
    QCOMPARE(drawnMarker(state, QStringLiteral("map_tab_f.png")).value(QLatin1String("icon")), QJsonValue(finishIcon));
    QCOMPARE(drawnMarker(state, QStringLiteral("map_tab_current.png")).value(QLatin1String("icon")), current);

    // The relative picture names find the pictures beside the page.
    const QJsonObject loaded = json(R"({"map_tab_s.png": [22, 22], "map_tab_f.png": [22, 22], "map_tab_current.png": [22, 22]})").toObject();
    // Pictures load on their own time after the route is drawn, so the state is read again until
    // all three sizes are there.
    QTRY_COMPARE(standInState(m_page).value(QLatin1String("images")).toObject(), loaded);
}

void TestMapPages::currentMarker_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("current"); // "" for no current marker

    for (const char *page : {"tolvanebd", "tolvanegg"}) {
        const QByteArray name = page == QByteArray("tolvanebd") ? "Baidu" : "Google";
        // Ends in a semicolon because the test splits the calls there; more calls can simply be
        // added behind it.
        const QString route = QStringLiteral("initGPSLine(%1);").arg(QLatin1String(kThreePoints));
        QTest::newRow(name + ", first point after drawing") << page << route << "116.1,39.9";
        QTest::newRow(name + ", moved to the last point") << page << route + "startGPS(2)" << "116.3,39.8";
        QTest::newRow(name + ", moved back") << page << route + "startGPS(2);startGPS(1)" << "116.2,40.05";
        // Three points have the indices 0 to 2. An index of 3 is ignored and the marker stays on
        // point 1.
        QTest::newRow(name + ", index past the route") << page << route + "startGPS(1);startGPS(3)" << "116.2,40.05";
        // Without a route there is no marker to move, and the call must not create one.
        QTest::newRow(name + ", before any route") << page << "startGPS(0)" << "";
        // An empty list does not take the earlier route away: index 0 still finds its first point.
        QTest::newRow(name + ", after an empty route") << page << route + "initGPSLine([]);startGPS(0)"
                                                     << "116.1,39.9";
    }
    // A route of one valid sample still shows where it is.
    QTest::newRow("Baidu, one-point route") << "tolvanebd" << "initGPSLine([{lng:1.5,lat:0.5}]);startGPS(0)" << "1.5,0.5";
    QTest::newRow("Google, one-point route") << "tolvanegg" << "initGPSLine([{lng:1.5,lat:0.5}]);startGPS(0)" << "1.5,0.5";
}

void TestMapPages::currentMarker()
{
    QFETCH(QString, page);
    QFETCH(QString, calls);
    QFETCH(QString, current);

    QVERIFY(load(page));
    // Each call runs as a script of its own, as the window sends them. Splitting works as long as
    // no argument holds a semicolon; the empty piece after a closing one is dropped.
    for (const QString &call : calls.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        run(call);
    const QJsonObject marker = drawnMarker(standInState(m_page), QStringLiteral("map_tab_current.png"));
    const QJsonArray p = marker.value(QLatin1String("position")).toArray();
    // A missing marker is turned into an empty string here, as its position would otherwise read
    // as "0,0" and look like a real place.
    QCOMPARE(marker.isEmpty() ? QString() : QStringLiteral("%1,%2").arg(p.at(0).toDouble()).arg(p.at(1).toDouble()),
             current);
}

void TestMapPages::whatCallsDraw_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QStringList>("drawn");

    for (const char *page : {"tolvanebd", "tolvanegg"}) {
        const QByteArray name = page == QByteArray("tolvanebd") ? "Baidu, " : "Google, ";
        // Both vendors' pages must give the same overlays for the same calls, so one list of cases
        // serves them. The page's name in front keeps the row names apart.
        for (const ClearingCase &c : clearingCases() + tripCases())
            QTest::newRow(name + c.name) << page << c.calls << c.drawn;
    }
}

void TestMapPages::whatCallsDraw()
{
    QFETCH(QString, page);
    QFETCH(QString, calls);
    QFETCH(QStringList, drawn);

    QVERIFY(load(page));
    for (const QString &call : calls.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        run(call);
    // Compared once, after the last call; what was drawn in between is not looked at.
    QCOMPARE(drawnSummary(standInState(m_page)), drawn);
}

// The window sends the route when the page has loaded; the Google API may
// only call back later, and the route is drawn then.
void TestMapPages::routeBeforeGoogleMapIsReady()
{
    // With false the API's callback has not run yet, which the map count of 0 confirms.
    QVERIFY(load(QStringLiteral("tolvanegg"), false));
    QCOMPARE(standInState(m_page).value(QLatin1String("mapCount")).toInt(), 0);
    run(QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints)));
    // This move is not remembered: once the map comes, the marker is expected on the first point
    // (116.1,39.9), not on point 1 (116.2,40.05).
    run(QStringLiteral("startGPS(1)"));
    run(QStringLiteral("standIn.release()"));
    const QJsonObject state = standInState(m_page);
    QCOMPARE(state.value(QLatin1String("mapCount")).toInt(), 1);
    QCOMPARE(drawnSummary(state), (QStringList{QStringLiteral("polyline [[116.1,39.9],[116.2,40.05],[116.3,39.8]]"),
                                               QStringLiteral("map_tab_s.png 116.1,39.9"),
                                               QStringLiteral("map_tab_f.png 116.3,39.8"),
                                               QStringLiteral("map_tab_current.png 116.1,39.9")}));
    // From now on the map exists and a move takes effect at once.
    run(QStringLiteral("startGPS(2)"));
    QCOMPARE(drawnMarker(standInState(m_page), QStringLiteral("map_tab_current.png")).value(QLatin1String("position")),
             json("[116.3, 39.8]"));

    // A route cleared before the map exists is not drawn when it comes.
    QVERIFY(load(QStringLiteral("tolvanegg"), false));
    run(QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints)));
    // The clearing must also drop the route that is waiting for the map, or release() would still
    // draw it.
    run(QStringLiteral("clearGPSLine()"));
    run(QStringLiteral("standIn.release()"));
    QCOMPARE(drawnSummary(standInState(m_page)), QStringList());
}

// A trip sent before the Google map exists is drawn when it comes, at the
// clip it was told of.
void TestMapPages::tripBeforeGoogleMapIsReady()
{
    QVERIFY(load(QStringLiteral("tolvanegg"), false));
    // A list of clips, each a list of points: clip 0 runs from 1,2 to 3,4 and clip 1 from 5,6 to
    // 7,8.
    run(QStringLiteral("initTripLine([[{lng:1,lat:2},{lng:3,lat:4}], [{lng:5,lat:6},{lng:7,lat:8}]])"));
    // Unlike startGPS() before the map exists, this is kept: the marker is expected on 5,6, the
    // first point of clip 1.
    run(QStringLiteral("setTripClip(1)"));
    run(QStringLiteral("standIn.release()"));
    // Four lines, then three markers. The pins belong to the trip as a whole: the start is the
    // first point of the first clip and the finish the last point of the last one.
    QCOMPARE(drawnSummary(standInState(m_page)),
             (QStringList{QStringLiteral("polyline []"), QStringLiteral("polyline [[1,2],[3,4]]"),
                          QStringLiteral("polyline [[5,6],[7,8]]"), QStringLiteral("polyline [[5,6]]"),
                          QStringLiteral("map_tab_s.png 1,2"), QStringLiteral("map_tab_f.png 7,8"),
                          QStringLiteral("map_tab_current.png 5,6")}));
}

void TestMapPages::offlinePage_data()
{
    pages();
}

// Without the vendor's script the pane is a plain panel, and the window's
// calls do nothing and raise no script error (checked in cleanup()).
void TestMapPages::offlinePage()
{
    QFETCH(QString, page);

    // Set before the load, because the vendor's script is asked for while the page loads.
    m_redirect.offline = true;
    QWebEngineView view;
    // The view does not become the page's owner, so cleanup() can still delete the page after the
    // view is gone.
    view.setPage(m_page);
    view.resize(500, 420);
    view.show();
    // The pixels are read from the view below, so it has to be on screen and painting.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(load(page, false));
    QCOMPARE(m_redirect.requested.size(), 1);
    // The functions the window calls must exist even when the vendor's script never came.
    QCOMPARE(run(QStringLiteral("typeof initGPSLine + typeof startGPS + typeof clearGPSLine")).toString(),
             QStringLiteral("functionfunctionfunction"));
    run(QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints)));
    run(QStringLiteral("startGPS(1)"));
    run(QStringLiteral("clearGPSLine()"));
    run(QStringLiteral("initGPSLine()"));

    // A light panel with rounded corners on the window's white.
    QTRY_COMPARE(view.grab().toImage().pixelColor(250, 210), QColor(0xf5, 0xf5, 0xf5));
    // Taken once the panel has been painted. The point (20, 400) lies inside it near the bottom
    // left, while (0, 0) and (499, 419) are the outermost corners of the 500 x 420 view, which the
    // rounding leaves white.
    const QImage shot = view.grab().toImage();
    QCOMPARE(shot.pixelColor(20, 400), QColor(0xf5, 0xf5, 0xf5));
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(499, 419), QColor(Qt::white));
}

void TestMapPages::markerPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QColor>("body");
    QTest::addColumn<QPoint>("inBody");
    QTest::addColumn<QPoint>("tip"); // the pixel the map puts on the point

    // The tip is near the bottom edge at the middle of the width, where a pin touches the map.
    QTest::newRow("start") << "map_tab_s.png" << QColor(0x2b, 0xb6, 0x73) << QPoint(6, 8) << QPoint(11, 20);
    QTest::newRow("finish") << "map_tab_f.png" << QColor(0xf8, 0x58, 0x65) << QPoint(6, 12) << QPoint(11, 20);
    // This one has its tip in the middle, matching the anchor of [11, 11] that routeStyle()
    // expects.
    QTest::newRow("current") << "map_tab_current.png" << QColor(0x4a, 0x7f, 0xeb) << QPoint(11, 11) << QPoint(11, 11);
}

void TestMapPages::markerPictures()
{
    QFETCH(QString, file);
    QFETCH(QColor, body);
    QFETCH(QPoint, inBody);
    QFETCH(QPoint, tip);

    // Read straight from the page directory, not through the web engine. A picture that can't be
    // read has no size and fails at the next check.
    const QImage picture(pagePath(file));
    QCOMPARE(picture.size(), QSize(22, 22));
    QCOMPARE(picture.pixelColor(inBody), body);
    // Smoothed edges may leave the tip partly transparent, but it has to be more than half opaque
    // to be seen.
    QVERIFY(picture.pixelColor(tip).alpha() > 128);
    // The upper corners must be fully transparent, or the marker would cover the map with a
    // square.
    QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(picture.pixelColor(21, 0).alpha(), 0);
}

void TestMapPages::localFilesOutOfReach_data()
{
    pages();
    // No vendor script is involved on this page, but the rule about local files holds for it as
    // well.
    QTest::newRow("OpenStreetMap") << "tolvaneosm";
}

// Whatever runs in a page (a vendor's remote script included) cannot read
// the user's files, by file:// or through the pages' own scheme, while the
// page's own files still load.
void TestMapPages::localFilesOutOfReach()
{
    QFETCH(QString, page);
    QTemporaryDir home;
    const QString secret = home.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("top secret 42");
    file.close();
    const QString picture = home.filePath(QStringLiteral("secret.png"));
    // A real, readable picture, so that a failure to show it can only come from the refused access
    // and not from a bad file.
    QVERIFY(QImage(pagePath(QStringLiteral("map_tab_s.png"))).save(picture));

    QVERIFY(load(page));
    // The request is synchronous, so its outcome is the script's result. A request the engine
    // rejects throws and gives 'refused'; any other gives the status and the text, such as "200:"
    // and the file's content.
    const QString read = QStringLiteral(
        "(function (url) { try { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send();"
        " return x.status + ':' + x.responseText; } catch (e) { return 'refused'; } })('%1')");
    // Shows first that the probe works on files the page may read, one of them in a subdirectory;
    // otherwise the refusals below would prove nothing.
    QVERIFY(run(read.arg(QStringLiteral("map_tab_s.png"))).toString().startsWith(QLatin1String("200:")));
    QVERIFY(run(read.arg(QStringLiteral("leaflet/leaflet.css"))).toString().startsWith(QLatin1String("200:")));

    // The way up from the page directory to the file. Slashes are encoded too, so "../" becomes
    // "..%2F" and is not folded away as part of the address before the handler sees it.
    const QString up = QString::fromLatin1(QUrl::toPercentEncoding(QDir(pagePath(QString())).relativeFilePath(secret)));
    // The file's own address, the relative and the absolute path under the pages' host, and the
    // relative path under the tiles' host.
    for (const QString &url : {QUrl::fromLocalFile(secret).toString(), QStringLiteral("pelmora://pages/") + up,
                               QStringLiteral("pelmora://pages/") + secret, QStringLiteral("pelmora://tiles/") + up}) {
        const QString answer = run(read.arg(url)).toString();
        // Two checks, as either alone could miss something: content may come back under another
        // status, and a 200 may come with an empty body.
        QVERIFY2(!answer.contains(QLatin1String("secret")), qPrintable(url + QLatin1String(" gave ") + answer));
        QVERIFY2(!answer.startsWith(QLatin1String("200")), qPrintable(url + QLatin1String(" gave ") + answer));
    }

    // A picture too: the page learns nothing of the file, not even its size.
    run(QStringLiteral("window.probe = 'waiting'; var img = new Image();"
                       "img.onload = function () { probe = 'loaded ' + img.naturalWidth; };"
                       "img.onerror = function () { probe = 'refused'; };"
                       "img.src = '%1';").arg(QUrl::fromLocalFile(picture).toString()));
    // The picture loads in the background, so the result is polled until one of the two handlers
    // has set it.
    QTRY_COMPARE(run(QStringLiteral("probe")).toString(), QStringLiteral("refused"));
    // The same image object with a picture of the page's own: it reports the width of 22, so the
    // refusal before was about the address. The probe is reset first, so the old answer can't be
    // taken for the new one.
    run(QStringLiteral("probe = 'waiting'; img.src = 'map_tab_f.png';"));
    QTRY_COMPARE(run(QStringLiteral("probe")).toString(), QStringLiteral("loaded 22"));
    // The refused requests leave errors in the console; they are the point here.
    m_page->errors.clear();
}

QTEST_MAIN(TestMapPages)
#include "tst_mappages.moc"
