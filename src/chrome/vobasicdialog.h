#pragma once

#include <QDialog>

class VoTitleBar;

// A frameless dialog with a drawn title bar offering only a close button.
// It deletes itself when it closes.
class VoBasicDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VoBasicDialog(QWidget *parent = nullptr);

protected:
    // Called by the derived dialog after it has built its own widgets, so
    // that the bar lies above them.
    void initTitleBar();

    VoTitleBar *m_titleBar = nullptr;

private slots:
    void onButtonMinClicked();
    void onButtonRestoreClicked();
    void onButtonMaxClicked();
    void onButtonCloseClicked();
};
