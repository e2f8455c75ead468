#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include <QCloseEvent>
#include <QEvent>

void PelmoraMainWindow::changeEvent(QEvent *event)
{
    // Installing a translator sends this; the title, the read-outs and the
    // G buttons are not part of the retranslation and keep their texts.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    VoBasicWindow::changeEvent(event);
}

void PelmoraMainWindow::closeEvent(QCloseEvent *event)
{
    VoBasicWindow::closeEvent(event);
}

bool PelmoraMainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return VoBasicWindow::nativeEvent(eventType, message, result);
}

void PelmoraMainWindow::showAppSettingSlot()
{
}

void PelmoraMainWindow::willCloseSlot()
{
}

void PelmoraMainWindow::on_pushBtn_setting_clicked()
{
}
