#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "playback/playbackcontroller.h"

#include "mainwindow/mappage.h"
#include "mappages/kdmappage.h"
#include "mappages/mapscheme.h"
#include "mappages/mapvendorkeys.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"

#include "playback/voopenglwidget.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace {

MapPageChoice storedMapPage()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    return chooseMapPage(settings->mapType(), settings->language(), mapVendorKeyConfigured(GoogleMap),
                         mapVendorKeyConfigured(BaiduMap));
}

} // namespace

int PelmoraMainWindow::shownMapType() const
{
    return storedMapPage().shownMapType;
}

void PelmoraMainWindow::loadMapPage()
{
    m_mapPageStarted = true;
    m_ui->webview->show();
    if (!m_mapScheme) {
        m_mapScheme = new KdMapSchemeHandler(QCoreApplication::applicationDirPath(), this);
        auto *page = new KdMapPage(m_ui->webview);
        m_ui->webview->setPage(page);
        prepareMapPage(page, m_mapScheme);
        connect(m_mapScheme, &KdMapSchemeHandler::offlineMapOpened, this, &PelmoraMainWindow::loadOsmPage);
    }
    const MapPageChoice choice = storedMapPage();
    if (choice.shownMapType != OsmMap) {
        m_ui->webview->load(mapPageUrl(choice.fileName));
        return;
    }
    // A pack is opened off this thread: one that takes long (or never
    // ends) cannot hold the window.
    m_mapScheme->openOfflineMap(KdDefaultSettings::instance()->offlineMap());
}

void PelmoraMainWindow::loadOsmPage(const KdMbTilesPack::Summary &pack)
{
    const MapPageChoice choice = storedMapPage();
    if (choice.shownMapType != OsmMap)
        return;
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
    m_mapScheme->setOsmPageOptions(options);
    m_ui->webview->load(mapPageUrl(choice.fileName));
}

// Several settings may change at one Save, and the language's listeners
// load the new translator first: one reload follows once they are all done.
void PelmoraMainWindow::scheduleMapPageReload()
{
    if (!m_mapPageStarted || m_mapPageReloadQueued)
        return;
    m_mapPageReloadQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_mapPageReloadQueued = false;
        loadMapPage();
    });
}

void PelmoraMainWindow::runMapScript(const QString &script)
{
    if (m_mapPageStarted)
        m_ui->webview->page()->runJavaScript(script);
}

// The web engine holds this thread for a good part of a second as it
// starts: a recording opened at start shows its first picture before that.
// A recording that shows none leaves the map waiting three seconds at most.
// The view stays hidden until then, as showing it starts the engine; its
// place is kept.
void PelmoraMainWindow::loadMapPageAfterFirstPicture()
{
    QSizePolicy policy = m_ui->webview->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_ui->webview->setSizePolicy(policy);
    m_ui->webview->hide();
    auto *waiting = new QObject(this);
    auto start = [this, waiting] {
        if (!m_mapPageStarted)
            loadMapPage();
        waiting->deleteLater();
    };
    auto *renderer = m_ui->widget_display->findChild<VoOpenGLWidget *>();
    auto pictureArrived = std::make_shared<bool>(false);
    connect(renderer, &VoOpenGLWidget::updateSignal, waiting, [pictureArrived] { *pictureArrived = true; });
    connect(renderer, &VoOpenGLWidget::frameSwapped, waiting, [pictureArrived, start] {
        if (*pictureArrived)
            start();
    });
    QTimer::singleShot(0, waiting, [this, start] {
        if (m_playback->state() == PlayStateStopped)
            start();
    });
    QTimer::singleShot(3000, waiting, start);
}

void PelmoraMainWindow::showCurrentTrack()
{
    showTrackOnMap();
    m_ui->widget_draw_gsensor->setModel(m_playlist->current());
    refreshEventMarks();
}

// A route sent before the page's script ran was lost; the new page gets it
// now, whether or not everything on it loaded (offline the vendor's script
// fails, and the page still answers). While a file plays or is paused the
// marker goes back to the sample being shown.
void PelmoraMainWindow::mapLoadFinishedSlot(bool isok)
{
    Q_UNUSED(isok)
    m_mapTrip.clear();
    showTrackOnMap();
    if (m_playlist->current() && m_playback->state() != PlayStateStopped)
        updateProgress();
}
