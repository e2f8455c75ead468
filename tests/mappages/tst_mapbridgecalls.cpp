#include "mappages/mapbridge.h"

#include "app/platformsetup.h"
#include "pagetesting.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "track/vogpsmodel.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Keeps what the viewer calls, in order.
const char kStandIn[] = "<html><body><script>"
                        "var calls = [];"
                        "function initGPSLine(points) { calls.push('route ' + points.length); }"
                        "function clearGPSLine() { calls.push('clear'); }"
                        "function startGPS(index) { calls.push('marker ' + index); }"
                        "</script></body></html>";

} // namespace

// The bridge on its own: a view, no window. Its calls go to a stand-in page
// that records them.
class TestMapBridgeCalls : public QObject
{
    Q_OBJECT

public:
    static void initMain() { prepareApplicationPlatform(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void onlyOurPagesHearFromIt_data();
    void onlyOurPagesHearFromIt();
    void routeAndMarkerComeBackOnEveryLoad();

private:
    // Loads the stand-in as if it were at url; true once it ran.
    bool showStandIn(const QUrl &url);
    QStringList calls();
    // statuses: one sample per character, 'A' valid, 'V' void.
    QVector<VoGPSModel> samples(const QString &statuses);

    QTemporaryDir m_settingsDir;
    std::unique_ptr<QWebEngineView> m_view;
    std::unique_ptr<MapBridge> m_bridge;
};

void TestMapBridgeCalls::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    // The OpenStreetMap page: nothing to fetch from a vendor.
    KdDefaultSettings::instance()->setMapType(OsmMap);
    KdDefaultSettings::instance()->setTileUrl(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
}

void TestMapBridgeCalls::init()
{
    m_view = std::make_unique<QWebEngineView>();
    m_view->resize(400, 300);
    m_bridge = std::make_unique<MapBridge>(m_view.get());
    // Until a page is asked for, nothing is said to any.
    QVERIFY(!m_bridge->isStarted());
    QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
    m_bridge->loadPage();
    QVERIFY(m_bridge->isStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
}

void TestMapBridgeCalls::cleanup()
{
    m_bridge.reset();
    m_view.reset();
}

bool TestMapBridgeCalls::showStandIn(const QUrl &url)
{
    // A plain page: the map view's own lets no address but our pages through.
    m_view->setPage(new QWebEnginePage(m_view.get()));
    QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
    m_view->setHtml(QString::fromLatin1(kStandIn), url);
    return QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 10000) && loaded.last().first().toBool();
}

QStringList TestMapBridgeCalls::calls()
{
    // Calls are queued to the page in order: an answer to this one comes
    // after all of them ran.
    return evaluate(m_view->page(), QStringLiteral("typeof calls === 'undefined' ? ['none'] : calls"))
        .toStringList();
}

QVector<VoGPSModel> TestMapBridgeCalls::samples(const QString &statuses)
{
    QVector<VoGPSModel> list;
    for (QChar status : statuses) {
        const QByteArray line = QByteArray(1, char(status.unicode()))
            + "20240412100006,3500.060059,N,13545.120117,E,6.00,18.00,6,-12,256";
        list << VoGPSModel(line.constData());
    }
    return list;
}

void TestMapBridgeCalls::onlyOurPagesHearFromIt_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("called");
    QTest::newRow("one of our pages") << QUrl("pelmora://pages/stand-in") << true;
    QTest::newRow("our tiles host") << QUrl("pelmora://tiles/0/0/0") << false;
    QTest::newRow("a web page") << QUrl("http://127.0.0.1:9/pages/stand-in") << false;
    QTest::newRow("a local file") << QUrl("file:///tmp/stand-in.html") << false;
}

void TestMapBridgeCalls::onlyOurPagesHearFromIt()
{
    QFETCH(QUrl, url);
    QFETCH(bool, called);
    QVERIFY(showStandIn(url));
    QCOMPARE(m_bridge->showsOurPage(), called);
    m_bridge->showRoute(samples(QStringLiteral("AAA")));
    m_bridge->showSample(1);
    m_bridge->clearRoute();
    QCOMPARE(calls(), called ? (QStringList{"route 3", "marker 1", "clear"}) : QStringList());
}

// A new page (a map change, a new language) gets the route, in the page's
// datum, and the marker where it was, without the window asking.
void TestMapBridgeCalls::routeAndMarkerComeBackOnEveryLoad()
{
    const QUrl ours("pelmora://pages/stand-in");
    QVERIFY(showStandIn(ours));
    QSignalSpy pageLoaded(m_bridge.get(), &MapBridge::pageLoaded);
    // The route holds the valid samples: sample 4 is the route's second point.
    m_bridge->showRoute(samples(QStringLiteral("VVAVA")));
    m_bridge->showSample(4);
    // A void sample has no place on the route: the marker stays.
    m_bridge->showSample(3);
    m_bridge->showSample(17);
    QCOMPARE(calls(), (QStringList{"route 2", "marker 1"}));

    QVERIFY(showStandIn(ours));
    QCOMPARE(calls(), (QStringList{"route 2", "marker 1"}));
    QCOMPARE(pageLoaded.count(), 1);

    // Once cleared, a new page stays empty.
    m_bridge->clearRoute();
    QVERIFY(showStandIn(ours));
    QCOMPARE(calls(), QStringList());
}

QTEST_MAIN(TestMapBridgeCalls)
#include "tst_mapbridgecalls.moc"
