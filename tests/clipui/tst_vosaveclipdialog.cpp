/*
 * Drives the dialog for saving a clip through its widgets, as a user would, and judges it by its
 * messages and by the files it leaves. init() opens a new dialog on the range 1.5–2.5 s for each
 * test, with an output folder of its own, while the trip is made once. Saving goes on after the
 * click returns, so the tests poll the message label for up to 20 seconds. cleanup() waits until
 * the dialog is gone before it removes the folder.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "clipfixtures.h"
#include "clipui/vosaveclipdialog.h"
#include "track/vogpsmodel.h"

using namespace ClipFixtures;

class TestVoSaveClipDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void offersTheRangeWithItsCut();
    void savesTypedRange();
    void failureShowsItsReason();
    void cancelLeavesNothing();
    void badTimeIsRefused();

private:
    // Finds a widget by type and object name. A wrong name ends the whole run through qFatal(), so
    // callers may use the result without a null check.
    template <typename T>
    T *child(const char *name) const
    {
        T *widget = m_dialog->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // Replaces the field's text by typing, as a user would, and leaves it.
    void type(const char *field, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(field);
        click(edit);
        // The keys go to whichever widget has the focus, which is why init() waits for the window
        // to become active. Without Ctrl+A the new text would be added to the old.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QString message() const { return child<QLabel>("label_message")->text(); }

    QTemporaryDir m_dir;
    QStringList m_trip;
    QTemporaryDir *m_out = nullptr;
    QPointer<VoSaveClipDialog> m_dialog;
};

void TestVoSaveClipDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_trip = makeTrip(m_dir.path(), 2);
}

void TestVoSaveClipDialog::init()
{
    m_out = new QTemporaryDir;
    ClipDialogSetup setup;
    setup.recordings = m_trip;
    setup.tripLength = 2 * kRecordingSeconds;
    setup.start = 1.5;
    setup.end = 2.5;
    setup.clipPath = QDir(m_out->path()).filePath("incident.mp4");
    setup.speedText = [](const VoGPSModel &s) { return QStringLiteral("%1 Km/h").arg(int(s.speedKmh())); };
    m_dialog = new VoSaveClipDialog(setup);
    m_dialog->show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestVoSaveClipDialog::cleanup()
{
    if (m_dialog)
        m_dialog->close();
    // Closing makes the dialog delete itself, possibly only once the event loop runs; the QPointer
    // turns null when that has happened.
    QTRY_VERIFY(m_dialog.isNull());
    delete m_out;
}

void TestVoSaveClipDialog::offersTheRangeWithItsCut()
{
    QVERIFY(!m_dialog->isModal());
    QCOMPARE(child<QLineEdit>("lineEdit_start")->text(), QStringLiteral("0:01.5"));
    QCOMPARE(child<QLineEdit>("lineEdit_end")->text(), QStringLiteral("0:02.5"));
    // Key frames every second: 1.5–2.5 s becomes 1–3 s.
    const QString note = child<QLabel>("label_cutNote")->text();
    QVERIFY2(note.contains("1.0") && note.contains("0:01.0") && note.contains("0:03.0"), qPrintable(note));
    // Both ways of writing a time are accepted, plain seconds and minutes with seconds. 2 s and 3
    // s are key frames, so the note now says that the cut is exact.
    type("lineEdit_start", "2");
    type("lineEdit_end", "0:03");
    QVERIFY2(child<QLabel>("label_cutNote")->text().contains("正好"), qPrintable(child<QLabel>("label_cutNote")->text()));
    click(child<QRadioButton>("radioBtn_overlay"));
    QVERIFY(child<QWidget>("comboBox_preset")->isEnabled());
}

void TestVoSaveClipDialog::savesTypedRange()
{
    type("lineEdit_start", "3.5");
    type("lineEdit_end", "0:05.5");
    click(child<QPushButton>("pushBtn_save"));
    QTRY_VERIFY_WITH_TIMEOUT(message().startsWith("已保存"), 20000);
    // 3.5–5.5 s is widened to the key frames around it, 3–6 s, hence three seconds' worth of
    // pictures below.
    QVERIFY2(message().contains("0:03.0") && message().contains("0:06.0"), qPrintable(message()));
    QCOMPARE(entries(m_out->path()),
             QStringList({"incident.csv", "incident.gpx", "incident.manifest.txt", "incident.mp4"}));
    QCOMPARE(frameHashes(QDir(m_out->path()).filePath("incident.mp4")).size(), 3 * kFramesPerSecond);
    const QProgressBar *bar = child<QProgressBar>("progressBar");
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(child<QPushButton>("pushBtn_save")->isEnabled());
}

void TestVoSaveClipDialog::failureShowsItsReason()
{
    type("lineEdit_path", QDir(m_out->path()).filePath("missing/incident.mp4"));
    click(child<QPushButton>("pushBtn_save"));
    QTRY_VERIFY_WITH_TIMEOUT(message().startsWith("无法保存片段"), 20000);
    QVERIFY2(message().contains("No such file or directory"), qPrintable(message()));
    QCOMPARE(entries(m_out->path()), QStringList());
}

void TestVoSaveClipDialog::cancelLeavesNothing()
{
    type("lineEdit_start", "0");
    type("lineEdit_end", "8");
    click(child<QRadioButton>("radioBtn_overlay"));
    click(child<QPushButton>("pushBtn_save"));
    // Checked straight after the click: the button that closes the idle dialog has to offer
    // cancelling as soon as saving starts, and it gets its old label back at the end.
    QCOMPARE(child<QPushButton>("pushBtn_cancel")->text(), QStringLiteral("取消"));
    click(child<QPushButton>("pushBtn_cancel"));
    QTRY_VERIFY_WITH_TIMEOUT(message().startsWith("已取消"), 20000);
    QCOMPARE(entries(m_out->path()), QStringList());
    QCOMPARE(child<QPushButton>("pushBtn_cancel")->text(), QStringLiteral("关闭"));
}

void TestVoSaveClipDialog::badTimeIsRefused()
{
    type("lineEdit_end", "soon");
    // Leaving the field is enough to bring up the message, which shows a time in the accepted
    // form. Clicking save afterwards must not start anything.
    QVERIFY2(message().contains("1:23.4"), qPrintable(message()));
    click(child<QPushButton>("pushBtn_save"));
    QVERIFY(child<QPushButton>("pushBtn_save")->isEnabled());
    // 1 s is a valid time but lies before the start at 1.5 s, so the complaint is now about the
    // order.
    type("lineEdit_end", "1");
    QVERIFY2(message().contains("晚于"), qPrintable(message()));
    QCOMPARE(entries(m_out->path()), QStringList());
}

QTEST_MAIN(TestVoSaveClipDialog)
#include "tst_vosaveclipdialog.moc"
