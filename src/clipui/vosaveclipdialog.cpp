/*
 * Turns typed times, the kind of copy and a path into a ClipRequest for m_job, and shows the job's
 * progress and outcome. typedRange() guards both the cut note and the save, so they refuse the
 * same ranges. From the start of a save until showOutcome() the inputs are locked by setSaving(),
 * and the closing button cancels instead. label_message carries input errors and outcomes alike,
 * so the last one written is what the user sees.
 */
#include "clipui/vosaveclipdialog.h"

#include "ui_vosaveclipdialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "chrome/votitlebar.h"
#include "clip/cliptimeline.h"

VoSaveClipDialog::VoSaveClipDialog(const ClipDialogSetup &setup, QWidget *parent)
    : VoBasicDialog(parent)
    , m_ui(new Ui::VoSaveClipDialog)
    , m_setup(setup)
{
    // setupUi() also connects the on_widget_signal slots by name, so renaming a widget or a slot
    // on one side alone loses the connection without a compile error.
    m_ui->setupUi(this);
    initTitleBar();
    // Beside the window, not in front of everything it does.
    setWindowModality(Qt::NonModal);
    m_titleBar->setTitleContent(tr("保存片段"), 9);
    m_ui->comboBox_preset->addItems(overlayPresets());
    m_ui->comboBox_preset->setCurrentText(OverlayOptions().preset);
    m_ui->lineEdit_start->setText(clipTimeText(setup.start));
    m_ui->lineEdit_end->setText(clipTimeText(setup.end));
    m_ui->lineEdit_path->setText(QDir::toNativeSeparators(setup.clipPath));
    connect(&m_job, &KdClipJob::progressed, this, &VoSaveClipDialog::showProgress);
    connect(&m_job, &KdClipJob::finished, this, &VoSaveClipDialog::showOutcome);
    // Comes last, as it reads the fields filled above.
    showCutNote();
}

VoSaveClipDialog::~VoSaveClipDialog()
{
    delete m_ui;
}

void VoSaveClipDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi() resets the captions held in the form; retranslate() then renews those
        // set from code, such as Cancel or Close on the button.
        m_ui->retranslateUi(this);
        retranslate();
    }
    VoBasicDialog::changeEvent(event);
}

void VoSaveClipDialog::retranslate()
{
    m_titleBar->setTitleContent(tr("保存片段"), 9);
    setSaving(m_job.isRunning());
    showCutNote();
}

void VoSaveClipDialog::closeEvent(QCloseEvent *event)
{
    // Leaves nothing of a save still running.
    m_job.cancel();
    VoBasicDialog::closeEvent(event);
}

// end may already have been changed when this returns false, so callers must drop both values
// then.
bool VoSaveClipDialog::typedRange(double *start, double *end)
{
    if (!parseClipTime(m_ui->lineEdit_start->text(), start) || !parseClipTime(m_ui->lineEdit_end->text(), end)) {
        m_ui->label_message->setText(tr("请输入时间，例如 1:23.4"));
        return false;
    }
    *end = std::min(*end, m_setup.tripLength);
    // Tested after the clamp to the trip's length: on a 60 s trip, 70 to 80 becomes 70 to 60 and
    // is refused here.
    if (*end <= *start) {
        m_ui->label_message->setText(tr("结束时间必须晚于开始时间"));
        return false;
    }
    return true;
}

void VoSaveClipDialog::showCutNote()
{
    m_ui->label_cutNote->clear();
    m_ui->label_message->clear();
    double start = 0.0;
    double end = 0.0;
    if (!typedRange(&start, &end))
        return;
    // The overlay copy is cut at the pictures themselves, so there is no widening to work out.
    if (m_ui->radioBtn_overlay->isChecked()) {
        m_ui->label_cutNote->setText(tr("重新编码的副本按所选范围剪切"));
        return;
    }
    ClipCut cut;
    QString error;
    if (!plannedRemuxCut(m_setup.recordings, start, end, &cut, &error)) {
        m_ui->label_message->setText(tr("无法保存片段：%1").arg(error));
        return;
    }
    // A range of 10–20 s cut at 8.5–21 s is 2.5 s wider. Below 0.05 s the one printed decimal
    // would round to 0.0, so the note calls the range exact instead.
    const double wider = (end - start) > 0.0 ? (cut.end() - cut.start()) - (end - start) : 0.0;
    m_ui->label_cutNote->setText(
        wider < 0.05 ? tr("原样复制在关键帧处开始和结束：正好是所选范围")
                     : tr("原样复制在关键帧处开始和结束：比所选范围宽 %1 秒（%2–%3）")
                           .arg(QString::number(wider, 'f', 1), clipTimeText(cut.start()), clipTimeText(cut.end())));
}

void VoSaveClipDialog::on_lineEdit_start_editingFinished()
{
    showCutNote();
}

void VoSaveClipDialog::on_lineEdit_end_editingFinished()
{
    showCutNote();
}

// toggled comes for checking and unchecking alike, so this one slot renews the note for both kinds
// of copy.
void VoSaveClipDialog::on_radioBtn_overlay_toggled(bool checked)
{
    m_ui->comboBox_preset->setEnabled(checked);
    showCutNote();
}

void VoSaveClipDialog::on_pushBtn_browse_clicked()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("保存片段"), m_ui->lineEdit_path->text(),
                                                      tr("视频 (*.mp4 *.mov)"));
    // An empty path means the file dialog was cancelled; the field then keeps its text.
    if (!path.isEmpty())
        m_ui->lineEdit_path->setText(QDir::toNativeSeparators(path));
}

void VoSaveClipDialog::on_pushBtn_save_clicked()
{
    ClipRequest request;
    if (!typedRange(&request.start, &request.end))
        return;
    request.recordings = m_setup.recordings;
    request.clipPath = QDir::fromNativeSeparators(m_ui->lineEdit_path->text().trimmed());
    if (m_ui->radioBtn_overlay->isChecked()) {
        OverlayOptions overlay;
        overlay.preset = m_ui->comboBox_preset->currentText();
        overlay.speedText = m_setup.speedText;
        request.overlay = overlay;
    }
    m_ui->label_message->clear();
    m_ui->progressBar->setValue(0);
    // Locks the inputs before the start, so that an outcome arriving at once would not be followed
    // by a late lock.
    setSaving(true);
    m_job.start(request);
}

void VoSaveClipDialog::on_pushBtn_cancel_clicked()
{
    // Cancelling leaves the controls as they are; showOutcome() unlocks them when the job reports.
    if (m_job.isRunning())
        m_job.cancel();
    else
        close();
}

void VoSaveClipDialog::setSaving(bool saving)
{
    for (QWidget *input : std::initializer_list<QWidget *>{m_ui->lineEdit_start, m_ui->lineEdit_end,
                                                           m_ui->radioBtn_untouched, m_ui->radioBtn_overlay,
                                                           m_ui->lineEdit_path, m_ui->pushBtn_browse,
                                                           m_ui->pushBtn_save})
        input->setEnabled(!saving);
    // Handled apart from the other inputs: after a save it comes back only if the overlay copy is
    // chosen.
    m_ui->comboBox_preset->setEnabled(!saving && m_ui->radioBtn_overlay->isChecked());
    m_ui->pushBtn_cancel->setText(saving ? tr("取消") : tr("关闭"));
    if (!saving)
        m_ui->label_timeLeft->clear();
}

void VoSaveClipDialog::showProgress(double fraction, qint64 msLeft)
{
    m_ui->progressBar->setValue(int(fraction * m_ui->progressBar->maximum()));
    // A negative msLeft stands for no estimate and shows nothing.
    m_ui->label_timeLeft->setText(msLeft < 0 ? QString() : tr("剩余约 %1").arg(clipTimeText(msLeft / 1000.0)));
}

void VoSaveClipDialog::showOutcome(ClipOutcome outcome, const QString &error, const ClipManifest &manifest)
{
    setSaving(false);
    switch (outcome) {
    case ClipOutcome::Saved: {
        m_ui->progressBar->setValue(m_ui->progressBar->maximum());
        // The path is read again from its field, which was locked during the save and so still
        // holds what was requested.
        const QStringList files = clipFilePaths(QDir::fromNativeSeparators(m_ui->lineEdit_path->text().trimmed()));
        // Shows the range from the manifest rather than the typed one, as a cut at key frames can
        // be wider.
        m_ui->label_message->setText(tr("已保存：%1（%2–%3）")
                                         .arg(QDir::toNativeSeparators(files.first()),
                                              clipTimeText(manifest.savedStart), clipTimeText(manifest.savedEnd)));
        emit clipSaved(files);
        break;
    }
    case ClipOutcome::Cancelled:
        m_ui->progressBar->setValue(0);
        m_ui->label_message->setText(tr("已取消，未保留任何文件"));
        break;
    case ClipOutcome::Failed:
        m_ui->progressBar->setValue(0);
        m_ui->label_message->setText(tr("无法保存片段：%1").arg(error));
        break;
    }
}
