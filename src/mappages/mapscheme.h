#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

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

// What the OpenStreetMap page is told in its URL.
struct OsmPageOptions
{
    QString tileUrl;          // Leaflet template: {z}, {x}, {y}, {s}
    int nativeMinZoom = 0;    // zoom levels the tile source has
    int nativeMaxZoom = 19;
    QString attribution;      // plain text, shown in the corner
    QString note;             // one line at the top when not empty
    QString tilesUnavailable; // shown while no tile can be had
};
QUrl osmPageUrl(const OsmPageOptions &options);
// The template of the tiles the scheme serves from an offline pack.
QString offlineTileUrl();
// Tile servers ask to be told the program: "PelmoraViewer/<version>" ahead
// of the web engine's own agent, which vendor scripts look for.
QString mapUserAgent(const QString &engineAgent);

// Sets up the map view's page: the scheme handler on its profile, the
// program's user agent, a disk cache for tiles seen, and no access to
// local files from page content.
void prepareMapPage(QWebEnginePage *page, KdMapSchemeHandler *handler);
