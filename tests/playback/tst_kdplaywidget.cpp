/*
 * Drives a real KdPlayWidget with synthetic mouse, wheel and key events and with hand-made I420
 * frames, and checks its zoom, its signals and the pixels it draws. The tests look up the inner
 * widgets by object name and compare the zoom frame's geometry with the renderer's view rectangle,
 * which have to agree. Zooming needs startVideo() first. The expected rectangles rest on the 800 x
 * 480 size that init() sets: a zoom step adds a sixteenth of the width and height on each side,
 * here 50 and 30 pixels.
 */
#include "playback/kdplaywidget.h"
#include "playback/voopenglwidget.h"

#include "deliverframe.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

// Lets the button type be stored in a QVariant, which the test data column in doubleClick_data()
// needs.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

struct Parts {
    VoOpenGLWidget *renderer;
    QWidget *frame;
    QWidget *indicator;
    QLabel *label;
};

// Finds the parts by object name, so renaming one of them in the widget yields a null pointer
// here; formAfterSetup() checks for that.
Parts partsOf(KdPlayWidget &widget)
{
    return {widget.findChild<VoOpenGLWidget *>("widget_opengl"), widget.findChild<QWidget *>("widget_show_rgb"),
            widget.findChild<QWidget *>("widget_zoom"), widget.findChild<QLabel *>("label_zoom")};
}

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // sendEvent() delivers before it returns, so callers can check the result on the next line. An
    // event the target ignores goes on to its parent, as real mouse input does.
    QApplication::sendEvent(target, &event);
}

void sendWheel(QWidget *target, int delta)
{
    // The position does not matter to the rectangles expected here: wheel zoom grows the picture
    // evenly on its sides, as the buttons do. A delta of 120 is one notch of a usual wheel.
    const QPoint pos(10, 10);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

QByteArray whiteFrame(int width, int height)
{
    // I420 holds a full-size luma plane followed by two quarter-size chroma planes, hence 3/2
    // bytes per pixel: 16 x 8 takes 192 bytes, 128 of luma and 64 of chroma. Chroma 128 is
    // neutral, so luma 255 alone makes it white.
    QByteArray frame(width * height * 3 / 2, char(128));
    std::fill_n(frame.data(), width * height, char(255));
    return frame;
}

} // namespace

class TestKdPlayWidget : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void formAfterSetup();
    void zoomSteps_data();
    void zoomSteps();
    void wheelZooms();
    void inactiveVideoIgnoresZoom();
    void panClampsAtBothEdges();
    void resizeWhileZoomedFits();
    void stopKeepsZoomUntilResize();
    void doubleClick_data();
    void doubleClick();
    void keys_data();
    void keys();
    void contextMenuRequest();
    void framesReachTheRenderer();
    void zoomedPictureIsTheVisiblePartOfTheWhole_data();
    void zoomedPictureIsTheVisiblePartOfTheWhole();
    void fullScreenWindowRoundTrip();

private:
    // Guarded: a failing full-screen test leaves it owned by its host.
    QPointer<KdPlayWidget> m_widget;
};

void TestKdPlayWidget::init()
{
    m_widget = new KdPlayWidget;
    m_widget->resize(800, 480);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget));
    // Stops here if the window system gave another size, as the rectangles in the tests would then
    // not hold.
    QCOMPARE(m_widget->size(), QSize(800, 480));
}

void TestKdPlayWidget::cleanup()
{
    // The pointer is null if a host widget has already deleted the play widget, and deleting null
    // does nothing.
    delete m_widget;
}

void TestKdPlayWidget::formAfterSetup()
{
    const Parts parts = partsOf(*m_widget);
    QVERIFY(parts.renderer && parts.frame && parts.indicator && parts.label);
    QCOMPARE(m_widget->objectName(), QStringLiteral("KdPlayWidget"));
    QCOMPARE(m_widget->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(parts.renderer->isVisible());
    QVERIFY(!parts.frame->isVisible());
    QVERIFY(!parts.indicator->isVisible());
    QCOMPARE(parts.renderer->geometry(), QRect(0, 0, 800, 480));
    // The indicator keeps 10 pixels from the right and bottom edges: 761 + 29 = 790 and 445 + 25 =
    // 470.
    QCOMPARE(parts.indicator->geometry(), QRect(761, 445, 29, 25));
    // Bottom to top: zoom frame, renderer, indicator.
    const QObjectList children = m_widget->children();
    // Qt paints siblings in the order of the child list, so a later child lies on top.
    QVERIFY(children.indexOf(parts.frame) < children.indexOf(parts.renderer));
    QVERIFY(children.indexOf(parts.renderer) < children.indexOf(parts.indicator));
    QVERIFY(m_widget->keepVideoAspect());
    m_widget->setKeepVideoAspect(false);
    // The setting made on the play widget has to arrive at the renderer.
    QVERIFY(!parts.renderer->keepVideoAspect());
}

void TestKdPlayWidget::zoomSteps_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("label");

    // At level n the rectangle starts at (-50n, -30n) and measures 800 + 100n by 480 + 60n, so its
    // centre stays that of the widget.
    QTest::newRow("one in") << "+" << QRect(-50, -30, 900, 540) << "1X";
    QTest::newRow("two in") << "++" << QRect(-100, -60, 1000, 600) << "2X";
    // Level 14 is the last one: 50 x 14 = 700 and 30 x 14 = 420 pixels beyond each side, 2200 x
    // 1320 in total.
    QTest::newRow("fifteen in stays at 14") << QString(15, '+') << QRect(-700, -420, 2200, 1320) << "14X";
    QTest::newRow("two in, one out") << "++-" << QRect(-50, -30, 900, 540) << "1X";
    QTest::newRow("two in, two out") << "++--" << QRect(0, 0, 800, 480) << "";
    QTest::newRow("out at level 0") << "-" << QRect(0, 0, 800, 480) << "";
    // The fifteenth step must not be counted silently: if it were, one step out would lead to 14X
    // and not to 13X.
    QTest::newRow("fifteen in, one out") << QString(15, '+') + '-' << QRect(-650, -390, 2100, 1260) << "13X";
}

void TestKdPlayWidget::zoomSteps()
{
    QFETCH(QString, steps);
    QFETCH(QRect, rect);
    QFETCH(QString, label);

    const Parts parts = partsOf(*m_widget);
    m_widget->startVideo();
    for (const QChar step : steps) {
        if (step == '+')
            m_widget->on_pushBtn_zoomAdd_clicked();
        else
            m_widget->on_pushBtn_zoomMin_clicked();
    }
    QCOMPARE(parts.frame->geometry(), rect);
    QCOMPARE(parts.renderer->viewRect(), rect);
    QCOMPARE(parts.label->text(), label);
    // The indicator shows exactly when there is a level to name; at level 0 the label is empty and
    // the indicator hidden.
    QCOMPARE(parts.indicator->isVisible(), !label.isEmpty());
}

void TestKdPlayWidget::wheelZooms()
{
    const Parts parts = partsOf(*m_widget);
    m_widget->startVideo();
    sendWheel(m_widget, 120);
    QCOMPARE(parts.renderer->viewRect(), QRect(-50, -30, 900, 540));
    QCOMPARE(parts.label->text(), QStringLiteral("1X"));
    sendWheel(m_widget, -120);
    QCOMPARE(parts.renderer->viewRect(), QRect(0, 0, 800, 480));
    QVERIFY(!parts.indicator->isVisible());
}

void TestKdPlayWidget::inactiveVideoIgnoresZoom()
{
    const Parts parts = partsOf(*m_widget);
    // Before startVideo() neither the button nor the wheel may change anything.
    m_widget->on_pushBtn_zoomAdd_clicked();
    sendWheel(m_widget, 120);
    QCOMPARE(parts.renderer->viewRect(), QRect(0, 0, 800, 480));
    QVERIFY(!parts.indicator->isVisible());

    m_widget->startVideo();
    m_widget->on_pushBtn_zoomAdd_clicked();
    m_widget->stopVideo();
    // After stopVideo() both directions are ignored, while the level reached before stays in
    // place.
    m_widget->on_pushBtn_zoomAdd_clicked();
    m_widget->on_pushBtn_zoomMin_clicked();
    QCOMPARE(parts.label->text(), QStringLiteral("1X"));
    QCOMPARE(parts.renderer->viewRect(), QRect(-50, -30, 900, 540));
}

void TestKdPlayWidget::panClampsAtBothEdges()
{
    const Parts parts = partsOf(*m_widget);
    m_widget->startVideo();
    m_widget->on_pushBtn_zoomAdd_clicked();
    m_widget->on_pushBtn_zoomAdd_clicked();
    QCOMPARE(parts.renderer->viewRect(), QRect(-100, -60, 1000, 600));

    // As with a real mouse, the events go to the picture under the pointer
    // and reach the play widget by propagation; pos is in play widget terms.
    auto drag = [&](QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // Converts from play widget to renderer coordinates, so the positions below can be read
        // against the widget's 800 x 480.
        sendMouse(parts.renderer, type, parts.renderer->mapFrom(m_widget, pos), button, buttons);
    };

    drag(QEvent::MouseButtonPress, QPoint(400, 240), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(m_widget->cursor().shape(), Qt::ClosedHandCursor);
    // The picture follows the pointer: 30 right and 20 up take the corner from (-100, -60) to
    // (-70, -80).
    drag(QEvent::MouseMove, QPoint(430, 220), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(parts.renderer->viewRect(), QRect(-70, -80, 1000, 600));
    drag(QEvent::MouseMove, QPoint(3000, 2000), Qt::NoButton, Qt::LeftButton);
    // The top left corner never moves inside the widget, which would bare a strip at the edge, so
    // the far drag ends at 0, 0.
    QCOMPARE(parts.renderer->viewRect(), QRect(0, 0, 1000, 600));
    drag(QEvent::MouseMove, QPoint(-3000, -2000), Qt::NoButton, Qt::LeftButton);
    // The opposite limit is the widget size less the picture size: 800 - 1000 = -200 and 480 - 600
    // = -120.
    QCOMPARE(parts.renderer->viewRect(), QRect(-200, -120, 1000, 600));
    QCOMPARE(parts.frame->geometry(), parts.renderer->viewRect());
    drag(QEvent::MouseButtonRelease, QPoint(-3000, -2000), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(m_widget->cursor().shape(), Qt::ArrowCursor);

    // A drag with another button does not pan.
    drag(QEvent::MouseButtonPress, QPoint(400, 240), Qt::RightButton, Qt::RightButton);
    // By the left button this move of 100, 60 would lead to (-100, -60), which is within the
    // limits, so an unchanged rectangle is not the work of the clamp.
    drag(QEvent::MouseMove, QPoint(500, 300), Qt::NoButton, Qt::RightButton);
    QCOMPARE(parts.renderer->viewRect(), QRect(-200, -120, 1000, 600));
}

void TestKdPlayWidget::resizeWhileZoomedFits()
{
    const Parts parts = partsOf(*m_widget);
    m_widget->startVideo();
    for (int i = 0; i < 3; ++i)
        m_widget->on_pushBtn_zoomAdd_clicked();
    // A new size drops the zoom instead of scaling it: view, frame, label and indicator go back to
    // level 0 at once, and the indicator moves to the new corner.
    m_widget->resize(640, 400);
    QCOMPARE(parts.renderer->viewRect(), QRect(0, 0, 640, 400));
    QCOMPARE(parts.frame->geometry(), QRect(0, 0, 640, 400));
    QCOMPARE(parts.label->text(), QString());
    QVERIFY(!parts.indicator->isVisible());
    QCOMPARE(parts.indicator->geometry(), QRect(601, 365, 29, 25));

    // Back at level 0: the next step is 1X of the new size.
    m_widget->on_pushBtn_zoomAdd_clicked();
    // A step is now 640 / 16 = 40 and 400 / 16 = 25 pixels on each side.
    QCOMPARE(parts.renderer->viewRect(), QRect(-40, -25, 720, 450));
    QCOMPARE(parts.label->text(), QStringLiteral("1X"));
}

void TestKdPlayWidget::stopKeepsZoomUntilResize()
{
    const Parts parts = partsOf(*m_widget);
    m_widget->startVideo();
    m_widget->on_pushBtn_zoomAdd_clicked();
    m_widget->on_pushBtn_zoomAdd_clicked();
    m_widget->stopVideo();
    // Stopping alone leaves the zoom and its indicator as they were.
    QCOMPARE(parts.renderer->viewRect(), QRect(-100, -60, 1000, 600));
    QVERIFY(parts.indicator->isVisible());

    // A resize while stopped fits the picture and drops the stale indicator.
    m_widget->resize(640, 400);
    QCOMPARE(parts.renderer->viewRect(), QRect(0, 0, 640, 400));
    QVERIFY(!parts.indicator->isVisible());
    QCOMPARE(parts.label->text(), QString());
    m_widget->startVideo();
    m_widget->on_pushBtn_zoomAdd_clicked();
    QCOMPARE(parts.label->text(), QStringLiteral("1X"));
}

void TestKdPlayWidget::doubleClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("onRenderer");
    QTest::addColumn<int>("signals");

    QTest::newRow("left on the play widget") << Qt::LeftButton << false << 1;
    // The picture covers the play widget, so a double click on it has to reach the play widget
    // too, and signal once, not once per widget.
    QTest::newRow("left on the picture") << Qt::LeftButton << true << 1;
    QTest::newRow("right does not") << Qt::RightButton << true << 0;
    QTest::newRow("middle does not") << Qt::MiddleButton << false << 0;
}

void TestKdPlayWidget::doubleClick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, onRenderer);

    QSignalSpy fullscreen(m_widget, &KdPlayWidget::enterFullscreenSignal);
    QWidget *target = onRenderer ? static_cast<QWidget *>(partsOf(*m_widget).renderer) : m_widget;
    sendMouse(target, QEvent::MouseButtonDblClick, QPoint(100, 100), button, button);
    // QTEST compares with the value of the named column in the current row.
    QTEST(fullscreen.count(), "signals");
}

void TestKdPlayWidget::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("fullscreenSignals");
    // Holds the key code the signal must carry, or 0 when the key must not be forwarded.
    QTest::addColumn<int>("forwarded");

    // Escape is signalled only in full screen; fullScreenWindowRoundTrip() covers that case.
    QTest::newRow("Escape outside full screen is the window's") << int(Qt::Key_Escape) << 0 << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << int(Qt::Key_Space);
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << int(Qt::Key_Left);
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << int(Qt::Key_Up);
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << int(Qt::Key_Right);
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << int(Qt::Key_Down);
    QTest::newRow("other keys do nothing") << int(Qt::Key_A) << 0 << 0;
}

void TestKdPlayWidget::keys()
{
    QFETCH(int, key);
    QFETCH(int, fullscreenSignals);
    QFETCH(int, forwarded);

    QSignalSpy fullscreen(m_widget, &KdPlayWidget::enterFullscreenSignal);
    QSignalSpy keys(m_widget, &KdPlayWidget::playWidgetKeyEventSignal);
    QTest::keyClick(m_widget, Qt::Key(key));
    QCOMPARE(fullscreen.count(), fullscreenSignals);
    QCOMPARE(keys.count(), forwarded ? 1 : 0);
    if (forwarded)
        QCOMPARE(keys.at(0).at(0).toInt(), forwarded);
}

void TestKdPlayWidget::contextMenuRequest()
{
    QSignalSpy menu(m_widget, &KdPlayWidget::showCustomMenuSignal);
    QWidget *renderer = partsOf(*m_widget).renderer;
    // Sent to the picture, but the signal has to come from the play widget and carry the play
    // widget's own pointer, not the renderer's.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), renderer->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(renderer, &event);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).value<void *>(), static_cast<void *>(m_widget));
}

void TestKdPlayWidget::framesReachTheRenderer()
{
    VoOpenGLWidget *renderer = partsOf(*m_widget).renderer;
    const QByteArray frame = whiteFrame(16, 8);
    m_widget->startVideo();
    deliverFrame(*m_widget, frame, 16, 8);
    // 16 x 8 in 800 x 480 keeps its aspect: picture 800 x 400, bars of 40.
    QImage image = renderer->grabFramebuffer();
    QCOMPARE(image.pixelColor(400, 240), QColor(Qt::white));
    // Row 20 lies in the upper bar, which covers rows 0 to 39.
    QCOMPARE(image.pixelColor(400, 20).rgb(), QColor(Qt::black).rgb());

    m_widget->setKeepVideoAspect(false);
    // No new frame is delivered: the renderer has to draw the one it keeps again, now stretched
    // over the bars.
    image = renderer->grabFramebuffer();
    QCOMPARE(image.pixelColor(400, 20), QColor(Qt::white));
}

void TestKdPlayWidget::zoomedPictureIsTheVisiblePartOfTheWhole_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<bool>("keepAspect");
    QTest::newRow("level 14, centred") << 14 << QPoint() << true;
    QTest::newRow("level 14, dragged to the top left corner") << 14 << QPoint(5000, 5000) << true;
    // Level 5 starts at (-250, -150) with 1300 x 780, and the drag takes it to (-370, -80), inside
    // the limits of -500 and -300, so this row tests an unclamped offset.
    QTest::newRow("level 5, dragged, filling") << 5 << QPoint(-120, 70) << false;
}

// The renderer stays the widget's size and draws only the visible part of
// the zoomed picture: the same pixels as drawing the whole zoomed picture in
// a renderer of that size and cutting out what the widget shows.
void TestKdPlayWidget::zoomedPictureIsTheVisiblePartOfTheWhole()
{
    QFETCH(int, level);
    QFETCH(QPoint, drag);
    QFETCH(bool, keepAspect);
    // A 64 x 48 frame with detail everywhere: diagonal luma ramps and
    // chroma stripes.
    const int w = 64;
    const int h = 48;
    QByteArray frame(w * h * 3 / 2, Qt::Uninitialized);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame[y * w + x] = char((x * 7 + y * 5) % 256);
    for (int i = 0; i < w * h / 4; ++i) {
        // The chroma planes are 32 x 24, the second starting at w * h * 5 / 4. The first changes
        // between its left and right half, the second from row to row, so a mix-up of planes or
        // axes changes the colours.
        frame[w * h + i] = char(i % 32 < 16 ? 90 : 170);
        frame[w * h * 5 / 4 + i] = char((i / 32) % 2 ? 100 : 160);
    }

    Parts parts = partsOf(*m_widget);
    m_widget->setKeepVideoAspect(keepAspect);
    m_widget->startVideo();
    // Delivered before the zoom steps and not again, so zooming has to work on the frame the
    // renderer already has.
    deliverFrame(*m_widget, frame, w, h);
    for (int i = 0; i < level; ++i)
        m_widget->on_pushBtn_zoomAdd_clicked();
    // A null point means no drag, and the picture stays centred.
    if (!drag.isNull()) {
        sendMouse(m_widget, QEvent::MouseButtonPress, QPoint(400, 240), Qt::LeftButton, Qt::LeftButton);
        sendMouse(m_widget, QEvent::MouseMove, QPoint(400, 240) + drag, Qt::NoButton, Qt::LeftButton);
        sendMouse(m_widget, QEvent::MouseButtonRelease, QPoint(400, 240) + drag, Qt::LeftButton, Qt::NoButton);
    }
    const QRect zoomed = parts.frame->geometry();
    QCOMPARE(parts.label->text(), QStringLiteral("%1X").arg(level));
    // Even at level 14 the renderer itself must not grow; only its view rectangle does.
    QCOMPARE(parts.renderer->size(), m_widget->size());
    QCOMPARE(parts.renderer->viewRect(), zoomed);
    const QImage shown = parts.renderer->grabFramebuffer();

    VoOpenGLWidget whole;
    whole.setKeepVideoAspect(keepAspect);
    whole.resize(zoomed.size());
    whole.show();
    QVERIFY(QTest::qWaitForWindowExposed(&whole));
    deliverFrame(whole, frame, w, h);
    // The negated corner is where the visible part starts in the whole picture: (-700, -420) at
    // level 14 gives a cut of 800 x 480 at (700, 420).
    const QImage reference = whole.grabFramebuffer().copy(QRect(-zoomed.topLeft(), m_widget->size()));
    QCOMPARE(shown.size(), reference.size());

    int worst = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            // Keeps the largest difference of any colour channel over the picture; up to 2 of 255
            // is let through for rounding between the two drawings.
            worst = qMax(worst, qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
        }
    }
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
}

void TestKdPlayWidget::fullScreenWindowRoundTrip()
{
    // Full screen turns the play widget into a window of its own and back.
    QWidget host;
    QVBoxLayout layout(&host);
    // The host owns the play widget from here on, and would delete it on an early return.
    m_widget->setParent(&host);
    layout.addWidget(m_widget);
    host.resize(640, 400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    VoOpenGLWidget *renderer = partsOf(*m_widget).renderer;
    const QByteArray frame = whiteFrame(16, 8);
    m_widget->setKeepVideoAspect(false);
    m_widget->startVideo();
    deliverFrame(*m_widget, frame, 16, 8);
    QCOMPARE(renderer->grabFramebuffer().pixelColor(10, 10), QColor(Qt::white));

    m_widget->setWindowFlags(Qt::Dialog);
    // Changing the window flags hides a widget, so it has to be shown again here and on the way
    // back.
    m_widget->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget));
    // The renderer gets its full-screen size from a later resize, so it is polled before the
    // pixels are read.
    QTRY_COMPARE(renderer->size(), m_widget->size());
    deliverFrame(*m_widget, frame, 16, 8);
    QCOMPARE(renderer->grabFramebuffer().pixelColor(10, 10), QColor(Qt::white));
    QSignalSpy leave(m_widget, &KdPlayWidget::enterFullscreenSignal);
    // In full screen Escape does emit the signal, which here asks to leave.
    QTest::keyClick(m_widget, Qt::Key_Escape);
    QCOMPARE(leave.count(), 1);

    m_widget->setWindowFlags(Qt::Widget);
    m_widget->showNormal();
    QTRY_VERIFY(m_widget->isVisible());
    deliverFrame(*m_widget, frame, 16, 8);
    QCOMPARE(renderer->grabFramebuffer().pixelColor(10, 10), QColor(Qt::white));

    // Takes the play widget back from the host, which is destroyed at the end of this function,
    // and leaves it to cleanup().
    m_widget->setParent(nullptr);
}

QTEST_MAIN(TestKdPlayWidget)
#include "tst_kdplaywidget.moc"
