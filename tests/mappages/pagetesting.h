#pragma once

// Shared by the map page tests and benchmarks: a page that keeps its script
// errors, and running a script to its answer.

#include <QElapsedTimer>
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
