#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/mainwindowlog.h"
#include "mainwindow/menusheet.h"
#include "mainwindow/playlistrules.h"
#include "mainwindow/recordingfolder.h"
#include "settings/kddefaultsettings.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"

#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSet>
#include <QWebEnginePage>

namespace {

VoFileInfoModel *modelOfRow(const QModelIndex &index)
{
    return index.data(Qt::UserRole + 1).value<VoFileInfoModel *>();
}

// "42 recordings added, 3 files skipped"; the skipped part only when there
// are some.
QString openedFoldersText(int added, int skipped)
{
    const QString addedText = PelmoraMainWindow::tr("已添加 %n 个录像", nullptr, added);
    if (skipped == 0)
        return addedText;
    return PelmoraMainWindow::tr("%1，%2").arg(addedText, PelmoraMainWindow::tr("跳过 %n 个文件", nullptr, skipped));
}

} // namespace

// A listed file is recognised by its path alone, before any track work.
VoFileInfoModel *PelmoraMainWindow::findOrListFile(const QString &path, bool *listed)
{
    const QFileInfo fi(path);
    qCWarning(lcMainWindow) << path << fi.fileName() << fi.absoluteFilePath();
    const QString identity = VoFileInfoModel::identityPathOf(fi.absoluteFilePath());
    VoFileInfoModel *model = nullptr;
    for (VoFileInfoModel *entry : qAsConst(m_fileList)) {
        if (!model && entry->identityPath() == identity)
            model = entry;
        else
            entry->m_isCurrent = false;
    }
    *listed = model != nullptr;
    return model ? model : m_trackLoader->load(path);
}

void PelmoraMainWindow::addFile(const QString &path)
{
    bool listed = false;
    VoFileInfoModel *model = findOrListFile(path, &listed);
    if (!listed)
        m_fileList.append(model);
}

void PelmoraMainWindow::addAndPlayFile(const QString &path)
{
    stopPlay();
    bool listed = false;
    VoFileInfoModel *model = findOrListFile(path, &listed);
    model->m_isCurrent = true;
    if (!listed)
        m_fileList.append(model);
    refreshFileList();
    playFile(model);
}

void PelmoraMainWindow::refreshFileList()
{
    sortByModifiedTime(m_fileList, [](const VoFileInfoModel *file) { return file->fileInfo(); });
    m_ui->treeView_filelist->setFileList(m_fileList);
}

QStringList PelmoraMainWindow::videoFilesFromUrls(const QList<QUrl> &urls) const
{
    QStringList files;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && isVideoFile(path))
            files << path;
    }
    return files;
}

QStringList PelmoraMainWindow::droppedPaths(const QList<QUrl> &urls) const
{
    QStringList paths;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).isDir())
            paths << path;
        else
            paths << videoFilesFromUrls({url});
    }
    return paths;
}

void PelmoraMainWindow::openFiles(const QStringList &paths)
{
    QStringList absolute;
    for (const QString &path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    openPaths(absolute);
}

void PelmoraMainWindow::openFolder(const QString &folder)
{
    openPaths({QFileInfo(folder).absoluteFilePath()});
}

void PelmoraMainWindow::openPaths(const QStringList &paths)
{
    QStringList files;
    bool folders = false;
    int skipped = 0;
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir()) {
            const FolderRecordings found = collectRecordings(path);
            files << found.recordings;
            skipped += found.skipped;
            folders = true;
        } else {
            files << withoutRejected({path});
        }
    }
    if (folders) {
        QSet<QString> listed;
        for (const VoFileInfoModel *entry : qAsConst(m_fileList))
            listed.insert(entry->identityPath());
        int added = 0;
        for (const QString &file : qAsConst(files)) {
            const QString identity = VoFileInfoModel::identityPathOf(file);
            if (!listed.contains(identity)) {
                listed.insert(identity);
                ++added;
            }
        }
        showNotice(openedFoldersText(added, skipped));
    }
    if (!files.isEmpty())
        addFilesAndPlayFirst(files);
}

QStringList PelmoraMainWindow::withoutRejected(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo fi(path);
        if (!fi.exists())
            showNotice(tr("文件不存在：%1").arg(QDir::toNativeSeparators(path)));
        else if (!fi.isFile() || !isVideoFile(path))
            showNotice(tr("不是录像文件：%1").arg(QDir::toNativeSeparators(path)));
        else
            files << path;
    }
    return files;
}

// The tracks are queued in the list's order, so that the rows fill in from
// the top; the file that plays is built first.
void PelmoraMainWindow::addFilesAndPlayFirst(const QStringList &files)
{
    QStringList byTime = files;
    sortByModifiedTime(byTime, [](const QString &path) { return QFileInfo(path); });
    for (const QString &path : qAsConst(byTime))
        addFile(path);
    refreshFileList();
    addAndPlayFile(files.first());
}

void PelmoraMainWindow::on_pushBtn_open_dir_clicked()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("打开文件"), settings->videoDir(),
                                                            QStringLiteral("*.mp4 *.mov"));
    if (files.isEmpty())
        return;
    addFilesAndPlayFirst(files);
    settings->setVideoDir(files.first());
}

void PelmoraMainWindow::openFolderSlot()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    // The stored path may be a file's: its folder is where to start.
    const QFileInfo last(settings->videoDir());
    const QString start = last.isDir() ? last.absoluteFilePath() : last.absolutePath();
    const QString folder = QFileDialog::getExistingDirectory(this, tr("打开文件夹"), start);
    if (folder.isEmpty())
        return;
    openFolder(folder);
    settings->setVideoDir(folder);
}

void PelmoraMainWindow::openMenuSlot(const QPoint &pos)
{
    QMenu menu(m_ui->pushBtn_open_dir);
    applyMenuSheet(&menu);
    connect(menu.addAction(tr("打开文件…")), &QAction::triggered, this, &PelmoraMainWindow::on_pushBtn_open_dir_clicked);
    connect(menu.addAction(tr("打开文件夹…")), &QAction::triggered, this, &PelmoraMainWindow::openFolderSlot);
    menu.exec(m_ui->pushBtn_open_dir->mapToGlobal(pos));
}

void PelmoraMainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    qCWarning(lcMainWindow) << "PelmoraMainWindow::dragEnterEvent" << __LINE__ << mime->urls();
    if (mime->hasFormat(QStringLiteral("text/uri-list")) && !droppedPaths(mime->urls()).isEmpty())
        event->acceptProposedAction();
}

void PelmoraMainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    qCWarning(lcMainWindow) << "PelmoraMainWindow::dropEvent" << __LINE__ << urls;
    QStringList local;
    for (const QUrl &url : urls) {
        if (!url.toLocalFile().isEmpty())
            local << url.toLocalFile();
    }
    openPaths(local);
}

void PelmoraMainWindow::on_treeView_filelist_doubleClicked(QModelIndex index)
{
    VoFileInfoModel *model = modelOfRow(index);
    if (!model || model == m_currentFile)
        return;
    stopPlay();
    model->m_isCurrent = true;
    refreshFileList();
    playFile(model);
}

// Nothing refers to a removed entry once its rows are rebuilt and its
// playback is stopped, so its model goes with it.
void PelmoraMainWindow::willDeleteFileSlot(QModelIndex index)
{
    if (!index.isValid())
        return;
    VoFileInfoModel *model = modelOfRow(index);
    if (!model)
        return;
    if (model == m_lastFile)
        m_lastFile = nullptr;
    if (model == m_currentFile)
        stopPlay();
    m_ui->pushBtn_play->setEnabled(m_playState != PlayStateStopped || m_lastFile);
    m_fileList.removeAll(model);
    refreshFileList();
    if (model != m_currentFile)
        m_trackLoader->discard(model);
}

void PelmoraMainWindow::trackLoadedSlot(VoFileInfoModel *file)
{
    m_ui->treeView_filelist->update(file->m_listIndex);
    if (file != m_currentFile)
        return;
    showCurrentTrack();
    if (m_playState != PlayStateStopped)
        updateProgress();
}

// A bar in the list's header while a batch of several files is read.
void PelmoraMainWindow::trackProgressSlot(int done, int total)
{
    // The bar would repaint itself at once, and with it the whole window:
    // re-enabling its updates schedules one paint with the others instead.
    QProgressBar *bar = m_ui->progressBar_loading;
    bar->setUpdatesEnabled(false);
    bar->setMaximum(total);
    bar->setValue(done);
    bar->setUpdatesEnabled(true);
    bar->setVisible(total > 1 && done < total);
}

void PelmoraMainWindow::autoPlayNext()
{
    if (!m_currentFile)
        return;
    const int i = m_fileList.indexOf(m_currentFile);
    if (i + 1 >= m_fileList.size()) {
        stopPlay();
        return;
    }
    m_currentFile->m_isCurrent = false;
    VoFileInfoModel *next = m_fileList.at(i + 1);
    next->m_isCurrent = true;
    refreshFileList();
    runMapScript(QStringLiteral("clearGPSLine()"));
    playFile(next);
}
