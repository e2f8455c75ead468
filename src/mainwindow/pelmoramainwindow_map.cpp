#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/mappage.h"
#include "settings/kddefaultsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

void PelmoraMainWindow::loadMapPage()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    const int language = settings->language();
    const int mapType = settings->mapType();
    const QFileInfo page(QCoreApplication::applicationDirPath() + QLatin1Char('/') + mapPageFileName(mapType, language));
    m_ui->webview->load(QUrl::fromLocalFile(page.absoluteFilePath()));
}

void PelmoraMainWindow::mapLoadFinishedSlot(bool isok)
{
    Q_UNUSED(isok)
}
