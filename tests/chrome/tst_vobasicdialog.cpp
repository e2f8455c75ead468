/*
 * Drives a real dialog through its title bar to check which buttons it offers, that it can be
 * dragged but not maximised, and how closing ends it. The tests find the buttons by object name
 * and wait until the dialog is exposed before sending mouse input. Dialogs on the stack first
 * switch off deletion on close; the last test uses a heap dialog to see that deletion happen.
 */
#include "chrome/vobasicdialog.h"
#include "chrome/votitlebar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Smallest usable dialog: the top margin of 35 keeps the content below the title bar, and
// titleBar() hands the bar to the tests.
class TestDialog : public VoBasicDialog
{
public:
    explicit TestDialog(QWidget *parent = nullptr)
        : VoBasicDialog(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 35, 0, 0);
        layout->addWidget(new QLabel(QStringLiteral("content")));
        initTitleBar();
    }
    VoTitleBar *titleBar() const { return m_titleBar; }
};

// Gives null for an unknown name, and the callers use the result at once, so the names must match
// those set in the title bar.
QPushButton *button(VoTitleBar *bar, const char *name)
{
    return bar->findChild<QPushButton *>(name);
}

} // namespace

class TestVoBasicDialog : public QObject
{
    Q_OBJECT

private slots:
    void closeOnlyFrameless();
    void doubleClickChangesNothing();
    void dragAlwaysMoves();
    void closeRejectsAndDeletes();
};

void TestVoBasicDialog::closeOnlyFrameless()
{
    TestDialog dialog;
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowType(), Qt::Dialog);
    QVERIFY(dialog.testAttribute(Qt::WA_DeleteOnClose));
    // The dialog lives on the stack, so a close must not delete it.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    VoTitleBar *bar = dialog.titleBar();
    QVERIFY(button(bar, "ButtonClose")->isVisible());
    for (const char *name : {"ButtonMin", "ButtonRestore", "ButtonMax", "ButtonMenu"})
        QVERIFY2(!button(bar, name)->isVisible(), name);
}

void TestVoBasicDialog::doubleClickChangesNothing()
{
    TestDialog dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    const QRect normal(200, 150, 400, 300);
    dialog.setGeometry(normal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseDClick(dialog.titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 15));
    // No change is expected, so there is no condition to wait for; the pause gives an unwanted
    // resize time to show.
    QTest::qWait(50);
    QCOMPARE(dialog.geometry(), normal);
    QVERIFY(!button(dialog.titleBar(), "ButtonRestore")->isVisible());
}

void TestVoBasicDialog::dragAlwaysMoves()
{
    TestDialog dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.setGeometry(200, 150, 400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    VoTitleBar *bar = dialog.titleBar();
    // A double-click first, as a user might: it must not stop later drags.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(150, 15));
    const QPoint start = dialog.pos();

    // Both points are fixed on the screen before the press, because the bar moves along with the
    // dialog. The local position is worked out anew for each event.
    const QPoint from = bar->mapToGlobal(QPoint(150, 15));
    const QPoint to = from + QPoint(-40, 25);
    for (auto step : {std::make_pair(QEvent::MouseButtonPress, from), std::make_pair(QEvent::MouseMove, to),
                      std::make_pair(QEvent::MouseButtonRelease, to)}) {
        // A mouse event reports the buttons held after it, so none on release.
        const Qt::MouseButtons held = step.first == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(step.first, bar->mapFromGlobal(step.second), step.second, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    }
    QCOMPARE(dialog.pos(), start + QPoint(-40, 25));
}

void TestVoBasicDialog::closeRejectsAndDeletes()
{
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QPointer<TestDialog> dialog = new TestDialog(&parent);
    QPushButton *close = button(dialog->titleBar(), "ButtonClose");
    // exec() blocks, so the click is queued first and runs inside the dialog's own event loop.
    QTimer::singleShot(0, close, [dialog, close] {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(close, Qt::LeftButton);
    });
    // Guard against a close that does not end the modal run.
    QTimer::singleShot(5000, &parent, [dialog] {
        // Accepted differs from the result expected below, so a timeout fails the test.
        if (dialog)
            dialog->done(QDialog::Accepted);
    });

    QCOMPARE(dialog->exec(), int(QDialog::Rejected));
    // Delivers a deletion still queued, as no event loop is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
}

QTEST_MAIN(TestVoBasicDialog)
#include "tst_vobasicdialog.moc"
