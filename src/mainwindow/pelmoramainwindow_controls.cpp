#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

void PelmoraMainWindow::setPlayControlsEnabled(bool enabled)
{
    // The mute button and the volume slider stay usable at all times.
    m_ui->pushBtn_capture->setEnabled(enabled);
    m_ui->pushBtn_fullscreen->setEnabled(enabled);
    m_ui->pushBtn_play->setEnabled(enabled);
    m_ui->pushBtn_stop->setEnabled(enabled);
    m_ui->pushBtn_speed_slow_1->setEnabled(enabled);
    m_ui->pushBtn_speed_slow_2->setEnabled(enabled);
    m_ui->pushBtn_speed_normal->setEnabled(enabled);
    m_ui->pushBtn_speed_fast_1->setEnabled(enabled);
    m_ui->pushBtn_speed_fast_2->setEnabled(enabled);
    m_ui->pushBtn_speed_fast_3->setEnabled(enabled);
    m_ui->pushBtn_lastFrame->setEnabled(enabled);
    m_ui->pushBtn_nextFrame->setEnabled(enabled);
    m_ui->pushBtn_zoom_in->setEnabled(enabled);
    m_ui->pushBtn_zoom_out->setEnabled(enabled);
    m_ui->horizontalSlider_progress->setEnabled(enabled);
}

void PelmoraMainWindow::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event)
}

void PelmoraMainWindow::stopPlay()
{
}

void PelmoraMainWindow::posChangedSlot(double pos)
{
    Q_UNUSED(pos)
}

void PelmoraMainWindow::showCustomMenuSlot(void *data)
{
    Q_UNUSED(data)
}

void PelmoraMainWindow::keepVideoAspectSlot()
{
}

void PelmoraMainWindow::playWidgetKeyEventSlot(int key)
{
    Q_UNUSED(key)
}

void PelmoraMainWindow::on_pushBtn_zoom_in_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_speed_fast_1_clicked()
{
}

void PelmoraMainWindow::on_horizontalSlider_progress_valueChanged(int value)
{
    Q_UNUSED(value)
}

void PelmoraMainWindow::on_horizontalSlider_progress_sliderPressed()
{
}

void PelmoraMainWindow::on_horizontalSlider_progress_sliderReleased()
{
}

void PelmoraMainWindow::on_pushBtn_play_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_stop_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_lastFrame_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_nextFrame_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_capture_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_speed_slow_2_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_speed_slow_1_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_speed_normal_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_speed_fast_2_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_speed_fast_3_clicked()
{
}

void PelmoraMainWindow::on_horizontalSlider_volume_sliderPressed()
{
}

void PelmoraMainWindow::on_horizontalSlider_volume_sliderReleased()
{
}

void PelmoraMainWindow::on_horizontalSlider_volume_valueChanged(int value)
{
    Q_UNUSED(value)
}

void PelmoraMainWindow::on_pushBtn_mute_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_fullscreen_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_zoom_out_clicked()
{
}
