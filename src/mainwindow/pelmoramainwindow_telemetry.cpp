#include "mainwindow/pelmoramainwindow.h"

void PelmoraMainWindow::updateVideoInfo()
{
}

void PelmoraMainWindow::updateProgress()
{
}

void PelmoraMainWindow::on_pushBtn_gsensor_x_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_gsensor_y_clicked()
{
}

void PelmoraMainWindow::on_pushBtn_gsensor_z_clicked()
{
}
