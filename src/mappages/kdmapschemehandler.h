#pragma once

#include "mappages/kdmbtilespack.h"
#include "mappages/mapscheme.h"

#include <QThread>
#include <QWebEngineUrlSchemeHandler>

// Answers the map view's requests under the map scheme: the pages, their
// pictures and Leaflet from the pages' folder (nothing outside it), the
// OpenStreetMap page with its options, and the tiles of the offline pack, if one is
// open. Requests made by pages of other origins are refused. Runs on the GUI
// thread; the pack is opened and read on a thread of its own, so no pack
// holds the window.
class KdMapSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    KdMapSchemeHandler(const QString &pageDir, QObject *parent);
    ~KdMapSchemeHandler() override;

    // Opens the offline pack at path (empty: none) for the tiles host on
    // the pack's thread. offlineMapOpened follows, for the last call only.
    void openOfflineMap(const QString &path);
    // What the OpenStreetMap page is told the next time it loads.
    void setOsmPageOptions(const OsmPageOptions &options);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

signals:
    void offlineMapOpened(const KdMbTilesPack::Summary &pack);

private:
    void servePageFile(QWebEngineUrlRequestJob *job);
    void serveTile(QWebEngineUrlRequestJob *job);

    QString m_pageDir; // canonical
    OsmPageOptions m_osmPageOptions;
    QThread m_packThread;
    KdMbTilesPack *m_pack; // lives in m_packThread
    int m_lastOpening = 0;
};
