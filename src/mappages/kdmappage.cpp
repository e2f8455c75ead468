#include "mappages/kdmappage.h"

#include "mappages/mappageslog.h"
#include "mappages/mapscheme.h"

bool KdMapPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A vendor's map may fill frames of its own; none of them is sent
    // anything, but none follows a link either.
    const bool accepted = type != NavigationTypeLinkClicked && (!isMainFrame || isMapPageUrl(url));
    if (!accepted)
        qCWarning(lcMapPages) << "map view kept from" << url.toString();
    return accepted;
}
