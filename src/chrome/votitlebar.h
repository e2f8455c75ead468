#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The drawn title bar of a frameless window: logo, title and window buttons.
// It moves its parent window when dragged and asks for maximise or restore on
// a double-click; the window itself carries out what the buttons ask for.
class VoTitleBar : public QWidget
{
    Q_OBJECT

public:
    enum ButtonType {
        MinButton = 0,
        MinMaxButton = 1,
        OnlyCloseButton = 2,
    };

    explicit VoTitleBar(QWidget *parent);

    void setTitleIcon(const QString &path, QSize size);
    void setTitleContent(const QString &text, int pointSize);
    void setButtonType(int type);
    void saveRestoreInfo(QPoint pos, QSize size);
    void getRestoreInfo(QPoint &pos, QSize &size);
    // The window has been stretched over the screen by this bar and shows
    // the restore button.
    bool isMaximised() const;

signals:
    void signalButtonMinClicked();
    void signalButtonRestoreClicked();
    void signalButtonMaxClicked();
    void signalButtonCloseClicked();
    void signalShowAppSetting();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void pnButtonMenuClicked();
    void onButtonMinClicked();
    void onButtonRestoreClicked();
    void onButtonMaxClicked();
    void onButtonCloseClicked();

private:
    void retranslate();
    void showMaximisedButtons(bool maximised);

    QLabel *m_titleIcon;
    QLabel *m_titleContent;
    QPushButton *m_buttonMin;
    QPushButton *m_buttonRestore;
    QPushButton *m_buttonMax;
    QPushButton *m_buttonClose;
    QPushButton *m_buttonMenu;
    int m_buttonType = MinMaxButton;
    QPoint m_restorePos;
    QSize m_restoreSize;
    bool m_isPressed = false;
    QPoint m_startMovePos;
    QString m_titleText;
};
