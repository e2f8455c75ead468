/*
 * Puts a VoTitleBar into a plain QWidget window and drives it with synthetic mouse events, a real
 * cursor and installed translators. Each test builds its own window and bar, so no button state,
 * drag state or style carries over to the next. A slot ending in _data fills the rows, and the
 * slot of the same name without it runs once per row and reads them through QFETCH. Buttons are
 * looked up by object name, so those names are part of what the bar must keep. Tests that ask
 * about visibility, geometry or dragging first show the window and wait until it is exposed.
 */
#include "chrome/votitlebar.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

// The point is given in global coordinates and mapped at the moment of sending, so a target that
// moved since the last event gets a fresh local position. On release the held buttons are empty,
// because Qt leaves the button that caused a release out of buttons(). sendEvent delivers
// synchronously, so the event can live on the stack and its effect can be checked right after the
// call.
void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, QPoint global)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The move halfway shifts the window under the pointer before the last move arrives. The end
// position is therefore right only if the handler allows for its own earlier movement instead of
// adding the distance again.
void drag(QWidget *target, Qt::MouseButton button, QPoint from, QPoint to)
{
    sendMouse(target, QEvent::MouseButtonPress, button, from);
    sendMouse(target, QEvent::MouseMove, button, (from + to) / 2);
    sendMouse(target, QEvent::MouseMove, button, to);
    sendMouse(target, QEvent::MouseButtonRelease, button, to);
}

} // namespace

class TestVoTitleBar : public QObject
{
    Q_OBJECT

private:
    // The search covers all descendants of the bar and gives nullptr when the name or the type
    // does not match, so a renamed button has to be renamed here too.
    QPushButton *button(VoTitleBar *bar, const char *name) { return bar->findChild<QPushButton *>(name); }

private slots:
    void buttonsPerType_data();
    void buttonsPerType();
    void maxAndRestoreButtonsSwap();
    void doubleClick_data();
    void doubleClick();
    void dragMovesWindow_data();
    void dragMovesWindow();
    void noDragWhileMaximised();
    void followsParentWidthOnPaint();
    void titleContent();
    void menuButtonAsksForSettings();
    void buttonPictures_data();
    void buttonPictures();
    void toolTipsFollowLanguage_data();
    void toolTipsFollowLanguage();
};

void TestVoTitleBar::buttonsPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("min");
    QTest::addColumn<bool>("max");
    QTest::addColumn<bool>("menu");

    QTest::newRow("min and close") << 0 << true << false << true;
    QTest::newRow("min, max and close") << 1 << true << true << true;
    QTest::newRow("close only") << 2 << false << false << false;
    // No valid type is set before 7, so the row expects the buttons of a newly built bar, which
    // are the same as for type 1.
    QTest::newRow("unknown type changes nothing") << 7 << true << true << true;
}

void TestVoTitleBar::buttonsPerType()
{
    QFETCH(int, type);
    QFETCH(bool, min);
    QFETCH(bool, max);
    QFETCH(bool, menu);

    QWidget window;
    auto *bar = new VoTitleBar(&window);
    bar->setButtonType(type);
    window.show();
    // isVisible() is true only when the ancestors are shown as well, so the checks have to wait
    // for the window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(button(bar, "ButtonMin")->isVisible(), min);
    QCOMPARE(button(bar, "ButtonMax")->isVisible(), max);
    QCOMPARE(button(bar, "ButtonMenu")->isVisible(), menu);
    // Whatever the type, restore stays hidden until the bar has been maximised.
    QVERIFY(!button(bar, "ButtonRestore")->isVisible());
    QVERIFY(button(bar, "ButtonClose")->isVisible());
    // Equal minimum and maximum sizes pin each button at 30 by 30, so no layout can stretch it.
    for (const char *name : {"ButtonMin", "ButtonRestore", "ButtonMax", "ButtonClose", "ButtonMenu"}) {
        QCOMPARE(button(bar, name)->minimumSize(), QSize(30, 30));
        QCOMPARE(button(bar, name)->maximumSize(), QSize(30, 30));
    }
}

void TestVoTitleBar::maxAndRestoreButtonsSwap()
{
    QWidget window;
    auto *bar = new VoTitleBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The spies must be connected before the clicks, since they record only what is emitted after
    // their construction.
    QSignalSpy maxSpy(bar, &VoTitleBar::signalButtonMaxClicked);
    QSignalSpy restoreSpy(bar, &VoTitleBar::signalButtonRestoreClicked);

    QTest::mouseClick(button(bar, "ButtonMax"), Qt::LeftButton);
    QCOMPARE(maxSpy.count(), 1);
    QVERIFY(!button(bar, "ButtonMax")->isVisible());
    QVERIFY(button(bar, "ButtonRestore")->isVisible());

    // This click depends on the swap just checked: the restore button starts hidden and appears
    // only after the click on max.
    QTest::mouseClick(button(bar, "ButtonRestore"), Qt::LeftButton);
    QCOMPARE(restoreSpy.count(), 1);
    QVERIFY(button(bar, "ButtonMax")->isVisible());
    QVERIFY(!button(bar, "ButtonRestore")->isVisible());
}

void TestVoTitleBar::doubleClick_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("maxSignals");
    QTest::addColumn<int>("restoreSignals");

    // The counts are totals after two double clicks. On type 1 the first one maximises and the
    // second restores, which gives one signal of each kind.
    QTest::newRow("min-max bar toggles") << 1 << 1 << 1;
    QTest::newRow("close-only bar ignores") << 2 << 0 << 0;
    QTest::newRow("min bar ignores") << 0 << 0 << 0;
}

void TestVoTitleBar::doubleClick()
{
    QFETCH(int, type);
    QFETCH(int, maxSignals);
    QFETCH(int, restoreSignals);

    QWidget window;
    auto *bar = new VoTitleBar(&window);
    bar->setButtonType(type);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy maxSpy(bar, &VoTitleBar::signalButtonMaxClicked);
    QSignalSpy restoreSpy(bar, &VoTitleBar::signalButtonRestoreClicked);

    // The point has to lie on a free stretch of the bar, because a button there would take the
    // event itself.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
    QCOMPARE(maxSpy.count(), maxSignals);
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
    QCOMPARE(restoreSpy.count(), restoreSignals);
    // Counting max again shows that the second double click restored instead of maximising once
    // more.
    QCOMPARE(maxSpy.count(), maxSignals);
}

void TestVoTitleBar::dragMovesWindow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mouseButton");

    // Buttons travel through the table as int and are cast back to Qt::MouseButton for the drag.
    // The last row shows that a bar without a max button can still be dragged, although it ignores
    // double clicks.
    QTest::newRow("left button") << 1 << int(Qt::LeftButton);
    QTest::newRow("right button") << 1 << int(Qt::RightButton);
    QTest::newRow("middle button") << 1 << int(Qt::MiddleButton);
    QTest::newRow("close-only bar") << 2 << int(Qt::LeftButton);
}

void TestVoTitleBar::dragMovesWindow()
{
    QFETCH(int, type);
    QFETCH(int, mouseButton);

    QWidget window;
    // Without a window frame, pos() and the top left corner of the geometry are the same point, so
    // a decoration cannot offset the comparison.
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 400, 300);
    auto *bar = new VoTitleBar(&window);
    bar->setButtonType(type);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read after exposure, as the window manager may have placed the window somewhere other than
    // 100, 100.
    const QPoint start = window.pos();

    const QPoint from = bar->mapToGlobal(QPoint(150, 15));
    drag(bar, Qt::MouseButton(mouseButton), from, from + QPoint(37, 21));
    QCOMPARE(window.pos(), start + QPoint(37, 21));

    // After the release, moving the pointer no longer drags.
    sendMouse(bar, QEvent::MouseMove, Qt::NoButton, from + QPoint(80, 80));
    // Had the drag stayed active, the window would now be 80, 80 away from its start instead of
    // 37, 21.
    QCOMPARE(window.pos(), start + QPoint(37, 21));
}

void TestVoTitleBar::noDragWhileMaximised()
{
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 400, 300);
    auto *bar = new VoTitleBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(button(bar, "ButtonMax"), Qt::LeftButton);
    // Taken after the click on max, so the comparison below measures the drag alone and not what
    // maximising may do to the position.
    const QPoint start = window.pos();

    const QPoint from = bar->mapToGlobal(QPoint(150, 15));
    drag(bar, Qt::LeftButton, from, from + QPoint(50, 40));
    QCOMPARE(window.pos(), start);

    QTest::mouseClick(button(bar, "ButtonRestore"), Qt::LeftButton);
    // The same global points serve again: the first drag left the window in place, so they still
    // hit the bar at the same spot.
    drag(bar, Qt::LeftButton, from, from + QPoint(50, 40));
    QCOMPARE(window.pos(), start + QPoint(50, 40));
}

void TestVoTitleBar::followsParentWidthOnPaint()
{
    QWidget window;
    window.resize(640, 400);
    auto *bar = new VoTitleBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The width is polled because the bar may take it up in a later event. QTRY_COMPARE keeps the
    // event loop running until the values match or its timeout ends.
    QTRY_COMPARE(bar->width(), 640);
    QCOMPARE(bar->height(), 35);
    QCOMPARE(bar->pos(), QPoint(0, 0));

    window.resize(900, 500);
    QTRY_COMPARE(bar->width(), 900);
    QCOMPARE(bar->height(), 35);

    // Shrinking is tried as well as growing, since a bar that kept its old width would push the
    // close button out of view. The last pixel column of a 500 wide bar is 499, and a margin of 8
    // puts the button's right edge at 491.
    window.resize(500, 300);
    QTRY_COMPARE(bar->width(), 500);
    QCOMPARE(bar->height(), 35);
    // The close button stays at the right end of the bar.
    QTRY_COMPARE(button(bar, "ButtonClose")->geometry().right(), 500 - 1 - 8);
}

void TestVoTitleBar::titleContent()
{
    QWidget window;
    auto *bar = new VoTitleBar(&window);
    bar->setTitleContent(QStringLiteral("Pelmora Viewer V01"), 9);
    auto *content = bar->findChild<QLabel *>(QStringLiteral("TitleContent"));
    // A failed QVERIFY returns from the test, which keeps the lines below from using a null label.
    QVERIFY(content);
    QCOMPARE(content->text(), QStringLiteral("Pelmora Viewer V01"));
    QCOMPARE(content->font().pointSize(), 9);
    QCOMPARE(content->styleSheet(), QStringLiteral("color: rgb(255, 255, 255);"));
    QVERIFY(bar->findChild<QLabel *>(QStringLiteral("TitleIcon")));
}

void TestVoTitleBar::menuButtonAsksForSettings()
{
    QWidget window;
    auto *bar = new VoTitleBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(bar, &VoTitleBar::signalShowAppSetting);
    QTest::mouseClick(button(bar, "ButtonMenu"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestVoTitleBar::buttonPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("picture");

    // Rows come in pairs, without and with the pointer on the button. Restore expects the same
    // picture in both, unlike the other four.
    QTest::newRow("close") << "ButtonClose" << false << "icon_top_cancel.png";
    QTest::newRow("close hovered") << "ButtonClose" << true << "icon_top_cancel_press.png";
    QTest::newRow("max") << "ButtonMax" << false << "icon_top_enlarge.png";
    QTest::newRow("max hovered") << "ButtonMax" << true << "icon_top_enlarge_press.png";
    QTest::newRow("min") << "ButtonMin" << false << "icon_top_narrow.png";
    QTest::newRow("min hovered") << "ButtonMin" << true << "icon_top_narrow_press.png";
    QTest::newRow("restore") << "ButtonRestore" << false << "icon_top_recovery.png";
    QTest::newRow("restore hovered") << "ButtonRestore" << true << "icon_top_recovery.png";
    QTest::newRow("menu") << "ButtonMenu" << false << "icon_top_set.png";
    QTest::newRow("menu hovered") << "ButtonMenu" << true << "icon_top_set_press.png";
}

void TestVoTitleBar::buttonPictures()
{
    QFETCH(QString, name);
    QFETCH(bool, hovered);
    QFETCH(QString, picture);

    const QString path = QStringLiteral(":/images/images/") + picture;
    // Checked first because the reference image below is drawn from the same path. With the
    // resource missing, both grabs could come out without a picture and still match.
    QVERIFY2(QFile::exists(path), qPrintable(path));

    QWidget window;
    // A height of 100 leaves room below the 35 pixel bar for a resting point outside it.
    window.resize(400, 100);
    auto *bar = new VoTitleBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *target = bar->findChild<QPushButton *>(name);
    // The restore button starts hidden and has to be shown before it can be hovered or grabbed.
    target->show();

    // A real pointer over the button, as the window system reports it.
    const QPoint outside = window.mapToGlobal(QPoint(10, 80));
    QCursor::setPos(hovered ? target->mapToGlobal(target->rect().center()) : outside);
    // underMouse() changes only when the enter or leave event arrives, so the grab must wait for
    // it.
    QTRY_COMPARE(target->underMouse(), hovered);
    const QImage shown = target->grab().toImage();

    QCursor::setPos(outside);
    QTRY_VERIFY(!target->underMouse());
    // The reference is the same button at the same size with a plain rule that has no hover
    // variant. It is drawn with the pointer away, so the images differ only if the bar chose
    // another picture.
    target->setStyleSheet(QStringLiteral("QPushButton{border-image: url(%1);}").arg(path));
    QCOMPARE(shown, target->grab().toImage());
}

void TestVoTitleBar::toolTipsFollowLanguage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("restore");
    QTest::addColumn<QString>("menu");

    QTest::newRow("English") << "tr_en_US" << "Close" << "Maximize" << "Minimize" << "Restore" << "Settings";
    QTest::newRow("Japanese") << "tr_ja_JA" << "閉じる" << "最大化" << "最小化" << "元のサイズに戻す" << "設定";
}

void TestVoTitleBar::toolTipsFollowLanguage()
{
    QFETCH(QString, file);
    QFETCH(QString, close);
    QFETCH(QString, max);
    QFETCH(QString, min);
    QFETCH(QString, restore);
    QFETCH(QString, menu);

    QWidget window;
    auto *bar = new VoTitleBar(&window);
    // With no translator installed, the tool tip is the source text, which is Chinese.
    QCOMPARE(button(bar, "ButtonClose")->toolTip(), QStringLiteral("关闭"));

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translate/") + file));
    QCoreApplication::installTranslator(&translator);
    // The application announces a new translator to the widgets through posted LanguageChange
    // events, so the tool tips change only once these are processed.
    QCoreApplication::processEvents();
    QCOMPARE(button(bar, "ButtonClose")->toolTip(), close);
    QCOMPARE(button(bar, "ButtonMax")->toolTip(), max);
    QCOMPARE(button(bar, "ButtonMin")->toolTip(), min);
    QCOMPARE(button(bar, "ButtonRestore")->toolTip(), restore);
    QCOMPARE(button(bar, "ButtonMenu")->toolTip(), menu);

    // Removing the translator must bring the source text back, which shows that the bar sets its
    // tool tips again on each change and not just once.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    QCOMPARE(button(bar, "ButtonClose")->toolTip(), QStringLiteral("关闭"));
}

QTEST_MAIN(TestVoTitleBar)
#include "tst_votitlebar.moc"
