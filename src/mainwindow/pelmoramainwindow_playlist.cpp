#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/playlistrules.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include <algorithm>

void PelmoraMainWindow::refreshFileList()
{
    std::sort(m_fileList.begin(), m_fileList.end(), lessByModifiedTime);
    m_ui->treeView_filelist->setFileList(m_fileList);
}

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
