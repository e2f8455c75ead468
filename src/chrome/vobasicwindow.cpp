/*
 * Gives a main window a frameless border with a VoTitleBar child and carries out the bar's signals
 * on the window. The derived window calls initTitleBar, and until then m_titleBar is null.
 */
#include "chrome/vobasicwindow.h"

#include "chrome/votitlebar.h"
#include "chrome/windowgeometry.h"

#include <QCoreApplication>

VoBasicWindow::VoBasicWindow(QWidget *parent)
    : QMainWindow(parent)
{
}

void VoBasicWindow::initTitleBar()
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    m_titleBar = new VoTitleBar(this);
    m_titleBar->move(0, 0);
    connect(m_titleBar, &VoTitleBar::signalButtonMinClicked, this, &VoBasicWindow::onButtonMinClicked);
    connect(m_titleBar, &VoTitleBar::signalButtonRestoreClicked, this, &VoBasicWindow::onButtonRestoreClicked);
    connect(m_titleBar, &VoTitleBar::signalButtonMaxClicked, this, &VoBasicWindow::onButtonMaxClicked);
    connect(m_titleBar, &VoTitleBar::signalButtonCloseClicked, this, &VoBasicWindow::onButtonCloseClicked);
}

void VoBasicWindow::showEvent(QShowEvent *event)
{
    // Only the first show resizes; showing the window again later keeps the size the user left it
    // at.
    if (!m_shownBefore) {
        m_shownBefore = true;
        fitIntoScreen(this);
    }
    QMainWindow::showEvent(event);
}

void VoBasicWindow::onButtonMinClicked()
{
    showMinimized();
}

void VoBasicWindow::onButtonRestoreClicked()
{
    restoreWindow(this, m_titleBar);
}

void VoBasicWindow::onButtonMaxClicked()
{
    maximiseWindow(this, m_titleBar);
}

// Ends the event loop with code 0 instead of closing the window, so no closeEvent runs on this
// path. A derived window that must ask or save first overrides this slot.
void VoBasicWindow::onButtonCloseClicked()
{
    QCoreApplication::exit(0);
}
