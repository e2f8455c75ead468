#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "mappages/tilemath.h"

class QWebEnginePage;
class KdMapSchemeHandler;

// The map pages, their pictures, Leaflet and the offline tiles are served
// to the map view by the application under this scheme, never as file://
// URLs: a page script (a vendor's remote one included) cannot reach the
// user's files from there.
extern const QByteArray kMapScheme;
// Hosts of the scheme: the files beside the pages, and the offline tiles.
extern const QString kMapPagesHost;
extern const QString kMapTilesHost;

// Registers the scheme with the web engine; must run before the
// QApplication exists.
void registerMapUrlScheme();

// Where the page file (named as installed, without extension) is served.
QUrl mapPageUrl(const QString &fileName);

// Whether url is one of the pages themselves: the only main-frame address
// the map view may show, and the only one that is sent the route.
bool isMapPageUrl(const QUrl &url);

// What the OpenStreetMap page is told, in its own content (the scheme
// handler fills its "pageOptions" element), not in its URL.
struct OsmPageOptions
{
    QString tileUrl;       // Leaflet template: {z}, {x}, {y}, {s}
    int minZoom = 0;       // the map's lowest zoom: the tile source's lowest
    int maxNativeZoom = 19; // beyond it the tiles are enlarged
    GeoBounds bounds;      // where the tiles are, if not everywhere
    QString attribution;   // plain text, shown in the corner
    QString note;          // one line at the top when not empty
    QString tilesUnavailable; // shown while no tile can be had
    QString recentre;         // tool tip of the button back to the marker
};
// The OpenStreetMap page's file, and the page with the options filled in.
extern const QString kOsmPageFile;
QByteArray osmPageWithOptions(const QByteArray &page, const OsmPageOptions &options);
// An attribution is one line in the map's corner: at most this many
// characters, the rest elided.
constexpr int kMaxAttributionLength = 500;
QString cappedAttribution(const QString &attribution);
// The template of the tiles the scheme serves from an offline pack.
QString offlineTileUrl();
// Tile servers ask to be told the program: "PelmoraViewer/<version>" ahead
// of the web engine's own agent, which vendor scripts look for.
QString mapUserAgent(const QString &engineAgent);

// Sets up the map view's page: the scheme handler on its profile, the
// program's user agent, a disk cache for tiles seen, and no access to
// local files from page content.
void prepareMapPage(QWebEnginePage *page, KdMapSchemeHandler *handler);
