/*
 * Gives a dialog a frameless window with a VoTitleBar child and carries out what the bar's buttons
 * ask for. initTitleBar creates and connects the bar, so m_titleBar is null until the derived
 * dialog has called it.
 */
#include "chrome/vobasicdialog.h"

#include "chrome/votitlebar.h"
#include "chrome/windowgeometry.h"

VoBasicDialog::VoBasicDialog(QWidget *parent)
    : QDialog(parent)
{
}

void VoBasicDialog::initTitleBar()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    // The dialog has to be created with new, and a plain pointer to it dangles after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    m_titleBar = new VoTitleBar(this);
    m_titleBar->move(0, 0);
    connect(m_titleBar, &VoTitleBar::signalButtonMinClicked, this, &VoBasicDialog::onButtonMinClicked);
    connect(m_titleBar, &VoTitleBar::signalButtonRestoreClicked, this, &VoBasicDialog::onButtonRestoreClicked);
    connect(m_titleBar, &VoTitleBar::signalButtonMaxClicked, this, &VoBasicDialog::onButtonMaxClicked);
    connect(m_titleBar, &VoTitleBar::signalButtonCloseClicked, this, &VoBasicDialog::onButtonCloseClicked);
    m_titleBar->setButtonType(VoTitleBar::OnlyCloseButton);
}

void VoBasicDialog::onButtonMinClicked()
{
    showMinimized();
}

void VoBasicDialog::onButtonRestoreClicked()
{
    restoreWindow(this, m_titleBar);
}

void VoBasicDialog::onButtonMaxClicked()
{
    maximiseWindow(this, m_titleBar);
}

// Goes through closeEvent, where a derived dialog can still refuse.
void VoBasicDialog::onButtonCloseClicked()
{
    close();
}
