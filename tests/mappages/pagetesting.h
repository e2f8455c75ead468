#pragma once

// Shared by the map page tests and benchmarks: a page that keeps its script
// errors, and running a script to its answer.

#include "mappages/kdmappage.h"

#include <QElapsedTimer>
#include <QVector>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

// The map view's own page, keeping the script errors; a page function that
// throws is a fault.
class RecordingPage : public KdMapPage
{
public:
    using KdMapPage::KdMapPage;

    QStringList errors;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
};

// The script's value, once the page has run it (an invalid value after 10 s).
inline QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    bool done = false;
    QVariant result;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 10000)
        QTest::qWait(1);
    if (!done)
        qWarning("no answer to %s", qPrintable(script));
    return result;
}

// What clearGPSLine has to take off, the same on every page: calls sent,
// and what is drawn after them ("polyline [[lng,lat],...]", "<icon> lng,lat").
struct ClearingCase
{
    const char *name;
    QString calls; // separated by ';'
    QStringList drawn;
};

inline QVector<ClearingCase> clearingCases()
{
    const QString a = QStringLiteral("initGPSLine([{lng:10,lat:20},{lng:11,lat:21}]);");
    const QString b = QStringLiteral("initGPSLine([{lng:30,lat:40},{lng:31,lat:41}]);");
    const QStringList routeA{QStringLiteral("polyline [[10,20],[11,21]]"), QStringLiteral("map_tab_s.png 10,20"),
                             QStringLiteral("map_tab_f.png 11,21"), QStringLiteral("map_tab_current.png 10,20")};
    const QStringList routeB{QStringLiteral("polyline [[30,40],[31,41]]"), QStringLiteral("map_tab_s.png 30,40"),
                             QStringLiteral("map_tab_f.png 31,41"), QStringLiteral("map_tab_current.png 30,40")};
    return {
        {"cleared", a + QStringLiteral("clearGPSLine()"), {}},
        {"clearing nothing", QStringLiteral("clearGPSLine()"), {}},
        {"next route after clearing", a + QStringLiteral("clearGPSLine();") + b, routeB},
        // Without a clear in between the second route is drawn over the
        // first, and the marker follows the second.
        {"second route over the first", a + b + QStringLiteral("startGPS(1)"),
         routeA + routeB.mid(0, 3) + QStringList{QStringLiteral("map_tab_current.png 31,41")}},
        {"both routes cleared", a + b + QStringLiteral("clearGPSLine()"), {}},
    };
}

// What a trip draws, the same on every page: calls sent, and what is drawn
// after them. Per clip the part to come, then the part driven; the pins at
// the trip's ends, the marker on the current clip. The trip's second clip
// has no fix, its third a trailing comma.
inline QVector<ClearingCase> tripCases()
{
    const QString trip = QStringLiteral("initTripLine([[{lng:10,lat:20},{lng:10.5,lat:20.5},{lng:11,lat:21}], [],"
                                        " [{lng:11.5,lat:21.5},{lng:12,lat:22},]]);");
    const QString first = QStringLiteral("polyline [[10,20],[10.5,20.5],[11,21]]");
    const QString last = QStringLiteral("polyline [[11.5,21.5],[12,22]]");
    const QString none = QStringLiteral("polyline []");
    const QStringList pins{QStringLiteral("map_tab_s.png 10,20"), QStringLiteral("map_tab_f.png 12,22")};
    const auto at = [](const char *position) { return QStringList{QStringLiteral("map_tab_current.png ") + position}; };
    return {
        {"trip at its start", trip,
         QStringList{first, QStringLiteral("polyline [[10,20]]"), none, none, last, none} + pins + at("10,20")},
        {"trip along its first clip", trip + QStringLiteral("startGPS(1)"),
         QStringList{QStringLiteral("polyline [[10.5,20.5],[11,21]]"), QStringLiteral("polyline [[10,20],[10.5,20.5]]"),
                     none, none, last, none}
             + pins + at("10.5,20.5")},
        {"trip on its last clip", trip + QStringLiteral("startGPS(2);setTripClip(2);startGPS(1)"),
         QStringList{none, first, none, none, QStringLiteral("polyline [[12,22]]"), last} + pins + at("12,22")},
        // A clip without points keeps the marker where the last one left it.
        {"trip on its clip without a fix", trip + QStringLiteral("startGPS(2);setTripClip(1);startGPS(0)"),
         QStringList{none, first, none, none, last, none} + pins + at("11,21")},
        {"trip told of no such clip", trip + QStringLiteral("setTripClip(5);setTripClip(-1);startGPS(2)"),
         QStringList{QStringLiteral("polyline [[11,21]]"), first, none, none, last, none} + pins + at("11,21")},
        {"trip without points", QStringLiteral("initTripLine([[], []]);setTripClip(1);startGPS(0)"), {}},
        {"trip cleared", trip + QStringLiteral("clearGPSLine();setTripClip(1);startGPS(0)"), {}},
        // Drawn over the trip, like a route over another: the marker follows the route.
        {"one clip's route over a trip", trip + QStringLiteral("initGPSLine([{lng:1,lat:2},{lng:3,lat:4}]);startGPS(1)"),
         QStringList{first, QStringLiteral("polyline [[10,20]]"), none, none, last, none} + pins + at("10,20")
             + QStringList{QStringLiteral("polyline [[1,2],[3,4]]"), QStringLiteral("map_tab_s.png 1,2"),
                           QStringLiteral("map_tab_f.png 3,4"), QStringLiteral("map_tab_current.png 3,4")}},
        {"one clip's route after a trip",
         trip + QStringLiteral("clearGPSLine();initGPSLine([{lng:1,lat:2},{lng:3,lat:4}]);startGPS(1)"),
         {QStringLiteral("polyline [[1,2],[3,4]]"), QStringLiteral("map_tab_s.png 1,2"), QStringLiteral("map_tab_f.png 3,4"),
          QStringLiteral("map_tab_current.png 3,4")}},
    };
}
