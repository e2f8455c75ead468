/*
 * Repairs a recording with the help of an intact one the user picks. The chosen reference and an
 * output path go to a RepairJob, whose signals drive a window-modal progress dialog. The job's
 * finished signal removes both objects and reports the outcome, adding a repaired file to the
 * playlist.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "playlist/playlist.h"
#include "repair/recordingrepair.h"
#include "repair/referenceproposal.h"
#include "repair/repairjob.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

void PelmoraMainWindow::repairRecording(const QString &recording)
{
    const QFileInfo info(recording);
    const QString proposed = proposeReference(recording);
    // The dialog starts at the proposed reference, or in the recording's own folder when there is
    // no proposal.
    const QString reference = QFileDialog::getOpenFileName(this, tr("选择同一摄像机的完好录像"),
                                                           proposed.isEmpty() ? info.absolutePath() : proposed,
                                                           QStringLiteral("*.mp4 *.mov"));
    // Cancelled by the user: neither the job nor the progress dialog exists yet.
    if (reference.isEmpty())
        return;
    const QString output = RecordingRepair::repairedPathFor(recording);
    auto *job = new RepairJob(recording, reference, output, this);
    auto *progress = new QProgressDialog(tr("正在修复 %1…").arg(info.fileName()), tr("取消"), 0, 100, this);
    progress->setWindowTitle(tr("修复录像"));
    progress->setWindowModality(Qt::WindowModal);
    // Otherwise the dialog would reset and hide itself on reaching 100, before the job has
    // reported its result.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    connect(job, &RepairJob::progressChanged, progress, &QProgressDialog::setValue);
    connect(progress, &QProgressDialog::canceled, job, &RepairJob::cancel);
    // Connected before start(), so that an early result is not missed; the names are captured by
    // value because they outlive this call.
    connect(job, &RepairJob::finished, this, [this, job, progress, output, info](const RepairResult &result) {
        // deleteLater, because the job is still emitting this signal.
        progress->deleteLater();
        job->deleteLater();
        if (result.repaired) {
            m_playlist->add(output);
            showNotice(tr("已修复 %1：%2 秒视频、%3 秒音频、%4 个 GPS 定位")
                           .arg(info.fileName(), QString::number(result.videoSeconds, 'f', 1),
                                QString::number(result.audioSeconds, 'f', 1), QString::number(result.gpsFixes)));
        } else if (!result.cancelled) {
            // A cancelled repair ends without a message.
            QMessageBox::warning(this, tr("修复录像"), tr("无法修复 %1：%2").arg(info.fileName(), result.error));
        }
    });
    job->start();
    progress->show();
}
