#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "playback/playbackcontroller.h"

#include "mainwindow/mainwindowlog.h"
#include "mainwindow/menusheet.h"
#include "filelist/kdplaylistmodel.h"
#include "filelist/listrows.h"
#include "mappages/mapbridge.h"
#include "playlist/playlist.h"
#include "trips/tripbook.h"
#include "playlist/playlistrules.h"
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
    return index.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>();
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

void PelmoraMainWindow::addFile(const QString &path)
{
    m_playlist->add(path);
}

void PelmoraMainWindow::addAndPlayFile(const QString &path)
{
    stopPlay();
    playFile(m_playlist->add(path));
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
    const Playlist::Opening opening = m_playlist->openPaths(paths);
    for (const QString &path : paths) {
        if (opening.missing.contains(path))
            showNotice(tr("文件不存在：%1").arg(QDir::toNativeSeparators(path)));
        else if (opening.notRecordings.contains(path))
            showNotice(tr("不是录像文件：%1").arg(QDir::toNativeSeparators(path)));
    }
    if (opening.folders)
        showNotice(openedFoldersText(opening.added, opening.skipped));
    if (opening.recordings.isEmpty())
        return;
    // Found in a folder, its moment plays as its row shows it, the main
    // channel large, whichever channel was written first.
    QString first = opening.recordings.first();
    const VoFileInfoModel *found = paths.contains(first) ? nullptr : m_playlist->find(first);
    if (found)
        first = listedMomentOf(found).paths.first();
    addAndPlayFile(first);
}

void PelmoraMainWindow::addFilesAndPlayFirst(const QStringList &files)
{
    m_playlist->add(files);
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
    qCDebug(lcMainWindow) << "PelmoraMainWindow::dragEnterEvent" << __LINE__ << mime->urls();
    if (mime->hasFormat(QStringLiteral("text/uri-list")) && !droppedPaths(mime->urls()).isEmpty())
        event->acceptProposedAction();
}

void PelmoraMainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    qCDebug(lcMainWindow) << "PelmoraMainWindow::dropEvent" << __LINE__ << urls;
    QStringList local;
    for (const QUrl &url : urls) {
        if (!url.toLocalFile().isEmpty())
            local << url.toLocalFile();
    }
    openPaths(local);
}

void PelmoraMainWindow::on_treeView_filelist_doubleClicked(QModelIndex index)
{
    if (RowKind(index.data(KdPlaylistModel::RowKindRole).toInt()) == RowKind::Trip) {
        playTrip(index.data(KdPlaylistModel::TripFilesRole).value<QList<VoFileInfoModel *>>());
        return;
    }
    VoFileInfoModel *model = modelOfRow(index);
    if (!model || model == m_playlist->current())
        return;
    stopPlay();
    playFile(model);
}

// Nothing refers to a removed entry once its rows are rebuilt and its
// playback is stopped, so its model goes with it. The bin on a trip's row
// takes all its clips, on a moment's row all its channels.
void PelmoraMainWindow::willDeleteFileSlot(QModelIndex index)
{
    if (!index.isValid())
        return;
    const QList<VoFileInfoModel *> files = index.data(KdPlaylistModel::RowFilesRole).value<QList<VoFileInfoModel *>>();
    if (files.contains(m_playlist->current()))
        stopPlay();
    for (VoFileInfoModel *file : qAsConst(files))
        m_playlist->remove(file);
    m_ui->pushBtn_play->setEnabled(m_playback->state() != PlayStateStopped || m_playlist->last());
}

// The moment playing shows the track of the channel that has one: the main
// one's, or another's once the main one turned out to have none.
void PelmoraMainWindow::trackLoadedSlot(VoFileInfoModel *file)
{
    VoFileInfoModel *current = m_playlist->current();
    if (!current || !channelsOf(current).contains(file->filePath())) {
        showRouteOfUnplayable();
        return;
    }
    VoFileInfoModel *track = trackFileOf(current);
    if (!track->m_trackReady) {
        m_playlist->loader()->prioritise(track);
        return;
    }
    if (track != file && file != current)
        return;
    showCurrentTrack();
    if (m_playback->state() != PlayStateStopped)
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
    if (!m_playlist->current())
        return;
    // Within a trip its next clip, the route on the map staying; after it,
    // the next entry of the list.
    VoFileInfoModel *next = nextInTrip();
    if (!next) {
        next = nextListedMoment();
        if (!next) {
            stopPlay();
            return;
        }
        clearMapRoute();
    }
    // The figures and the position were the file's, or its trip's: a file
    // of another trip starts from idle read-outs, as after Stop, whether or
    // not it has any of its own.
    const int trip = m_trips->tripOf(m_playlist->current()->identityPath());
    if (trip < 0 || trip != m_trips->tripOf(next->identityPath()))
        resetTelemetry();
    playFile(next);
}

VoFileInfoModel *PelmoraMainWindow::currentFile() const
{
    return m_playlist->current();
}

QList<VoFileInfoModel *> PelmoraMainWindow::fileList() const
{
    return m_playlist->files();
}
