#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "chrome/votitlebar.h"
#include "instruments/gsensorchart.h"
#include "mainwindow/kdedgeresizer.h"
#include "mainwindow/telemetrytext.h"
#include "settings/kddefaultsettings.h"
#include "settings/kdfilemanager.h"
#include "track/trackexportjob.h"
#include "settings/settingcodes.h"
#include "mappages/mapbridge.h"
#include "playlist/playlist.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"
#include "trips/tripcatalogue.h"

#include <QApplication>

PelmoraMainWindow::PelmoraMainWindow(QWidget *parent)
    : VoBasicWindow(parent)
    , m_ui(new Ui::PelmoraMainWindow)
    , m_playlist(new Playlist(KdFileManager::instance()->cacheDir(), this))
{
    m_ui->setupUi(this);
    m_map = new MapBridge(m_ui->webview, this);

    // After the form, so that the bar lies above the blue strip it covers.
    initTitleBar();
    m_titleBar->setTitleContent(QStringLiteral("Pelmora Viewer V01"), 9);
    setWindowTitle(QStringLiteral("Pelmora Viewer V01"));
    // The play widget becomes a window of its own in full screen.
    m_ui->widget_display->setWindowTitle(windowTitle());
    setAcceptDrops(true);

    connect(m_ui->widget_display, &KdPlayWidget::enterFullscreenSignal, this, &PelmoraMainWindow::on_pushBtn_fullscreen_clicked);
    connect(m_ui->widget_display, &KdPlayWidget::showCustomMenuSignal, this, &PelmoraMainWindow::showCustomMenuSlot);
    connect(m_ui->widget_display, &KdPlayWidget::playWidgetKeyEventSignal, this, &PelmoraMainWindow::playWidgetKeyEventSlot);
    connect(m_ui->treeView_filelist, &KdDeviceTreeView::willDeleteFileSignal, this, &PelmoraMainWindow::willDeleteFileSlot);
    connect(m_ui->treeView_filelist, &QWidget::customContextMenuRequested, this, &PelmoraMainWindow::fileListMenuSlot);
    // A right click on the open button offers the folder as well.
    m_ui->pushBtn_open_dir->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->pushBtn_open_dir, &QWidget::customContextMenuRequested, this, &PelmoraMainWindow::openMenuSlot);
    connect(m_titleBar, &VoTitleBar::signalShowAppSetting, this, &PelmoraMainWindow::showAppSettingSlot);
    // After the base window's own connection: the quit request comes first.
    connect(m_titleBar, &VoTitleBar::signalButtonCloseClicked, this, &PelmoraMainWindow::willCloseSlot);
    connect(m_map, &MapBridge::pageLoaded, this, &PelmoraMainWindow::mapLoadFinishedSlot);
    connect(m_ui->horizontalSlider_progress, &VoProgressSlider::posChangedSignal, this, &PelmoraMainWindow::posChangedSlot);
    m_ui->treeView_filelist->setPlaylist(m_playlist);
    connect(m_playlist, &Playlist::trackLoaded, this, &PelmoraMainWindow::trackLoadedSlot);
    connect(m_playlist, &Playlist::currentChanged, this, &PelmoraMainWindow::showTrackStatus);
    connect(m_playlist, &Playlist::trackLoaded, this, &PelmoraMainWindow::showTrackStatus);
    // The translator follows the language before this window hears of it.
    connect(KdDefaultSettings::instance(), &KdDefaultSettings::languageChanged, this,
            &PelmoraMainWindow::showTrackStatus);
    connect(m_playlist->loader(), &KdTrackLoader::progressChanged, this, &PelmoraMainWindow::trackProgressSlot);
    // The chart's captions tell the scale it draws in.
    connect(m_ui->widget_draw_gsensor, &VoGsensorWidget::scaleChanged, this, [this](float top) {
        m_ui->label_2->setText(gsensorCaption(top));
        m_ui->label_5->setText(gsensorCaption(-top));
    });

    createVlcInstance();
    setUpChannels();

    m_ui->pushBtn_speed_fast_3->hide();
    loadMapPageAfterFirstPicture();
    setPlayControlsEnabled(false);
    resetTelemetry();
    showTrackStatus();

    KdDefaultSettings *settings = KdDefaultSettings::instance();
    if (settings->gsensorSupport() != GsensorSupported)
        m_ui->widget_gsensor->hide();
    m_ui->widget_display->setKeepVideoAspect(settings->keepOriginalSize());
    followSettings();
    setUpTrips();

    // Space and the arrows are the player's: the play widget holds the
    // focus, and no other child takes it. The map's page widget takes it
    // on every click whatever its policy, so it is handed straight back.
    m_ui->widget_display->setFocus();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_ui->webview->isAncestorOf(now))
            m_ui->widget_display->setFocus();
    });

    // The frameless window is resized from its edges, except over the strip
    // under the title bar and while it fills the screen.
    new KdEdgeResizer(this, m_ui->widget_bar, [this] { return m_titleBar->isMaximised(); });
}

PelmoraMainWindow::~PelmoraMainWindow()
{
    // A player still running would hand frames to a play widget that is
    // gone: releasing it waits for libVLC's threads.
    delete m_playback;
    // An export still being written stops, and its file is not left half made.
    delete m_exportJob;
    delete m_playlist;
    // The focus moves while the children go, and the form is gone by then.
    disconnect(qApp, nullptr, this, nullptr);
    delete m_ui;
}

void PelmoraMainWindow::resetTelemetry()
{
    m_ui->label_play_time->setText(QStringLiteral("00:00/00:00"));
    m_ui->label_lng->setText(QStringLiteral("000.0000"));
    m_ui->label_lat->setText(QStringLiteral("00.0000"));

    const QString unit = speedUnitText(KdDefaultSettings::instance()->speedUnit());
    m_ui->label_max_speed->setText(QStringLiteral("0 %1").arg(unit));

    m_ui->label_draw_speed->setAngle(0.0f);
    m_ui->label_campass->setAngle(0.0);

    m_ui->pushBtn_gsensor_x->setText(QStringLiteral("X:0.0000G"));
    m_ui->pushBtn_gsensor_y->setText(QStringLiteral("Y:0.0000G"));
    m_ui->pushBtn_gsensor_z->setText(QStringLiteral("Z:0.0000G"));

    // The trip figures belong to the file that played.
    const TripTexts idle = idleTripTexts(KdDefaultSettings::instance()->speedUnit());
    m_ui->label_average_speed->setText(idle.average);
    m_ui->label_driving_distance->setText(idle.distance);

    // Not a user drag, so it does not seek.
    m_ui->horizontalSlider_progress->setValue(0);
    m_ui->widget_trip_bar->hide();
    m_eventFractions.clear();
    m_eventsFile = nullptr;
    m_ui->horizontalSlider_progress->setMarks({});
    m_ui->horizontalSlider_progress->setClipMarks(-1.0, -1.0);
}
