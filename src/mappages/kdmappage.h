#pragma once

#include <QWebEnginePage>

// The map view's page: it shows only the map pages themselves. A script in
// a page (a vendor's remote one included) cannot lead the view to another
// address, where the route and the position would be sent; links open
// nowhere, neither in the view nor in a new window.
class KdMapPage : public QWebEnginePage
{
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
