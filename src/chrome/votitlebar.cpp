/*
 * Draws the title bar and turns clicks, drags and double-clicks into window requests. Dragging
 * moves the parent window directly, while minimise, restore, maximise, close and settings go out
 * as signals for others to act on. Whether the window counts as maximised is not stored: it is
 * read back from which of the maximise and restore buttons is hidden, so showMaximisedButtons has
 * to run with each change. The bar also holds the geometry to return to on restore.
 */
#include "chrome/votitlebar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor kBarColor(74, 127, 235);
constexpr int kBarHeight = 35;
constexpr int kButtonSize = 30;

// Builds the normal and hover rules for one button, found by its object name. The four-argument
// arg() fills all places in one pass, so a percent sign inside a path is not taken for a place
// marker.
QString buttonRules(const QString &objectName, const QString &normal, const QString &hover)
{
    const QString transparent = QStringLiteral("border-color: rgba(0,0,0,0);\nbackground-color: rgba(0,0,0,0);\n");
    return QStringLiteral("QPushButton#%1{\nborder-image: url(%2);\n%4}\n"
                          "QPushButton#%1:hover{\nborder-image: url(%3);\n%4}\n")
        .arg(objectName, normal, hover, transparent);
}

QString titleBarRules()
{
    const QString images = QStringLiteral(":/images/images/");
    QString rules;
    rules += buttonRules(QStringLiteral("ButtonClose"), images + "icon_top_cancel.png", images + "icon_top_cancel_press.png");
    rules += buttonRules(QStringLiteral("ButtonRestore"), images + "icon_top_recovery.png", images + "icon_top_recovery.png");
    rules += buttonRules(QStringLiteral("ButtonMax"), images + "icon_top_enlarge.png", images + "icon_top_enlarge_press.png");
    rules += buttonRules(QStringLiteral("ButtonMin"), images + "icon_top_narrow.png", images + "icon_top_narrow_press.png");
    rules += buttonRules(QStringLiteral("ButtonMenu"), images + "icon_top_set.png", images + "icon_top_set_press.png");
    rules += QStringLiteral("QLabel#TitleContent{\nborder-color: rgba(0,0,0,0);\nbackground-color: rgba(0,0,0,0);\n}\n"
                            "QLabel#TitleIcon{\nborder-color: rgba(0,0,0,0);\nbackground-color: rgba(0,0,0,0);\n}\n");
    return rules;
}

// The object name ties the button to its images: it must match a name used in titleBarRules(), or
// the button stays unstyled.
QPushButton *makeButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(parent);
    // Space and the arrows belong to the window's player, not to a button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setObjectName(objectName);
    return button;
}

} // namespace

VoTitleBar::VoTitleBar(QWidget *parent)
    : QWidget(parent)
    , m_titleIcon(new QLabel(this))
    , m_titleContent(new QLabel(this))
    , m_buttonMin(makeButton(this, QStringLiteral("ButtonMin")))
    , m_buttonRestore(makeButton(this, QStringLiteral("ButtonRestore")))
    , m_buttonMax(makeButton(this, QStringLiteral("ButtonMax")))
    , m_buttonClose(makeButton(this, QStringLiteral("ButtonClose")))
    , m_buttonMenu(makeButton(this, QStringLiteral("ButtonMenu")))
{
    m_titleIcon->setObjectName(QStringLiteral("TitleIcon"));
    m_titleContent->setObjectName(QStringLiteral("TitleContent"));
    retranslate();

    // The settings button sits left of the window buttons: together with the
    // main window's own settings button it keeps the settings one click away
    // wherever the pointer is.
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_titleIcon);
    layout->addWidget(m_titleContent);
    layout->addWidget(m_buttonMenu);
    layout->addWidget(m_buttonMin);
    layout->addWidget(m_buttonRestore);
    layout->addWidget(m_buttonMax);
    layout->addWidget(m_buttonClose);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    // The title takes all spare width, which pushes the buttons to the right edge.
    m_titleContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    setFixedHeight(kBarHeight);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // A new bar belongs to a window that is not maximised, so it starts with the maximise button
    // showing.
    m_buttonRestore->setVisible(false);

    connect(m_buttonMin, &QPushButton::clicked, this, &VoTitleBar::onButtonMinClicked);
    connect(m_buttonRestore, &QPushButton::clicked, this, &VoTitleBar::onButtonRestoreClicked);
    connect(m_buttonMax, &QPushButton::clicked, this, &VoTitleBar::onButtonMaxClicked);
    connect(m_buttonClose, &QPushButton::clicked, this, &VoTitleBar::onButtonCloseClicked);
    connect(m_buttonMenu, &QPushButton::clicked, this, &VoTitleBar::pnButtonMenuClicked);

    // Appended, so that rules already set on the bar stay in force.
    setStyleSheet(styleSheet() + titleBarRules());
    setTitleIcon(QStringLiteral(":/images_pelmora/images_pelmora/logo.png"), QSize(30, 30));
}

void VoTitleBar::retranslate()
{
    m_buttonMenu->setToolTip(tr("设置"));
    m_buttonMin->setToolTip(tr("最小化"));
    m_buttonRestore->setToolTip(tr("还原"));
    m_buttonMax->setToolTip(tr("最大化"));
    m_buttonClose->setToolTip(tr("关闭"));
}

// Stretches the picture to exactly the given size, whatever its proportions. A picture that cannot
// be loaded clears the icon.
void VoTitleBar::setTitleIcon(const QString &path, QSize size)
{
    const QPixmap picture(path);
    if (picture.isNull()) {
        m_titleIcon->clear();
        return;
    }
    m_titleIcon->setPixmap(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void VoTitleBar::setTitleContent(const QString &text, int pointSize)
{
    m_titleContent->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    QFont font = m_titleContent->font();
    font.setPointSize(pointSize);
    m_titleContent->setFont(font);
    m_titleContent->setText(text);
    m_titleText = text;
}

// The cases only hide buttons, starting from the set the constructor leaves; nothing here shows
// one again. The type also decides whether a double-click maximises.
void VoTitleBar::setButtonType(int type)
{
    m_buttonType = type;
    switch (type) {
    case MinButton:
        m_buttonRestore->setVisible(false);
        m_buttonMax->setVisible(false);
        break;
    case MinMaxButton:
        m_buttonRestore->setVisible(false);
        break;
    case OnlyCloseButton:
        m_buttonMin->setVisible(false);
        m_buttonRestore->setVisible(false);
        m_buttonMax->setVisible(false);
        m_buttonMenu->setVisible(false);
        break;
    default:
        break;
    }
}

// maximiseWindow() calls this before it changes the geometry, and restoreWindow() reads the values
// back.
void VoTitleBar::saveRestoreInfo(QPoint pos, QSize size)
{
    m_restorePos = pos;
    m_restoreSize = size;
}

void VoTitleBar::getRestoreInfo(QPoint &pos, QSize &size)
{
    pos = m_restorePos;
    size = m_restoreSize;
}

// The type has to be checked as well, because the other two types hide the maximise button for
// good; without the check their windows would count as maximised and could not be dragged.
// isHidden() reports an explicit hide, so a bar whose window is merely off screen does not count.
bool VoTitleBar::isMaximised() const
{
    return m_buttonType == MinMaxButton && m_buttonMax->isHidden();
}

// A new width shows from the next paint on: a bar 800 wide in a window of 1000 fills 800, then
// fixes its width at 1000.
void VoTitleBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBarColor);
    // The bar is a plain child of its window, outside any layout: it follows
    // the window's width here rather than through a layout.
    if (parentWidget() && width() != parentWidget()->width())
        setFixedWidth(parentWidget()->width());
    QWidget::paintEvent(event);
}

// Keeps exactly one of the two buttons showing, which is the state isMaximised() reads.
void VoTitleBar::showMaximisedButtons(bool maximised)
{
    m_buttonMax->setVisible(!maximised);
    m_buttonRestore->setVisible(maximised);
}

void VoTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_buttonType == MinMaxButton) {
        // Read before the buttons switch, since switching them changes the answer.
        const bool maximise = !isMaximised();
        showMaximisedButtons(maximise);
        if (maximise)
            emit signalButtonMaxClicked();
        else
            emit signalButtonRestoreClicked();
    }
    // The base class hands a double-click on to mousePressEvent, which already sees the new state:
    // after a restore the held button can drag the window, after a maximise it cannot.
    QWidget::mouseDoubleClickEvent(event);
}

void VoTitleBar::mousePressEvent(QMouseEvent *event)
{
    // A maximised window stays where it is.
    if (!isMaximised()) {
        m_isPressed = true;
        // Global coordinates, because the bar moves along with the window and local ones would
        // shift under the pointer.
        m_startMovePos = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

// Moves the window by the step since the last event. With the pointer going from (500, 20) to
// (510, 25), a window at (100, 100) goes to (110, 105), and (510, 25) becomes the start of the
// next step.
void VoTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_isPressed && parentWidget()) {
        const QPoint delta = event->globalPos() - m_startMovePos;
        m_startMovePos = event->globalPos();
        QWidget *window = parentWidget();
        window->move(window->pos() + delta);
    }
    QWidget::mouseMoveEvent(event);
}

void VoTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_isPressed = false;
    QWidget::mouseReleaseEvent(event);
}

// Qt sends LanguageChange when a translator is installed or removed, so the tooltips follow the
// setting. The title is handed in as finished text and has to be set again by its owner.
void VoTitleBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void VoTitleBar::pnButtonMenuClicked()
{
    emit signalShowAppSetting();
}

void VoTitleBar::onButtonMinClicked()
{
    emit signalButtonMinClicked();
}

// The buttons switch before the signal goes out, so a connected slot already finds isMaximised()
// false.
void VoTitleBar::onButtonRestoreClicked()
{
    showMaximisedButtons(false);
    emit signalButtonRestoreClicked();
}

void VoTitleBar::onButtonMaxClicked()
{
    showMaximisedButtons(true);
    emit signalButtonMaxClicked();
}

void VoTitleBar::onButtonCloseClicked()
{
    emit signalButtonCloseClicked();
}
