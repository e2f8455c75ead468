#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/mappage.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "track/vofileinfomodel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <QWebEnginePage>

void PelmoraMainWindow::loadMapPage()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    const int language = settings->language();
    const int mapType = settings->mapType();
    const QFileInfo page(QCoreApplication::applicationDirPath() + QLatin1Char('/') + mapPageFileName(mapType, language));
    m_ui->webview->load(QUrl::fromLocalFile(page.absoluteFilePath()));
}

// The Baidu map is drawn in its own datum, so it gets the converted
// positions; Google's maps take the recorded WGS-84 ones. A file with too
// few samples has an empty list, and the page draws nothing for it.
void PelmoraMainWindow::showTrackOnMap()
{
    if (!m_currentFile || !m_currentFile->m_trackReady)
        return;
    const QString points = KdDefaultSettings::instance()->mapType() == BaiduMap
        ? m_currentFile->baiduPointList()
        : m_currentFile->googlePointList();
    m_ui->webview->page()->runJavaScript(QStringLiteral("initGPSLine(%1)").arg(points));
}

void PelmoraMainWindow::showCurrentTrack()
{
    showTrackOnMap();
    m_ui->widget_draw_gsensor->setModel(m_currentFile);
    refreshEventMarks();
}

// A route sent before the page's script ran was lost; the new page gets it
// now, whether or not everything on it loaded (offline the vendor's script
// fails, and the page still answers).
void PelmoraMainWindow::mapLoadFinishedSlot(bool isok)
{
    Q_UNUSED(isok)
    showTrackOnMap();
}
