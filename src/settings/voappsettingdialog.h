#ifndef VOAPPSETTINGDIALOG_H
#define VOAPPSETTINGDIALOG_H

#include "chrome/vobasicdialog.h"

#include <QString>

namespace Ui {
class VoAppSettingDialog;
}

// The modal settings dialog: shows the stored language, map, speed unit,
// snapshot directory, G-sensor event threshold and offline map, and writes
// all of them back on Save.
class VoAppSettingDialog : public VoBasicDialog
{
    Q_OBJECT

public:
    explicit VoAppSettingDialog(QWidget *parent);
    ~VoAppSettingDialog() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushBtn_selectSnapDir_clicked();
    void on_pushBtn_ok_clicked();
    void on_pushBtn_selectOfflineMap_clicked();
    void on_pushBtn_clearOfflineMap_clicked();

private:
    void fillChoices();
    void retranslateChoices();
    void showSnapDir(const QString &dir);
    // Shows the offline map path and, when it cannot be used, why.
    void showOfflineMap(const QString &path);

    Ui::VoAppSettingDialog *m_ui;
    // The whole directory: the field may show it shortened.
    QString m_snapDir;
    QString m_offlineMap;
};

#endif
