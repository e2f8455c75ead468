#include "mappages/mapscheme.h"

#include "mappages/kdmapschemehandler.h"

#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

const QByteArray kMapScheme = QByteArrayLiteral("pelmora");
const QString kMapPagesHost = QStringLiteral("pages");
const QString kMapTilesHost = QStringLiteral("tiles");

namespace {

const QString kProgramToken = QStringLiteral("PelmoraViewer/" PELMORA_VERSION);

} // namespace

void registerMapUrlScheme()
{
    QWebEngineUrlScheme scheme(kMapScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, so that the vendors' https scripts are not mixed content; CORS,
    // so that a page may fetch its own files. Not LocalAccessAllowed: that
    // would open file:// to the pages again.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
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

QUrl osmPageUrl(const OsmPageOptions &options)
{
    QList<QPair<QString, QString>> items{
        {QStringLiteral("tiles"), options.tileUrl},
        {QStringLiteral("minNativeZoom"), QString::number(options.nativeMinZoom)},
        {QStringLiteral("maxNativeZoom"), QString::number(options.nativeMaxZoom)},
        {QStringLiteral("attribution"), options.attribution},
        {QStringLiteral("tilesUnavailable"), options.tilesUnavailable}};
    if (!options.note.isEmpty())
        items.append({QStringLiteral("note"), options.note});
    // Every value fully encoded: a template's own '&', '?' or '+' stays
    // part of it when the page reads it back with URLSearchParams.
    QStringList query;
    for (const auto &item : items)
        query << item.first + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    QUrl url = mapPageUrl(QStringLiteral("tolvaneosm"));
    url.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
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
