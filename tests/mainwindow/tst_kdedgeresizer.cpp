#include "chrome/votitlebar.h"
#include "mainwindow/edgehittest.h"
#include "mainwindow/kdedgeresizer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// A frameless window of 400 x 300 with a title bar across its top, as the
// main window has; input goes through its platform window, the way the
// window system delivers it. There is no window manager here, so a drag in a
// band cannot resize and ends as an ordinary press.
class TestKdEdgeResizer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void catchUpGeometry_data();
    void catchUpGeometry();
    void cursorOverBands_data();
    void cursorOverBands();
    void clickInBandIsAClick();
    void doubleClickInBandReachesTitleBar();
    void noBandsWhileMaximised();

private:
    void move(QPoint pos) { QTest::mouseMove(m_window->windowHandle(), pos); }

    QWidget *m_window = nullptr;
    VoTitleBar *m_bar = nullptr;
};

void TestKdEdgeResizer::init()
{
    m_window = new QWidget(nullptr, Qt::FramelessWindowHint);
    m_window->resize(400, 300);
    m_bar = new VoTitleBar(m_window);
    m_bar->move(0, 0);
    m_bar->setFixedWidth(400);
    new KdEdgeResizer(m_window, nullptr, [this] { return m_bar->isMaximised(); });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestKdEdgeResizer::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// When the resize starts the pointer is already past the drag distance: the
// dragged edges catch up with it, the others stay.
void TestKdEdgeResizer::catchUpGeometry_data()
{
    QTest::addColumn<int>("edges");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("bottom down") << int(Qt::BottomEdge) << QPoint(7, 12) << QRect(100, 100, 400, 312);
    QTest::newRow("left outwards") << int(Qt::LeftEdge) << QPoint(-10, 3) << QRect(90, 100, 410, 300);
    QTest::newRow("top right corner") << int(Qt::TopEdge | Qt::RightEdge) << QPoint(8, -9) << QRect(100, 91, 408, 309);
    QTest::newRow("top left inwards, held at the minimum")
        << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(350, 280) << QRect(300, 200, 200, 200);
    QTest::newRow("bottom right inwards, held at the minimum")
        << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(-350, -280) << QRect(100, 100, 200, 200);
}

void TestKdEdgeResizer::catchUpGeometry()
{
    QFETCH(int, edges);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QCOMPARE(resizedGeometry(QRect(100, 100, 400, 300), Qt::Edges(edges), delta, QSize(200, 200)), expected);
}

void TestKdEdgeResizer::cursorOverBands_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("shape");

    QTest::newRow("left band") << QPoint(3, 150) << int(Qt::SizeHorCursor);
    QTest::newRow("right band") << QPoint(396, 150) << int(Qt::SizeHorCursor);
    QTest::newRow("top band, over the title bar") << QPoint(200, 3) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom band") << QPoint(200, 296) << int(Qt::SizeVerCursor);
    QTest::newRow("top left") << QPoint(3, 3) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom right") << QPoint(396, 296) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top right, over the close button") << QPoint(396, 3) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom left") << QPoint(3, 296) << int(Qt::SizeBDiagCursor);
    QTest::newRow("inside") << QPoint(200, 150) << int(Qt::ArrowCursor);
    QTest::newRow("outermost pixel, left") << QPoint(1, 150) << int(Qt::ArrowCursor);
}

void TestKdEdgeResizer::cursorOverBands()
{
    QFETCH(QPoint, pos);
    QFETCH(int, shape);

    move(QPoint(200, 150));
    move(pos);
    QCOMPARE(int(m_window->cursor().shape()), shape);
    // Back inside, the pointer is the ordinary one again.
    move(QPoint(200, 150));
    QCOMPARE(int(m_window->cursor().shape()), int(Qt::ArrowCursor));
}

// The top band covers the top rows of the title bar's buttons.
void TestKdEdgeResizer::clickInBandIsAClick()
{
    auto *close = m_bar->findChild<QPushButton *>(QStringLiteral("ButtonClose"));
    const QPoint inBand(close->mapTo(m_window, QPoint(close->width() / 2, 0)).x(), 3);
    QCOMPARE(m_window->childAt(inBand), close);
    QSignalSpy closing(m_bar, &VoTitleBar::signalButtonCloseClicked);

    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, inBand);
    // Held back until it is known whether this is a resize.
    QVERIFY(!close->isDown());
    move(inBand + QPoint(1, 0));
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, inBand + QPoint(1, 0));
    QCOMPARE(closing.count(), 1);
    QCOMPARE(m_window->size(), QSize(400, 300));

    // A drag that cannot become a resize is an ordinary press and release.
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, inBand);
    move(inBand + QPoint(QApplication::startDragDistance() + 2, 0));
    QVERIFY(close->isDown());
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, inBand);
    QCOMPARE(closing.count(), 2);
}

void TestKdEdgeResizer::doubleClickInBandReachesTitleBar()
{
    QSignalSpy maximise(m_bar, &VoTitleBar::signalButtonMaxClicked);
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(150, 3));
    QCOMPARE(maximise.count(), 1);
    QVERIFY(m_bar->isMaximised());
}

void TestKdEdgeResizer::noBandsWhileMaximised()
{
    QTest::mouseClick(m_bar->findChild<QPushButton *>(QStringLiteral("ButtonMax")), Qt::LeftButton);
    QVERIFY(m_bar->isMaximised());

    for (const QPoint pos : {QPoint(3, 150), QPoint(200, 3), QPoint(396, 296)}) {
        move(QPoint(200, 150));
        move(pos);
        QCOMPARE(int(m_window->cursor().shape()), int(Qt::ArrowCursor));
    }
    // A press on the restore button's top rows goes straight to it.
    auto *button = m_bar->findChild<QPushButton *>(QStringLiteral("ButtonRestore"));
    const QPoint top(button->mapTo(m_window, QPoint(button->width() / 2, 0)).x(), 3);
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, top);
    QVERIFY(button->isDown());
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, top);
    QVERIFY(!m_bar->isMaximised());
}

QTEST_MAIN(TestKdEdgeResizer)
#include "tst_kdedgeresizer.moc"
