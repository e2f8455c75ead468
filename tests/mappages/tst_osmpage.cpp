#include "app/platformsetup.h"
#include "mappages/kdmapschemehandler.h"
#include "mappages/mapscheme.h"
#include "mbtilesfixture.h"
#include "pagetesting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

namespace {

// A tile server on 127.0.0.1 that answers every request with one solid
// tile and keeps the requests' User-Agent headers.
class TileServer : public QTcpServer
{
public:
    explicit TileServer(const QColor &colour)
        : m_tile(solidTile(colour))
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QString tileUrl() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(serverPort()); }
    QString pageUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

    QStringList userAgents;

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> lines = request.split('\n');
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("user-agent:"))
                userAgents << QString::fromLatin1(line.mid(11).trimmed());
        }
        m_pending.remove(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: no-store\r\nConnection: close\r\n"
                      "Content-Length: " + QByteArray::number(m_tile.size()) + "\r\n\r\n" + m_tile);
        socket->disconnectFromHost();
    }

    QByteArray m_tile;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Nothing listens there: every tile request fails at once.
const QString kNoTiles = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");

// What the page has on the map, in drawing order: "polyline [[lng,lat],...]"
// or "<icon> lng,lat".
const char *const kDrawn = R"((function () {
  var out = [];
  map.eachLayer(function (layer) {
    if (layer instanceof L.Polyline)
      out.push('polyline ' + JSON.stringify(layer.getLatLngs().map(function (p) { return [p.lng, p.lat]; })));
    else if (layer instanceof L.Marker)
      out.push(layer.options.icon.options.iconUrl + ' ' + layer.getLatLng().lng + ',' + layer.getLatLng().lat);
  });
  return out.join('\n');
})())";

// Two-point routes fill the view along a diagonal; the middle of the left
// edge is far from them and from the map's controls.
const QPoint kAwayFromRoute(30, 210);

const char *const kThreePoints = "[{lng:116.1,lat:39.9},{lng:116.2,lat:40.05},{lng:116.3,lat:39.8}]";

} // namespace

class TestOsmPage : public QObject
{
    Q_OBJECT

public:
    static void initMain() { prepareApplicationPlatform(); }

private slots:
    void init();
    void cleanup();
    void route_data();
    void route();
    void routeLooks();
    void currentMarker_data();
    void currentMarker();
    void whatCallsDraw_data();
    void whatCallsDraw();
    void noTilesPlainBackground();
    void notes_data();
    void notes();
    void notesCoverNothing_data();
    void notesCoverNothing();
    void onlineTilesCarryUserAgent();
    void offlinePackTiles_data();
    void offlinePackTiles();
    void offlinePackAttributionIsText();
    void tripDrivenAndAhead();
    void followsTheMarker();
    void markerMovesAlone_data();
    void markerMovesAlone();
    void regionalPack_data();
    void regionalPack();
    void longAttribution_data();
    void longAttribution();
    void viewStaysOnOurPages_data();
    void viewStaysOnOurPages();
    void otherOriginsGetNothing_data();
    void otherOriginsGetNothing();

private:
    bool load(const OsmPageOptions &options);
    bool load() { return load(options(kNoTiles)); }
    static OsmPageOptions options(const QString &tileUrl);
    // Opens the pack as the window does, and the page over it.
    bool loadPack(const QString &path, KdMbTilesPack::Summary *pack = nullptr);
    // The renderer's resident memory, in MB.
    qint64 rendererMegabytes();
    QVariant run(const QString &script) { return evaluate(m_page, script); }
    QStringList drawn() { return run(QLatin1String(kDrawn)).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // The view's picture once the page has painted what it shows now.
    QImage settledGrab();
    // Where the map shows a position, in view pixels.
    QPoint containerPoint(double lat, double lng);

    KdMapSchemeHandler m_scheme{QStringLiteral(PELMORA_MAP_PAGE_DIR), nullptr};
    QWebEngineView *m_view = nullptr;
    RecordingPage *m_page = nullptr;
};

OsmPageOptions TestOsmPage::options(const QString &tileUrl)
{
    OsmPageOptions o;
    o.tileUrl = tileUrl;
    o.attribution = QStringLiteral("© OpenStreetMap contributors");
    o.tilesUnavailable = QStringLiteral("Map tiles unavailable");
    return o;
}

void TestOsmPage::init()
{
    QSignalSpy opened(&m_scheme, &KdMapSchemeHandler::offlineMapOpened);
    m_scheme.openOfflineMap(QString());
    QVERIFY(opened.wait(5000));
    m_view = new QWebEngineView;
    m_page = new RecordingPage(m_view);
    prepareMapPage(m_page, &m_scheme);
    m_view->setPage(m_page);
    m_view->resize(500, 420);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestOsmPage::cleanup()
{
    const QStringList errors = m_page->errors;
    delete m_view;
    m_view = nullptr;
    m_page = nullptr;
    // Failed tile loads are logged by the engine as errors; script faults
    // are what matters here.
    QStringList faults;
    for (const QString &e : errors) {
        if (!e.contains(QLatin1String("Failed to load resource")))
            faults << e;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

bool TestOsmPage::load(const OsmPageOptions &o)
{
    QSignalSpy finished(m_page, &QWebEnginePage::loadFinished);
    m_scheme.setOsmPageOptions(o);
    m_page->load(mapPageUrl(QStringLiteral("tolvaneosm")));
    if (!finished.wait(20000) || !finished.first().first().toBool())
        return false;
    // Without tiles the note that says so comes at once, and the map below
    // it settles before anything is measured on it.
    return o.tileUrl != kNoTiles
           || QTest::qWaitFor([this] { return !run(QStringLiteral("document.getElementById('tilesNote').hidden")).toBool(); },
                              10000);
}

bool TestOsmPage::loadPack(const QString &path, KdMbTilesPack::Summary *pack)
{
    QSignalSpy opened(&m_scheme, &KdMapSchemeHandler::offlineMapOpened);
    m_scheme.openOfflineMap(path);
    if (!opened.wait(10000))
        return false;
    const auto summary = opened.first().first().value<KdMbTilesPack::Summary>();
    if (pack)
        *pack = summary;
    if (summary.status != KdMbTilesPack::Ready)
        return false;
    OsmPageOptions o = options(offlineTileUrl());
    o.minZoom = summary.minZoom;
    o.maxNativeZoom = summary.maxZoom;
    o.bounds = summary.bounds;
    o.attribution = summary.attribution;
    return load(o);
}

qint64 TestOsmPage::rendererMegabytes()
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_page->renderProcessPid()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

QImage TestOsmPage::settledGrab()
{
    // Two animation frames: the last change is laid out and painted.
    run(QStringLiteral("window.painted = false; requestAnimationFrame(function () {"
                       " requestAnimationFrame(function () { painted = true; }); })"));
    if (!QTest::qWaitFor([this] { return run(QStringLiteral("painted")).toBool(); }, 5000))
        qWarning("the page did not paint");
    QTest::qWait(100);
    return m_view->grab().toImage();
}

QPoint TestOsmPage::containerPoint(double lat, double lng)
{
    // The map's container may sit below the notes.
    const QStringList xy = run(QStringLiteral("var p = map.latLngToContainerPoint([%1, %2]);"
                                              " var r = map.getContainer().getBoundingClientRect();"
                                              " Math.round(r.left + p.x) + ',' + Math.round(r.top + p.y)")
                                   .arg(lat, 0, 'f', 6)
                                   .arg(lng, 0, 'f', 6))
                               .toString()
                               .split(QLatin1Char(','));
    return xy.size() == 2 ? QPoint(xy.at(0).toInt(), xy.at(1).toInt()) : QPoint(-1, -1);
}

void TestOsmPage::route_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("drawn");

    const QStringList pins3{QStringLiteral("map_tab_s.png 116.1,39.9"), QStringLiteral("map_tab_f.png 116.3,39.8"),
                            QStringLiteral("map_tab_current.png 116.1,39.9")};
    QTest::newRow("three points") << QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints))
                                  << (QStringList{QStringLiteral("polyline [[116.1,39.9],[116.2,40.05],[116.3,39.8]]")}
                                      + pins3);
    // The point list ends in ",]" when the last sample has no fix.
    QTest::newRow("trailing comma")
        << "initGPSLine([{lng:-0.5,lat:51.25},{lng:-0.75,lat:51.5},])"
        << QStringList{QStringLiteral("polyline [[-0.5,51.25],[-0.75,51.5]]"), QStringLiteral("map_tab_s.png -0.5,51.25"),
                       QStringLiteral("map_tab_f.png -0.75,51.5"), QStringLiteral("map_tab_current.png -0.5,51.25")};
    // Like the Google page, markers for any number of points.
    QTest::newRow("one point") << "initGPSLine([{lng:1.5,lat:0.5}])"
                               << QStringList{QStringLiteral("polyline [[1.5,0.5]]"), QStringLiteral("map_tab_s.png 1.5,0.5"),
                                              QStringLiteral("map_tab_f.png 1.5,0.5"),
                                              QStringLiteral("map_tab_current.png 1.5,0.5")};
    // China is drawn in WGS-84 too: the recorded positions go on unchanged.
    QTest::newRow("Shenzhen, recorded datum") << "initGPSLine([{lng:114.057868,lat:22.543099},{lng:114.06,lat:22.55}])"
                                              << QStringList{QStringLiteral("polyline [[114.057868,22.543099],[114.06,22.55]]"),
                                                             QStringLiteral("map_tab_s.png 114.057868,22.543099"),
                                                             QStringLiteral("map_tab_f.png 114.06,22.55"),
                                                             QStringLiteral("map_tab_current.png 114.057868,22.543099")};
    QTest::newRow("no points") << "initGPSLine([])" << QStringList();
    QTest::newRow("no argument") << "initGPSLine()" << QStringList();
}

void TestOsmPage::route()
{
    QFETCH(QString, call);
    QFETCH(QStringList, drawn);

    QVERIFY(load());
    run(call);
    QCOMPARE(this->drawn(), drawn);
    if (!drawn.isEmpty())
        QVERIFY(run(QStringLiteral("map.getBounds().pad(0.01).contains(routeLine.getBounds())")).toBool());
}

// The Google page's line, and pictures anchored where the map puts the point.
void TestOsmPage::routeLooks()
{
    QVERIFY(load());
    run(QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints)));
    QCOMPARE(run(QStringLiteral("[routeLine.options.color, routeLine.options.weight, routeLine.options.opacity].join()"))
                 .toString(),
             QStringLiteral("#5298ff,4,1"));
    QCOMPARE(run(QStringLiteral("[startMK, endMK, moveMK].map(function (m) {"
                                " var o = m.options.icon.options; return o.iconSize + ' ' + o.iconAnchor; }).join('; ')"))
                 .toString(),
             QStringLiteral("22,22 11,22; 22,22 11,22; 22,22 11,11"));
    // The pictures load from beside the page.
    QTRY_COMPARE(run(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('img.leaflet-marker-icon'),"
                                    " function (i) { return i.complete && i.naturalWidth; }).join()"))
                     .toString(),
                 QStringLiteral("22,22,22"));
}

void TestOsmPage::currentMarker_data()
{
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("current"); // lng,lat; empty: no marker

    const QString route = QStringLiteral("initGPSLine(%1);").arg(QLatin1String(kThreePoints));
    QTest::newRow("moved to the second point") << route + "startGPS(1)" << "116.2,40.05";
    QTest::newRow("moved to the last point") << route + "startGPS(2)" << "116.3,39.8";
    QTest::newRow("moved and back") << route + "startGPS(2);startGPS(0)" << "116.1,39.9";
    QTest::newRow("index past the route keeps it") << route + "startGPS(1);startGPS(3)" << "116.2,40.05";
    QTest::newRow("negative index keeps it") << route + "startGPS(-1)" << "116.1,39.9";
    QTest::newRow("before any route") << "startGPS(0)" << "";
}

void TestOsmPage::currentMarker()
{
    QFETCH(QString, calls);
    QFETCH(QString, current);

    QVERIFY(load());
    for (const QString &call : calls.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        run(call);
    QString shown;
    for (const QString &line : drawn()) {
        if (line.startsWith(QLatin1String("map_tab_current.png ")))
            shown = line.mid(20);
    }
    QCOMPARE(shown, current);
}

void TestOsmPage::whatCallsDraw_data()
{
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QStringList>("drawn");

    for (const ClearingCase &c : clearingCases() + tripCases())
        QTest::newRow(c.name) << c.calls << c.drawn;
}

void TestOsmPage::whatCallsDraw()
{
    QFETCH(QString, calls);
    QFETCH(QStringList, drawn);

    QVERIFY(load());
    for (const QString &call : calls.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        run(call);
    QCOMPARE(this->drawn(), drawn);
    // A trip's view shows all of it.
    if (calls.startsWith(QLatin1String("initTripLine")) && !calls.contains(QLatin1String("initGPSLine")) && !drawn.isEmpty())
        QVERIFY(run(QStringLiteral("map.getBounds().pad(0.01).contains([[20, 10], [22, 12]])")).toBool());
}

// Offline with no pack and nothing cached: the route and its markers on the
// plain panel, a scale bar, the attribution, and the note that says why.
void TestOsmPage::noTilesPlainBackground()
{
    QVERIFY(load());
    run(QStringLiteral("initGPSLine([{lng:135.70,lat:35.00},{lng:135.75,lat:35.00},{lng:135.80,lat:35.02}])"));
    QTRY_COMPARE(run(QStringLiteral("document.getElementById('tilesNote').hidden")).toBool(), false);
    QCOMPARE(run(QStringLiteral("document.getElementById('tilesNote').textContent")).toString(),
             QStringLiteral("Map tiles unavailable"));
    QVERIFY(!run(QStringLiteral("document.querySelector('.leaflet-control-scale-line').textContent")).toString().isEmpty());
    QCOMPARE(run(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString(),
             QStringLiteral("© OpenStreetMap contributors"));

    const QPoint onLine = containerPoint(35.00, 135.725);
    const QImage shot = settledGrab();
    QCOMPARE(shot.pixelColor(onLine), QColor(0x52, 0x98, 0xff));
    QCOMPARE(shot.pixelColor(QPoint(250, 380)), QColor(0xf5, 0xf5, 0xf5));
    QCOMPARE(shot.pixelColor(QPoint(0, 0)), QColor(Qt::white));
}

void TestOsmPage::notes_data()
{
    QTest::addColumn<QString>("note");
    QTest::newRow("no note") << QString();
    QTest::newRow("key missing") << QStringLiteral("Google map needs an API key — showing OpenStreetMap");
    QTest::newRow("markup stays text") << QStringLiteral("<b>bold</b> & more");
}

void TestOsmPage::notes()
{
    QFETCH(QString, note);
    OsmPageOptions o = options(kNoTiles);
    o.note = note;
    QVERIFY(load(o));
    QCOMPARE(run(QStringLiteral("document.getElementById('note').hidden")).toBool(), note.isEmpty());
    QCOMPARE(run(QStringLiteral("document.getElementById('note').textContent")).toString(), note);
}

void TestOsmPage::notesCoverNothing_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("route");

    const QString japanese = QStringLiteral("Google マップには API キーが必要です — OpenStreetMap を表示しています");
    // The route runs along the pane's top edge and through its corners.
    QTest::newRow("Japanese key note, a route along the top")
        << japanese << "[{lng:135.70,lat:35.02},{lng:135.75,lat:35.021},{lng:135.80,lat:35.02},{lng:135.80,lat:34.98}]";
    QTest::newRow("a note longer than the pane")
        << japanese + japanese + japanese << "[{lng:135.70,lat:35.00},{lng:135.80,lat:35.02}]";
    QTest::newRow("no key note") << QString() << "[{lng:135.70,lat:35.02},{lng:135.80,lat:35.02}]";
}

// Neither note (the key note and the one that says no tile could be had)
// covers the zoom buttons, the route, or a marker: they are a bar of their
// own; a note too long for it ends in an ellipsis, with a tool tip.
void TestOsmPage::notesCoverNothing()
{
    QFETCH(QString, note);
    QFETCH(QString, route);
    OsmPageOptions o = options(kNoTiles);
    o.note = note;
    QVERIFY(load(o));
    run(QStringLiteral("initGPSLine(%1)").arg(route));
    QTRY_COMPARE(run(QStringLiteral("document.getElementById('tilesNote').hidden")).toBool(), false);
    settledGrab();
    const char *const rects = R"((function () {
  function box(e) { var r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }
  var notes = Array.prototype.filter.call(document.querySelectorAll('.note'), function (n) { return !n.hidden; });
  var things = [box(document.querySelector('.leaflet-control-zoom'))];
  document.querySelectorAll('.leaflet-marker-icon').forEach(function (m) { things.push(box(m)); });
  var c = map.getContainer().getBoundingClientRect();
  var b = routeLine.getBounds();
  var nw = map.latLngToContainerPoint(b.getNorthWest()), se = map.latLngToContainerPoint(b.getSouthEast());
  things.push([c.left + nw.x - 2, c.top + nw.y - 2, c.left + se.x + 2, c.top + se.y + 2]);
  var hits = [];
  notes.forEach(function (n, i) {
    var a = box(n);
    things.forEach(function (t, j) {
      if (a[0] < t[2] && t[0] < a[2] && a[1] < t[3] && t[1] < a[3])
        hits.push('note ' + i + ' over ' + j);
    });
  });
  return notes.length + ' ' + hits.join(', ');
})())";
    QCOMPARE(run(QLatin1String(rects)).toString(), QStringLiteral("%1 ").arg(note.isEmpty() ? 1 : 2));
    QCOMPARE(run(QStringLiteral("document.getElementById('note').title")).toString(), note);
    // Both fit the pane's width, however long.
    QVERIFY(run(QStringLiteral("document.getElementById('note').getBoundingClientRect().right <= innerWidth")).toBool());
}

// Tile servers are told which program asks; the tiles show on the map.
void TestOsmPage::onlineTilesCarryUserAgent()
{
    TileServer server(QColor(0x20, 0xa0, 0x40));
    QVERIFY(server.isListening());
    QVERIFY(load(options(server.tileUrl())));
    run(QStringLiteral("initGPSLine([{lng:135.70,lat:35.00},{lng:135.71,lat:35.01}])"));
    QTRY_VERIFY(!server.userAgents.isEmpty());
    for (const QString &agent : server.userAgents)
        QVERIFY2(agent.startsWith(QLatin1String("PelmoraViewer/" PELMORA_VERSION " ")), qPrintable(agent));
    QTRY_COMPARE(run(QStringLiteral("document.getElementById('tilesNote').hidden")).toBool(), true);
    // Tiles fade in.
    QTRY_COMPARE(m_view->grab().toImage().pixelColor(kAwayFromRoute), QColor(0x20, 0xa0, 0x40));
}

void TestOsmPage::offlinePackTiles_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QColor>("colour");

    // Zoom 1 has four tiles; the pack stores their rows from the south.
    QTest::newRow("north-west tile") << "[{lng:-74.00,lat:40.70},{lng:-74.01,lat:40.71}]" << QColor(Qt::red);
    QTest::newRow("north-east tile") << "[{lng:135.70,lat:35.00},{lng:135.71,lat:35.01}]" << QColor(Qt::green);
    QTest::newRow("south-west tile") << "[{lng:-58.40,lat:-34.60},{lng:-58.41,lat:-34.61}]" << QColor(Qt::blue);
    QTest::newRow("south-east tile") << "[{lng:151.20,lat:-33.86},{lng:151.21,lat:-33.87}]" << QColor(Qt::yellow);
}

// The pack's tiles, served by the application, drawn under the route;
// beyond the pack's deepest zoom its tiles are enlarged.
void TestOsmPage::offlinePackTiles()
{
    QFETCH(QString, route);
    QFETCH(QColor, colour);

    QTemporaryDir dir;
    const QString pack = dir.filePath(QStringLiteral("world.mbtiles"));
    QVERIFY(writeMbTiles(pack, {{0, 0, 0, Qt::gray}, {1, 0, 0, Qt::red}, {1, 1, 0, Qt::green},
                                {1, 0, 1, Qt::blue}, {1, 1, 1, Qt::yellow}}));
    QVERIFY(loadPack(pack));
    run(QStringLiteral("initGPSLine(%1)").arg(route));
    QTRY_COMPARE(run(QStringLiteral("document.getElementById('tilesNote').hidden")).toBool(), true);
    QTRY_VERIFY(run(QStringLiteral("tilesLoaded > 0")).toBool());
    QTRY_COMPARE(m_view->grab().toImage().pixelColor(kAwayFromRoute), colour);
    QCOMPARE(m_view->grab().toImage().pixelColor(QPoint(470, 210)), colour);
}

// A pack's attribution may hold markup: shown as text, with no link that
// would lead the map view away.
void TestOsmPage::offlinePackAttributionIsText()
{
    OsmPageOptions o = options(kNoTiles);
    o.attribution = QStringLiteral("<a href=\"https://example.org/\">© Example</a> <img src=x onerror=\"window.hit=1\">");
    QVERIFY(load(o));
    QCOMPARE(run(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString(),
             QStringLiteral("© Example "));
    QCOMPARE(run(QStringLiteral("document.querySelectorAll('.leaflet-control-attribution a, "
                                ".leaflet-control-attribution img').length"))
                 .toInt(),
             0);
    QTest::qWait(200);
    QCOMPARE(run(QStringLiteral("typeof window.hit")).toString(), QStringLiteral("undefined"));
}

// The part driven in the route's blue, the part to come in grey.
void TestOsmPage::tripDrivenAndAhead()
{
    QVERIFY(load());
    run(QStringLiteral("initTripLine([[{lng:135.70,lat:35.00},{lng:135.75,lat:35.00}],"
                       " [{lng:135.76,lat:35.00},{lng:135.80,lat:35.00},{lng:135.84,lat:35.00}]])"));
    run(QStringLiteral("setTripClip(1)"));
    run(QStringLiteral("startGPS(1)"));
    const QPoint driven = containerPoint(35.00, 135.725);
    const QPoint drivenOnCurrent = containerPoint(35.00, 135.78);
    const QPoint ahead = containerPoint(35.00, 135.82);
    const QImage shot = settledGrab();
    QCOMPARE(shot.pixelColor(driven), QColor(0x52, 0x98, 0xff));
    QCOMPARE(shot.pixelColor(drivenOnCurrent), QColor(0x52, 0x98, 0xff));
    const QColor grey = shot.pixelColor(ahead);
    QVERIFY2(grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() < 0xd0,
             qPrintable(grey.name()));
    // No line across the gap between the clips.
    QCOMPARE(shot.pixelColor(containerPoint(35.00, 135.755)), QColor(0xf5, 0xf5, 0xf5));
}

// The view follows the marker, zoomed in too, until the user drags the
// map; the button under the zoom buttons brings it back and follows again.
void TestOsmPage::followsTheMarker()
{
    QVERIFY(load());
    run(QStringLiteral("initGPSLine([{lng:135.70,lat:35.00},{lng:135.75,lat:35.00},{lng:135.80,lat:35.00}])"));
    const QString markerInView = QStringLiteral("map.getBounds().contains(moveMK.getLatLng())");
    run(QStringLiteral("map.setZoom(16, {animate: false})"));
    run(QStringLiteral("startGPS(2)"));
    QVERIFY(run(markerInView).toBool());
    QVERIFY(run(QStringLiteral("document.querySelector('.recentre').hidden")).toBool());

    // A drag, as the window system delivers it to the view's window.
    settledGrab();
    QWindow *window = m_view->window()->windowHandle();
    QVERIFY(window);
    const QPoint origin = m_view->mapTo(m_view->window(), QPoint(0, 0));
    QPoint at = origin + QPoint(250, 250);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 10; ++i) {
        at += QPoint(15, 5);
        QTest::mouseMove(window, at);
        QTest::qWait(20);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(!run(QStringLiteral("document.querySelector('.recentre').hidden")).toBool());
    run(QStringLiteral("startGPS(0)"));
    QVERIFY(!run(markerInView).toBool());

    const QStringList box = run(QStringLiteral("var r = document.querySelector('.recentre button')"
                                               ".getBoundingClientRect(); [r.left + r.width / 2, r.top + r.height / 2].join()"))
                                .toString()
                                .split(QLatin1Char(','));
    QCOMPARE(box.size(), 2);
    settledGrab();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      origin + QPoint(qRound(box.at(0).toDouble()), qRound(box.at(1).toDouble())));
    QTRY_VERIFY(run(markerInView).toBool());
    QVERIFY(run(QStringLiteral("document.querySelector('.recentre').hidden")).toBool());
    run(QStringLiteral("startGPS(2)"));
    QVERIFY(run(markerInView).toBool());
    QVERIFY(isMapPageUrl(m_page->url()));
}

void TestOsmPage::markerMovesAlone_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("calls"); // separated by ';'
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("strokes"); // of the route's canvas

    const QString line = QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints));
    const QString trip = QStringLiteral("initTripLine([%1])").arg(QLatin1String(kThreePoints));
    QTest::newRow("a move") << line << "startGPS(1)" << 1 << 0;
    QTest::newRow("the same fix again") << line << "startGPS(1);startGPS(1);startGPS(1)" << 1 << 0;
    QTest::newRow("the first fix, where it stands") << line << "startGPS(0)" << 0 << 0;
    QTest::newRow("there and back") << line << "startGPS(2);startGPS(2);startGPS(0)" << 2 << 0;
    // A trip's driven part grows with the marker: its line is redrawn then,
    // and only then.
    QTest::newRow("a trip, the same fix again") << trip << "startGPS(1);startGPS(1);startGPS(1)" << 1 << 2;
}

// The marker is a layer of its own: moving it redraws nothing of the
// route, and a fix sent again moves nothing at all.
void TestOsmPage::markerMovesAlone()
{
    QFETCH(QString, route);
    QFETCH(QString, calls);
    QFETCH(int, moves);
    QFETCH(int, strokes);
    QVERIFY(load());
    run(route);
    settledGrab();
    QCOMPARE(run(QStringLiteral("moveMK.options.pane")).toString(), QStringLiteral("current"));
    run(QStringLiteral("window.moves = 0; moveMK.on('move', function () { moves++; });"
                       "window.strokes = 0; var stroke = CanvasRenderingContext2D.prototype.stroke;"
                       "CanvasRenderingContext2D.prototype.stroke = function () {"
                       " strokes++; return stroke.apply(this, arguments); };"));
    for (const QString &call : calls.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        run(call);
    settledGrab();
    QCOMPARE(run(QStringLiteral("moves")).toInt(), moves);
    // Each of a trip's two lines is one stroke.
    QCOMPARE(run(QStringLiteral("strokes")).toInt(), strokes);
}

void TestOsmPage::regionalPack_data()
{
    QTest::addColumn<int>("metaMin"); // -1: none
    QTest::addColumn<int>("metaMax");

    QTest::newRow("zooms 12 to 16") << 12 << 16;
    QTest::newRow("no zoom metadata") << -1 << -1;
}

// A regional extract: the map starts over its area at its lowest zoom, and
// a short route, drawn deeper than the pack goes, has the pack's deepest
// tiles enlarged under it, without the renderer running away.
void TestOsmPage::regionalPack()
{
    QFETCH(int, metaMin);
    QFETCH(int, metaMax);
    const QColor deepest(0x30, 0x90, 0x60);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kyoto.mbtiles"));
    QVERIFY(writeMbTiles(path, regionalTiles(35.0, 135.75, {Qt::red, Qt::green, Qt::blue, Qt::cyan, deepest}), "png",
                         QStringLiteral("© Kyoto maps"), metaMin, metaMax));
    KdMbTilesPack::Summary pack;
    QVERIFY(loadPack(path, &pack));
    QCOMPARE(pack.minZoom, 12);
    QCOMPARE(pack.maxZoom, 16);
    // A generous fault limit: a page that lays out tiles without end grows
    // by gigabytes within seconds.
    constexpr qint64 kMemoryLimitMb = 1024;
    QCOMPARE(run(QStringLiteral("map.getZoom()")).toInt(), 12);
    QVERIFY(run(QStringLiteral("L.latLngBounds(pageOptions.bounds).contains(map.getCenter())")).toBool());

    run(QStringLiteral("initGPSLine([{lng:135.7500,lat:35.0000},{lng:135.7505,lat:35.0003}])"));
    QVERIFY(run(QStringLiteral("map.getZoom()")).toInt() > 16);
    QElapsedTimer timer;
    timer.start();
    bool shown = false;
    while (!shown && timer.elapsed() < 20000) {
        const qint64 memory = rendererMegabytes();
        QVERIFY2(memory > 0 && memory < kMemoryLimitMb, qPrintable(QString::number(memory)));
        shown = m_view->grab().toImage().pixelColor(kAwayFromRoute) == deepest;
        QTest::qWait(200);
    }
    QVERIFY2(shown, "the pack's deepest tiles do not show under the route");
    QVERIFY(rendererMegabytes() < kMemoryLimitMb);
    QCOMPARE(run(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString(),
             QStringLiteral("© Kyoto maps"));
    // Where none of its tiles are in view, the pack is not named.
    run(QStringLiteral("map.setView([-33.86, 151.2], 14, {animate: false})"));
    QCOMPARE(run(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString(),
             QString());
    run(QStringLiteral("map.setView([35.0, 135.75], 14, {animate: false})"));
    QCOMPARE(run(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString(),
             QStringLiteral("© Kyoto maps"));
}

void TestOsmPage::longAttribution_data()
{
    QTest::addColumn<QString>("attribution");
    QTest::addColumn<QString>("shown");

    const QString k(499, QLatin1Char('k'));
    QTest::newRow("500 characters") << k + "!" << k + "!";
    QTest::newRow("3 MB") << QString(3 * 1024 * 1024, QLatin1Char('a')) << QString(499, QLatin1Char('a')) + "…";
    // The cut never halves a character made of two UTF-16 units.
    // The options are data in the page: no text ends them early.
    QTest::newRow("closing the options") << "</script><script>window.hit = 1</script>© Ours" << "© Ours";
    QTest::newRow("cut at a pair") << QString(498, QLatin1Char('k')) + "🗺🗺🗺" << QString(498, QLatin1Char('k')) + "…";
}

// However long a pack's attribution, the page loads, and shows at most 500
// characters of it on one line.
void TestOsmPage::longAttribution()
{
    QFETCH(QString, attribution);
    QFETCH(QString, shown);
    OsmPageOptions o = options(kNoTiles);
    o.attribution = attribution;
    QVERIFY(load(o));
    QVERIFY(!m_page->url().hasQuery());
    run(QStringLiteral("initGPSLine(%1)").arg(QLatin1String(kThreePoints)));
    QCOMPARE(drawn().size(), 4);
    QCOMPARE(run(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString(), shown);
    QCOMPARE(run(QStringLiteral("typeof window.hit")).toString(), QStringLiteral("undefined"));
    const QStringList box = run(QStringLiteral("var r = document.querySelector('.leaflet-control-attribution')"
                                               ".getBoundingClientRect(); [r.left, r.height].join()"))
                                .toString()
                                .split(QLatin1Char(','));
    QCOMPARE(box.size(), 2);
    QVERIFY2(box.at(0).toDouble() >= 0 && box.at(1).toDouble() < 30, qPrintable(box.join(QLatin1Char(' '))));
}

void TestOsmPage::viewStaysOnOurPages_data()
{
    QTest::addColumn<QString>("script"); // %1: the foreign address

    QTest::newRow("location set") << "location.href = '%1'";
    QTest::newRow("location replaced") << "location.replace('%1')";
    QTest::newRow("link clicked") << "var a = document.createElement('a'); a.href = '%1';"
                                     " document.body.appendChild(a); a.click()";
    QTest::newRow("form sent") << "var f = document.createElement('form'); f.action = '%1'; f.method = 'post';"
                                  " document.body.appendChild(f); f.submit()";
    QTest::newRow("new window") << "window.open('%1')";
    QTest::newRow("link in a new window") << "var a = document.createElement('a'); a.href = '%1';"
                                             " a.target = '_blank'; document.body.appendChild(a); a.click()";
}

// A script in the page cannot take the view elsewhere, where the window
// would send the route: the address is never even asked for, and the page
// stays ours.
void TestOsmPage::viewStaysOnOurPages()
{
    QFETCH(QString, script);
    TileServer foreign(Qt::black);
    QVERIFY(foreign.isListening());
    QVERIFY(load());
    QSignalSpy urls(m_page, &QWebEnginePage::urlChanged);
    run(script.arg(foreign.pageUrl()));
    QTest::qWait(1500);
    QVERIFY2(foreign.userAgents.isEmpty(), "the foreign address was asked for");
    QCOMPARE(urls.count(), 0);
    QVERIFY(isMapPageUrl(m_page->url()));
    QCOMPARE(run(QStringLiteral("typeof initGPSLine")).toString(), QStringLiteral("function"));
}

void TestOsmPage::otherOriginsGetNothing_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("picture"); // as an image, else by a request
    QTest::addColumn<bool>("ours"); // whether our page may read it so

    QTest::newRow("the OpenStreetMap page") << "pelmora://pages/tolvaneosm" << false << true;
    QTest::newRow("a vendor's page, with its key") << "pelmora://pages/tolvanegg" << false << true;
    QTest::newRow("a marker") << "pelmora://pages/map_tab_s.png" << true << true;
    // Not even ours: the tiles host is another origin.
    QTest::newRow("a tile, requested") << "pelmora://tiles/0/0/0" << false << false;
    QTest::newRow("a tile, as a picture") << "pelmora://tiles/0/0/0" << true << true;
}

// A page of another origin, in the same profile as the map view, reads
// nothing of ours: neither the pages (with the vendors' keys) nor the
// offline tiles. Our own page still has them.
void TestOsmPage::otherOriginsGetNothing()
{
    QFETCH(QString, url);
    QFETCH(bool, picture);
    QFETCH(bool, ours);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("world.mbtiles"));
    QVERIFY(writeMbTiles(path, {{0, 0, 0, Qt::gray}}, "png", QString(), 0, 0));
    QVERIFY(loadPack(path));

    const QString probe = picture
        ? QStringLiteral("window.answer = ''; var img = new Image(); img.onload = function () { answer = 'read '"
                         " + img.naturalWidth; }; img.onerror = function () { answer = 'refused'; }; img.src = '%1';")
        : QStringLiteral("window.answer = ''; var x = new XMLHttpRequest(); x.open('GET', '%1');"
                         " x.onload = function () { answer = x.status === 200 ? 'read ' + x.responseText.length"
                         " : 'refused'; }; x.onerror = function () { answer = 'refused'; }; x.send();");
    run(probe.arg(url));
    QTRY_VERIFY(!run(QStringLiteral("answer")).toString().isEmpty());
    QCOMPARE(run(QStringLiteral("answer")).toString().startsWith(QLatin1String("read ")), ours);

    QWebEnginePage foreign(m_page->profile());
    QSignalSpy loaded(&foreign, &QWebEnginePage::loadFinished);
    foreign.setHtml(QStringLiteral("<html><body>elsewhere</body></html>"), QUrl(QStringLiteral("http://127.0.0.1:9/")));
    QVERIFY(loaded.wait(10000));
    evaluate(&foreign, probe.arg(url));
    QTRY_VERIFY(!evaluate(&foreign, QStringLiteral("answer")).toString().isEmpty());
    QCOMPARE(evaluate(&foreign, QStringLiteral("answer")).toString(), QStringLiteral("refused"));
    m_page->errors.clear();
}

QTEST_MAIN(TestOsmPage)
#include "tst_osmpage.moc"
