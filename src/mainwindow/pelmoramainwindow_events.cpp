#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "playback/playbackcontroller.h"

#include "mainwindow/edgehittest.h"
#include "mainwindow/mainwindowlog.h"
#include "mainwindow/offlinepackcheck.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "settings/voappsettingdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#include <windowsx.h>
#endif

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
    qCDebug(lcMainWindow) << "PelmoraMainWindow::closeEvent" << "你是不是也进来两次？";
    stopPlay();
    // The last window: the event loop ends once it has closed.
    event->accept();
}

bool PelmoraMainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
#ifdef Q_OS_WIN
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_NCHITTEST) {
        const QPoint pos(GET_X_LPARAM(msg->lParam) - frameGeometry().x(),
                         GET_Y_LPARAM(msg->lParam) - frameGeometry().y());
        if (childAt(pos) != m_ui->widget_bar) {
            const EdgeHit hit = edgeHitTest(pos, size());
            if (hit != EdgeNone) {
                *result = hit;
                return true;
            }
        }
    }
#endif
    return VoBasicWindow::nativeEvent(eventType, message, result);
}

void PelmoraMainWindow::showAppSettingSlot()
{
    runSettingsEntry();
}

void PelmoraMainWindow::on_pushBtn_setting_clicked()
{
    runSettingsEntry();
}

// What Save changed reaches the window through the settings' signals.
void PelmoraMainWindow::runSettingsEntry()
{
    // The dialog deletes itself when it closes.
    auto *dialog = new VoAppSettingDialog(this, offlinePackCheck());
    dialog->exec();
}

void PelmoraMainWindow::followSettings()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    m_eventThreshold = settings->gsensorEventThreshold();
    // The read-outs take the new unit and, while playing, the new map's
    // coordinates at once.
    auto refreshReadouts = [this] {
        if (m_playback->state() == PlayStateStopped)
            resetTelemetry();
        else
            updateProgress();
    };
    connect(settings, &KdDefaultSettings::speedUnitChanged, this, refreshReadouts);
    connect(settings, &KdDefaultSettings::mapTypeChanged, this, refreshReadouts);
    connect(settings, &KdDefaultSettings::keepOriginalSizeChanged, m_ui->widget_display, &KdPlayWidget::setKeepVideoAspect);
    connect(settings, &KdDefaultSettings::gsensorEventThresholdChanged, this, [this](double g) {
        m_eventThreshold = g;
        m_eventsFile = nullptr;
        refreshEventMarks(shownTrack());
    });
}

void PelmoraMainWindow::willCloseSlot()
{
    // The base window has already asked the loop to exit; playback stops
    // before the loop ends.
    stopPlay();
    QCoreApplication::exit(0);
}
