#ifndef VOAPPSETTINGDIALOG_H
#define VOAPPSETTINGDIALOG_H

#include "chrome/vobasicdialog.h"
#include "settings/offlinemapcheck.h"

#include <QString>

namespace Ui {
class VoAppSettingDialog;
}

// The modal settings dialog: shows the stored language, map, speed unit,
// snapshot directory, G-sensor event threshold, offline map, trip gap and
// time zone, and writes all of them back on Save. Whether the offline map can be used is asked of
// the check it is given, and shown when the answer comes.
class VoAppSettingDialog : public VoBasicDialog
{
    Q_OBJECT

public:
    VoAppSettingDialog(QWidget *parent, OfflineMapCheck checkOfflineMap);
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
    void fillTimeZones(const QString &stored);
    void retranslateChoices();
    void showSnapDir(const QString &dir);
    // Shows the offline map path and, once the check answers, why it
    // cannot be used.
    void showOfflineMap(const QString &path);
    void showOfflineMapState();

    Ui::VoAppSettingDialog *m_ui;
    // The whole directory: the field may show it shortened.
    QString m_snapDir;
    QString m_offlineMap;
    OfflineMapCheck m_checkOfflineMap;
    OfflineMapState m_offlineMapState = OfflineMapState::NoPack;
};

#endif
