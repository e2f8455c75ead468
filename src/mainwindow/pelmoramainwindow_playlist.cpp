#include "mainwindow/pelmoramainwindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>

void PelmoraMainWindow::autoPlayNext()
{
}

void PelmoraMainWindow::willDeleteFileSlot(QModelIndex index)
{
    Q_UNUSED(index)
}

void PelmoraMainWindow::on_pushBtn_open_dir_clicked()
{
}

void PelmoraMainWindow::on_treeView_filelist_doubleClicked(QModelIndex index)
{
    Q_UNUSED(index)
}

void PelmoraMainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    Q_UNUSED(event)
}

void PelmoraMainWindow::dropEvent(QDropEvent *event)
{
    Q_UNUSED(event)
}
