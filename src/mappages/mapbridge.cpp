#include "mappages/mapbridge.h"

#include "mappages/kdmappage.h"
#include "mappages/kdmapschemehandler.h"
#include "mappages/mappage.h"
#include "mappages/mapscheme.h"
#include "mappages/mapvendorkeys.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "track/routepoints.h"
#include "track/vogpsmodel.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

namespace {

MapPageChoice storedMapPage()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    return chooseMapPage(settings->mapType(), settings->language(), mapVendorKeyConfigured(GoogleMap),
                         mapVendorKeyConfigured(BaiduMap));
}

// The same recordings' arrays: a clip read since has an array of its own.
bool sameArrays(const QList<QVector<VoGPSModel>> &a, const QList<QVector<VoGPSModel>> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const QVector<VoGPSModel> &x, const QVector<VoGPSModel> &y) {
                          return x.constData() == y.constData() && x.size() == y.size();
                      });
}

} // namespace

MapBridge::MapBridge(QWebEngineView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    // A route sent before the page's script ran was lost; the new page gets
    // it now, whether or not everything on it loaded (offline the vendor's
    // script fails, and the page still answers).
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        sendRoute();
        sendMarker();
        emit pageLoaded(ok);
    });
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    connect(settings, &KdDefaultSettings::mapTypeChanged, this, &MapBridge::scheduleReload);
    connect(settings, &KdDefaultSettings::offlineMapChanged, this, &MapBridge::scheduleReload);
    connect(settings, &KdDefaultSettings::tileUrlChanged, this, &MapBridge::scheduleReload);
    // The page's notes are written in the interface's language.
    connect(settings, &KdDefaultSettings::languageChanged, this, &MapBridge::scheduleReload);
}

int MapBridge::shownMapType()
{
    return storedMapPage().shownMapType;
}

void MapBridge::loadPage()
{
    m_started = true;
    m_view->show();
    if (!m_scheme) {
        m_scheme = new KdMapSchemeHandler(QCoreApplication::applicationDirPath(), this);
        auto *page = new KdMapPage(m_view);
        m_view->setPage(page);
        prepareMapPage(page, m_scheme);
        connect(m_scheme, &KdMapSchemeHandler::offlineMapOpened, this, &MapBridge::loadOsmPage);
    }
    const MapPageChoice choice = storedMapPage();
    if (choice.shownMapType != OsmMap) {
        m_pageMapType = choice.shownMapType;
        m_view->load(mapPageUrl(choice.fileName));
        return;
    }
    // A pack is opened off this thread: one that takes long (or never
    // ends) cannot hold the window.
    m_scheme->openOfflineMap(KdDefaultSettings::instance()->offlineMap());
}

void MapBridge::loadOsmPage(const KdMbTilesPack::Summary &pack)
{
    const MapPageChoice choice = storedMapPage();
    if (choice.shownMapType != OsmMap)
        return;
    m_pageMapType = choice.shownMapType;
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    OsmPageOptions options;
    // A pack that cannot be used leaves the online tiles; the settings
    // dialog tells the user why.
    if (pack.status == KdMbTilesPack::Ready) {
        options.tileUrl = offlineTileUrl();
        options.minZoom = pack.minZoom;
        options.maxNativeZoom = pack.maxZoom;
        options.bounds = pack.bounds;
        options.attribution = pack.attribution;
    } else {
        options.tileUrl = settings->tileUrl();
    }
    if (options.attribution.isEmpty())
        options.attribution = QStringLiteral("© OpenStreetMap contributors");
    if (choice.keyMissing)
        options.note = settings->mapType() == BaiduMap ? tr("百度地图需要 API 密钥 — 显示 OpenStreetMap")
                                                       : tr("谷歌地图需要 API 密钥 — 显示 OpenStreetMap");
    options.tilesUnavailable = tr("地图瓦片不可用");
    options.recentre = tr("回到当前位置");
    m_scheme->setOsmPageOptions(options);
    m_view->load(mapPageUrl(choice.fileName));
}

// Several settings may change at one Save, and the language's listeners
// load the new translator first: one reload follows once they are all done.
void MapBridge::scheduleReload()
{
    if (!m_started || m_reloadQueued)
        return;
    m_reloadQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadQueued = false;
        loadPage();
    });
}

void MapBridge::showRoute(const QVector<VoGPSModel> &samples)
{
    m_tripClips.clear();
    m_tripClip = -1;
    m_samples = samples;
    m_routeIndex = routeIndices(samples);
    m_hasRoute = true;
    m_markerIndex = -1;
    sendRoute();
}

void MapBridge::showTrip(const QList<QVector<VoGPSModel>> &clips, int current)
{
    if (current < 0 || current >= clips.size())
        return;
    const bool sameClips = m_hasRoute && sameArrays(clips, m_tripClips);
    m_tripClips = clips;
    m_tripClip = current;
    m_samples = clips.at(current);
    m_routeIndex = routeIndices(m_samples);
    m_hasRoute = true;
    m_markerIndex = -1;
    if (sameClips)
        runScript(QStringLiteral("setTripClip(%1)").arg(current));
    else
        sendRoute();
}

void MapBridge::clearRoute()
{
    m_tripClips.clear();
    m_tripClip = -1;
    m_samples.clear();
    m_routeIndex.clear();
    m_hasRoute = false;
    m_markerIndex = -1;
    runScript(QStringLiteral("clearGPSLine()"));
}

void MapBridge::showSample(int sample)
{
    if (sample < 0 || sample >= m_samples.size() || m_samples.at(sample).m_status != 'A')
        return;
    m_markerIndex = m_routeIndex.at(sample);
    sendMarker();
}

// The Baidu map is drawn in its own datum, so it gets the converted
// positions; the other maps take the recorded WGS-84 ones. A file with too
// few samples has an empty list, and the page draws nothing for it.
void MapBridge::sendRoute()
{
    if (!m_hasRoute)
        return;
    const RouteDatum datum = m_pageMapType == BaiduMap ? RouteDatum::Baidu : RouteDatum::Wgs84;
    if (m_tripClips.isEmpty()) {
        runScript(QStringLiteral("initGPSLine(%1)").arg(routePointList(m_samples, datum)));
        return;
    }
    QStringList routes;
    for (const QVector<VoGPSModel> &clip : qAsConst(m_tripClips)) {
        const QString points = routePointList(clip, datum);
        routes << (points.isEmpty() ? QStringLiteral("[]") : points);
    }
    runScript(QStringLiteral("initTripLine([%1])").arg(routes.join(QLatin1Char(','))));
    runScript(QStringLiteral("setTripClip(%1)").arg(m_tripClip));
}

void MapBridge::sendMarker()
{
    if (m_markerIndex >= 0)
        runScript(QStringLiteral("startGPS(%1)").arg(m_markerIndex));
}

bool MapBridge::showsOurPage() const
{
    const QUrl url = m_view->page()->url();
    return url.scheme() == QLatin1String(kMapScheme) && url.host() == kMapPagesHost;
}

void MapBridge::runScript(const QString &script)
{
    if (m_started && showsOurPage())
        m_view->page()->runJavaScript(script);
}
