#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "mainwindow/menusheet.h"
#include "filelist/kdplaylistmodel.h"
#include "playlist/playlist.h"
#include "track/cutshortdetection.h"
#include "track/kdtrackloader.h"
#include "track/trackdocument.h"
#include "track/trackexportjob.h"
#include "track/vofileinfomodel.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

namespace {

struct ExportChoice {
    const char *filter;
    TrackFormat format;
};

// The save dialog's filters; the first is the default.
const ExportChoice kExportChoices[] = {{"GPX 1.1 (*.gpx)", TrackFormat::Gpx},
                                       {"KML 2.2 (*.kml)", TrackFormat::Kml},
                                       {"CSV (*.csv)", TrackFormat::Csv}};

} // namespace

void PelmoraMainWindow::fileListMenuSlot(const QPoint &pos)
{
    const QModelIndex index = m_ui->treeView_filelist->indexAt(pos);
    auto *row = index.isValid() ? index.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>() : nullptr;

    QMenu menu(m_ui->treeView_filelist);
    applyMenuSheet(&menu);
    if (row) {
        connect(menu.addAction(tr("导出轨迹…")), &QAction::triggered, this, [this, row] {
            exportTracks({row}, QFileInfo(row->fileName()).completeBaseName());
        });
        addExportTripAction(&menu, row);
        connect(menu.addAction(tr("保存片段…")), &QAction::triggered, this, [this, row] { saveClip(row); });
        // By its boxes, at once: its track may still be on its way.
        CutShortLayout cutShort;
        if (detectCutShort(row->filePath(), &cutShort)) {
            const QString path = row->filePath();
            connect(menu.addAction(tr("修复…")), &QAction::triggered, this, [this, path] { repairRecording(path); });
        }
    }
    const QList<VoFileInfoModel *> tripClips
        = index.data(KdPlaylistModel::TripFilesRole).value<QList<VoFileInfoModel *>>();
    if (!tripClips.isEmpty())
        addExportTripAction(&menu, tripClips.first());
    QAction *all = menu.addAction(tr("导出全部轨迹…"));
    all->setEnabled(!m_playlist->isEmpty());
    // A copy: the list may change while the tracks are waited for. A
    // moment once, by its main channel.
    connect(all, &QAction::triggered, this, [this] {
        QList<VoFileInfoModel *> files;
        for (VoFileInfoModel *file : m_playlist->files()) {
            if (channelsOf(file).first() == file->filePath())
                files << file;
        }
        exportTracks(files, tr("轨迹"));
    });
    menu.addSeparator();
    connect(menu.addAction(tr("打开文件夹…")), &QAction::triggered, this, &PelmoraMainWindow::openFolderSlot);
    menu.exec(m_ui->treeView_filelist->viewport()->mapToGlobal(pos));
}

bool PelmoraMainWindow::waitForTracks(const QList<VoFileInfoModel *> &files)
{
    // A file removed from the list meanwhile is settled too: it is never built.
    auto settled = [&] {
        return std::all_of(files.cbegin(), files.cend(), [&](VoFileInfoModel *file) {
            return m_playlist->rowOf(file) < 0 || file->m_trackReady;
        });
    };
    for (VoFileInfoModel *file : files) {
        if (!file->m_trackReady)
            m_playlist->loader()->prioritise(file);
    }
    if (!settled()) {
        QEventLoop loop;
        QTimer poll;
        auto check = [&] {
            if (settled())
                loop.quit();
        };
        connect(m_playlist, &Playlist::trackLoaded, &loop, check);
        connect(&poll, &QTimer::timeout, &loop, check);
        poll.start(200);
        loop.exec();
    }
    // The loop also ends when the application quits: then nothing is settled.
    return settled()
        && std::all_of(files.cbegin(), files.cend(), [&](VoFileInfoModel *file) { return m_playlist->rowOf(file) >= 0; });
}

void PelmoraMainWindow::exportTracks(const QList<VoFileInfoModel *> &files, const QString &suggestedName,
                                     const QString &tripName)
{
    if (files.isEmpty())
        return;
    QStringList filters;
    for (const ExportChoice &choice : kExportChoices)
        filters << QString::fromLatin1(choice.filter);
    const QString start = QFileInfo(files.first()->filePath()).absoluteDir().filePath(suggestedName + ".gpx");
    QString filter = filters.first();
    QString path = QFileDialog::getSaveFileName(this, tr("导出轨迹"), start, filters.join(";;"), &filter);
    if (path.isEmpty())
        return;

    // A name's own known extension decides; otherwise the chosen filter's is added.
    TrackFormat format = kExportChoices[qMax(0, filters.indexOf(filter))].format;
    if (!trackFormatFromName(QFileInfo(path).suffix(), &format))
        path += QLatin1Char('.') + trackFormatSuffix(format);

    // A moment's track is its channel's that has one.
    QList<VoFileInfoModel *> channels;
    for (VoFileInfoModel *file : files) {
        for (const QString &channel : channelsOf(file)) {
            if (VoFileInfoModel *listed = m_playlist->find(channel))
                channels << listed;
        }
    }
    if (!waitForTracks(channels))
        return;
    QList<const VoFileInfoModel *> recordings;
    for (VoFileInfoModel *file : files)
        recordings << trackFileOf(file);
    // The file is written on a worker, from the job's own copy of the
    // tracks, while the window goes on.
    auto *job = new TrackExportJob(path, format, recordings, tripName, this);
    m_exportJob = job;
    const QString name = QFileInfo(path).fileName();
    auto *progress = new QProgressDialog(QCoreApplication::translate("TrackExport", "正在导出 %1…").arg(name),
                                         tr("取消"), 0, job->recordingCount(), this);
    progress->setWindowTitle(tr("导出轨迹"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    connect(job, &TrackExportJob::progressChanged, progress, &QProgressDialog::setValue);
    connect(progress, &QProgressDialog::canceled, job, &TrackExportJob::cancel);
    connect(job, &TrackExportJob::finished, this,
            [this, job, progress, path](bool saved, bool cancelled, const QString &error) {
                // Hidden for good (reset() stops the timer that would show
                // it) before any message, so that a box does not open behind
                // it; deleted later, as this may run inside its setValue(),
                // which lets events through while modal.
                progress->reset();
                progress->hide();
                progress->deleteLater();
                job->deleteLater();
                if (saved)
                    showNotice(tr("轨迹已导出：%1").arg(QDir::toNativeSeparators(path)));
                else if (cancelled)
                    showNotice(QCoreApplication::translate("TrackExport", "已取消导出轨迹"));
                else
                    QMessageBox::warning(this, tr("导出轨迹"),
                                         tr("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), error));
            });
    job->start();
}
