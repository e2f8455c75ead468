#ifndef VOSAVECLIPDIALOG_H
#define VOSAVECLIPDIALOG_H

#include <functional>

#include <QStringList>

#include "chrome/vobasicdialog.h"
#include "clip/kdclipjob.h"

namespace Ui {
class VoSaveClipDialog;
}

class VoGPSModel;

// What the dialog starts from: the recordings of the trip in order, its
// length, the range to offer (trip time, seconds), the file to suggest,
// and the speed text of the unit in force for the overlay copy.
struct ClipDialogSetup {
    QStringList recordings;
    double tripLength = 0.0;
    double start = 0.0;
    double end = 0.0;
    QString clipPath;
    std::function<QString(const VoGPSModel &)> speedText;
};

// "Save clip…": the range as typed times with a note on how much wider the
// untouched copy's cut at key frames makes it, the untouched or the overlay
// copy (with its encoder preset), the file, and the save running beside the
// window with its progress and time left. Cancel (or closing the dialog)
// stops a save and leaves nothing; a failure is shown with its reason.
// Not modal: the window stays usable meanwhile.
class VoSaveClipDialog : public VoBasicDialog
{
    Q_OBJECT

public:
    VoSaveClipDialog(const ClipDialogSetup &setup, QWidget *parent = nullptr);
    ~VoSaveClipDialog() override;

signals:
    // The files were saved; the first is the clip.
    void clipSaved(const QStringList &files);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushBtn_save_clicked();
    void on_pushBtn_cancel_clicked();
    void on_pushBtn_browse_clicked();
    void on_radioBtn_overlay_toggled(bool checked);
    void on_lineEdit_start_editingFinished();
    void on_lineEdit_end_editingFinished();

private:
    // The typed range, or false with the reason shown.
    bool typedRange(double *start, double *end);
    void showCutNote();
    void showProgress(double fraction, qint64 msLeft);
    void showOutcome(ClipOutcome outcome, const QString &error, const ClipManifest &manifest);
    void setSaving(bool saving);
    void retranslate();

    Ui::VoSaveClipDialog *m_ui;
    ClipDialogSetup m_setup;
    KdClipJob m_job;
};

#endif
