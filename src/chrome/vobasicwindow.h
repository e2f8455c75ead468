#pragma once

#include <QMainWindow>

class VoTitleBar;

// A frameless main window with a drawn title bar across its top edge.
class VoBasicWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit VoBasicWindow(QWidget *parent = nullptr);

protected:
    // Called by the derived window after it has built its own widgets, so
    // that the bar lies above them.
    void initTitleBar();

    // The first show fits the window into its screen.
    void showEvent(QShowEvent *event) override;

    VoTitleBar *m_titleBar = nullptr;

private slots:
    void onButtonMinClicked();
    void onButtonRestoreClicked();
    void onButtonMaxClicked();
    virtual void onButtonCloseClicked();

private:
    bool m_shownBefore = false;
};
