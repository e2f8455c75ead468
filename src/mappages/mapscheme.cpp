#include "mappages/mapscheme.h"

#include "mappages/kdmapschemehandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

const QByteArray kMapScheme = QByteArrayLiteral("pelmora");
const QString kMapPagesHost = QStringLiteral("pages");
const QString kMapTilesHost = QStringLiteral("tiles");
const QString kOsmPageFile = QStringLiteral("tolvaneosm.html");

namespace {

const QString kProgramToken = QStringLiteral("PelmoraViewer/" PELMORA_VERSION);

} // namespace

void registerMapUrlScheme()
{
    QWebEngineUrlScheme scheme(kMapScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, so that the vendors' https scripts are not mixed content. Not
    // CORS-enabled: a page may still read its own files, but no page of
    // another origin reads ours. Not LocalAccessAllowed: that would open
    // file:// to the pages again.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl mapPageUrl(const QString &fileName)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kMapScheme));
    url.setHost(kMapPagesHost);
    url.setPath(QLatin1Char('/') + fileName);
    return url;
}

bool isMapPageUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String(kMapScheme) && url.host() == kMapPagesHost && url.port() == -1
           && url.userInfo().isEmpty();
}

QString cappedAttribution(const QString &attribution)
{
    if (attribution.size() <= kMaxAttributionLength)
        return attribution;
    int end = kMaxAttributionLength - 1;
    // Never half of a surrogate pair.
    if (attribution.at(end - 1).isHighSurrogate())
        --end;
    return attribution.left(end) + QChar(0x2026);
}

QByteArray osmPageWithOptions(const QByteArray &page, const OsmPageOptions &options)
{
    QJsonObject json{{QStringLiteral("tiles"), options.tileUrl},
                     {QStringLiteral("minZoom"), options.minZoom},
                     {QStringLiteral("maxNativeZoom"), options.maxNativeZoom},
                     {QStringLiteral("attribution"), cappedAttribution(options.attribution)},
                     {QStringLiteral("note"), options.note},
                     {QStringLiteral("tilesUnavailable"), options.tilesUnavailable},
                     {QStringLiteral("recentre"), options.recentre}};
    if (options.bounds.valid)
        json.insert(QStringLiteral("bounds"), QJsonArray{QJsonArray{options.bounds.south, options.bounds.west},
                                                         QJsonArray{options.bounds.north, options.bounds.east}});
    // The page parses the element's text as JSON. A '<' only ever stands in
    // strings, where its escape reads the same, and no text can close the
    // element.
    QByteArray data = QJsonDocument(json).toJson(QJsonDocument::Compact);
    data.replace('<', QByteArrayLiteral("\\u003c"));
    QByteArray filled = page;
    const QByteArray element = QByteArrayLiteral("<script id=\"pageOptions\" type=\"application/json\">");
    const int at = filled.indexOf(element);
    if (at >= 0)
        filled.insert(at + element.size(), data);
    return filled;
}

QString offlineTileUrl()
{
    return QStringLiteral("%1://%2/{z}/{x}/{y}").arg(QString::fromLatin1(kMapScheme), kMapTilesHost);
}

QString mapUserAgent(const QString &engineAgent)
{
    if (engineAgent.startsWith(kProgramToken))
        return engineAgent;
    return kProgramToken + QLatin1Char(' ') + engineAgent;
}

void prepareMapPage(QWebEnginePage *page, KdMapSchemeHandler *handler)
{
    QWebEngineProfile *profile = page->profile();
    if (profile->urlSchemeHandler(kMapScheme) != handler) {
        profile->removeUrlScheme(kMapScheme);
        profile->installUrlSchemeHandler(kMapScheme, handler);
    }
    profile->setHttpUserAgent(mapUserAgent(profile->httpUserAgent()));
    // Tiles once seen stay viewable offline; the engine honours the tile
    // servers' cache headers.
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
}
