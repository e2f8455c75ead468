#pragma once

// Shared by the map page tests and benchmarks: a page that keeps its script
// errors, and running a script to its answer.

#include <QElapsedTimer>
#include <QVector>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

// A page that keeps the script errors; a page function that throws is a fault.
class RecordingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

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
