/*
 * Checks a frameless main window that draws its own title bar: where the bar sits, maximising and
 * restoring by button or double-click, dragging, closing, and the size it opens with. Most tests
 * show a real window, wait until it is exposed and then act on the title bar, so they depend on
 * the primary screen's available area. The size rule is also tested alone through openingSize(),
 * with made-up screens.
 */
#include "chrome/vobasicwindow.h"
#include "chrome/votitlebar.h"
#include "chrome/windowgeometry.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The smallest window with content: the central widget is set first, then the title bar is added,
// and titleBar() hands it to the tests.
class TestWindow : public VoBasicWindow
{
public:
    TestWindow()
    {
        setCentralWidget(new QLabel(QStringLiteral("content")));
        initTitleBar();
    }
    VoTitleBar *titleBar() const { return m_titleBar; }
};

QPushButton *button(VoTitleBar *bar, const char *name)
{
    return bar->findChild<QPushButton *>(name);
}

} // namespace

class TestVoBasicWindow : public QObject
{
    Q_OBJECT

private slots:
    void framelessWithBarOnTop();
    void maximiseAndRestore_data();
    void maximiseAndRestore();
    void noDragWhileMaximised();
    void closeButtonQuitsEventLoop();
    void openingSize_data();
    void openingSize();
    void opensWithinTheScreen();
};

// In these rows each side is the designed length cut to the available one, but never below the
// minimum.
void TestVoBasicWindow::openingSize_data()
{
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("opened");

    QTest::newRow("room enough") << QSize(1218, 743) << QSize(900, 600) << QSize(1280, 1024) << QSize(1218, 743);
    // 743 is cut to 696 while the width of 1218 still fits, so the sides are limited
    // independently.
    QTest::newRow("720p screen") << QSize(1218, 743) << QSize(900, 600) << QSize(1280, 696) << QSize(1218, 696);
    QTest::newRow("narrow screen") << QSize(1218, 743) << QSize(900, 600) << QSize(1024, 768) << QSize(1024, 743);
    // The area is smaller than the minimum on both sides; the minimum wins and the window reaches
    // past the screen.
    QTest::newRow("layout needs more") << QSize(1218, 743) << QSize(900, 600) << QSize(800, 480) << QSize(900, 600);
    QTest::newRow("exactly the area") << QSize(1280, 720) << QSize(900, 600) << QSize(1280, 720) << QSize(1280, 720);
}

void TestVoBasicWindow::openingSize()
{
    QFETCH(QSize, designed);
    QFETCH(QSize, minimum);
    QFETCH(QSize, available);
    QFETCH(QSize, opened);
    // The leading :: is needed because the test slot of the same name hides the function.
    QCOMPARE(::openingSize(designed, minimum, available), opened);
}

// A window designed taller than the screen opens inside its available area,
// so that its bottom is not cut off.
void TestVoBasicWindow::opensWithinTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TestWindow window;
    // Too tall by 200 but only half as wide as the area, so the height alone may change.
    window.resize(available.width() / 2, available.height() + 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(available.width() / 2, available.height()));
}

void TestVoBasicWindow::framelessWithBarOnTop()
{
    TestWindow window;
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    window.resize(700, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.titleBar()->parentWidget(), &window);
    QCOMPARE(window.titleBar()->pos(), QPoint(0, 0));
    // Retried, since the bar may get its width only after the window is shown.
    QTRY_COMPARE(window.titleBar()->width(), 700);
    QWidget *hit = window.childAt(300, 10);
    // The point may hit the bar itself or a child lying on it; either shows that the content does
    // not cover the bar.
    QVERIFY(hit == window.titleBar() || window.titleBar()->isAncestorOf(hit));
}

void TestVoBasicWindow::maximiseAndRestore_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("buttons") << false;
    QTest::newRow("double-click") << true;
}

void TestVoBasicWindow::maximiseAndRestore()
{
    QFETCH(bool, byDoubleClick);

    TestWindow window;
    const QRect normal(123, 77, 640, 480);
    window.setGeometry(normal);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Makes sure the window system kept the requested place, as the restore at the end is compared
    // with the same rectangle.
    QCOMPARE(window.geometry(), normal);
    VoTitleBar *bar = window.titleBar();

    if (byDoubleClick)
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
    else
        QTest::mouseClick(button(bar, "ButtonMax"), Qt::LeftButton);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Maximised means 3 pixels past the available area on each side: an area of 1920 x 1040 at (0,
    // 0) gives 1926 x 1046 at (-3, -3).
    const QRect expected(available.x() - 3, available.y() - 3, available.width() + 6, available.height() + 6);
    QTRY_COMPARE(window.geometry(), expected);
    // The window is enlarged through its geometry and not through Qt's maximised state, so
    // isMaximized() cannot tell the two states apart.
    QVERIFY(!window.isMaximized());
    QVERIFY(button(bar, "ButtonRestore")->isVisible());
    QVERIFY(!button(bar, "ButtonMax")->isVisible());

    if (byDoubleClick)
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
    else
        QTest::mouseClick(button(bar, "ButtonRestore"), Qt::LeftButton);
    // The exact rectangle from before must return, position included.
    QTRY_COMPARE(window.geometry(), normal);
    QVERIFY(button(bar, "ButtonMax")->isVisible());
    QVERIFY(!button(bar, "ButtonRestore")->isVisible());
}

void TestVoBasicWindow::noDragWhileMaximised()
{
    TestWindow window;
    window.setGeometry(50, 60, 500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VoTitleBar *bar = window.titleBar();
    QTest::mouseClick(button(bar, "ButtonMax"), Qt::LeftButton);
    const QRect maximised = window.geometry();

    const QPoint from = bar->mapToGlobal(QPoint(200, 15));
    // A press at the first point, then a move by (30, 30) with the button held. A normal window
    // would follow; this one must stay.
    for (QPoint global : {from, from + QPoint(30, 30)}) {
        const QEvent::Type type = global == from ? QEvent::MouseButtonPress : QEvent::MouseMove;
        QMouseEvent event(type, bar->mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    }
    QCOMPARE(window.geometry(), maximised);
}

void TestVoBasicWindow::closeButtonQuitsEventLoop()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *close = button(window.titleBar(), "ButtonClose");

    QEventLoop loop;
    // Queued so that the click arrives while the loop runs; a quit before exec() would have no
    // effect on it.
    QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
    // Ends a loop the button failed to stop, with 1 so that the comparison with 0 fails.
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0);
    // The window itself is not closed: only the event loop ends.
    QVERIFY(window.isVisible());
}

// Widgets need a full QApplication, which this main function creates.
QTEST_MAIN(TestVoBasicWindow)
#include "tst_vobasicwindow.moc"
