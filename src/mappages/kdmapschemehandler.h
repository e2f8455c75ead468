#pragma once

#include "mappages/kdmbtilespack.h"

#include <QDir>
#include <QWebEngineUrlSchemeHandler>

// Answers the map view's requests under the map scheme: the pages, their
// pictures and Leaflet from the pages' folder (nothing outside it), and
// the tiles of the offline pack, if one is open. Runs on the GUI thread.
class KdMapSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    KdMapSchemeHandler(const QString &pageDir, QObject *parent);

    // Opens the offline pack at path (empty: none) for the tiles host.
    KdMbTilesPack::Status setOfflineMap(const QString &path);
    const KdMbTilesPack &offlinePack() const { return m_pack; }

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    void servePageFile(QWebEngineUrlRequestJob *job);
    void serveTile(QWebEngineUrlRequestJob *job);

    QString m_pageDir; // canonical
    KdMbTilesPack m_pack;
};
