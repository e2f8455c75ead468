#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include "mappages/kdmbtilespack.h"
#include "track/vogpsmodel.h"

class KdMapSchemeHandler;
class QWebEngineView;

// Everything the viewer says to the map pages goes through here: which page
// the settings call for (loaded again when they change), the route of the
// file being shown and the marker's place on it. Both are kept and sent
// again to every page that loads. A call is made only to one of our own
// pages (pelmora://pages/...), never to whatever the view shows otherwise.
class MapBridge : public QObject
{
    Q_OBJECT

public:
    explicit MapBridge(QWebEngineView *view, QObject *parent = nullptr);

    // Shows the view and loads the page for the stored map type, language
    // and tiles. Nothing reaches the page before the first call: showing
    // the view starts the web engine.
    void loadPage();
    bool isStarted() const { return m_started; }
    // The map type whose page the stored settings show, read now: the
    // OpenStreetMap page stands in for a vendor page without its key.
    static int shownMapType();

    // Draws the route of samples, in the shown page's datum. The samples
    // are shared with the caller's array, not copied.
    void showRoute(const QVector<VoGPSModel> &samples);
    // Draws a trip: each clip's route in order (a clip not read yet as no
    // samples), the one at current playing; the marker then moves along
    // that clip's samples. Only the playing clip is sent again while the
    // clips stay the same.
    void showTrip(const QList<QVector<VoGPSModel>> &clips, int current);
    void clearRoute();
    // Puts the marker on sample's place on the route; a void sample leaves
    // it where it is.
    void showSample(int sample);

    // The page the view shows now is one of ours.
    bool showsOurPage() const;

signals:
    // A page finished loading and has the route and marker again.
    void pageLoaded(bool ok);

private:
    // Loads the OpenStreetMap page over the pack just opened, unless
    // another page was chosen meanwhile.
    void loadOsmPage(const KdMbTilesPack::Summary &pack);
    void scheduleReload();
    void sendRoute();
    void sendMarker();
    void runScript(const QString &script);

    QWebEngineView *m_view;
    KdMapSchemeHandler *m_scheme = nullptr;
    bool m_started = false;
    bool m_reloadQueued = false;
    // Whose datum the loaded page takes.
    int m_pageMapType = 0;
    // The route's samples, or the playing clip's on a trip.
    QVector<VoGPSModel> m_samples;
    QVector<int> m_routeIndex;
    bool m_hasRoute = false;
    // Empty unless a trip is shown.
    QList<QVector<VoGPSModel>> m_tripClips;
    int m_tripClip = -1;
    int m_markerIndex = -1;
};
