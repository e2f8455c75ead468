/*
 * Checks how the window treats a recording whose index was cut off: its route still reaches the
 * map, and the menu on its row leads to a repaired copy in the list. The two recordings are
 * written once to a folder that both tests share, one whole and one truncated before its index.
 * Each test opens the window and loads what it needs from there. Menus and dialogs are driven by
 * timers set before the input that opens them, since that input may not return until they close.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "filelist/kddevicetreeview.h"
#include "mappages/pagetesting.h"
#include "playbackfixtures.h"
#include "track/routepoints.h"
#include "track/vofileinfomodel.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace PlaybackFixtures;

class TestRepairMenu : public PlaybackWindowTest
{
    Q_OBJECT

private:
    KdDeviceTreeView *view() const { return m_window->findChild<KdDeviceTreeView *>(); }
    // Right-clicks the row and, while its menu is up, runs inMenu on it.
    void withRowMenu(int row, const std::function<void(QMenu *)> &inMenu);

private slots:
    void initTestCase();
    void routeShowsWithoutTheIndex();
    void repairFromTheRowsMenu();
};

void TestRepairMenu::initTestCase()
{
    QVERIFY(useOwnFolders());
    // Qt's own file dialog is a widget, so the test can find it as the active modal widget, read
    // its selection and send it keys.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QString reference = m_dir.filePath(QStringLiteral("2024_0412_101400.MP4"));
    QVERIFY(makeRecording(m_dir.path(), QStringLiteral("2024_0412_101400.MP4"), drive(8)));
    QVERIFY(makeRecording(m_dir.path(), QStringLiteral("whole.tmp"), drive(8)));
    QFile whole(m_dir.filePath(QStringLiteral("whole.tmp")));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(m_dir.filePath(QStringLiteral("2024_0412_101500.MP4")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // In an MP4 a box starts with a four-byte size followed by its type. With "moov" found at
    // offset 5000, the box begins at 4996, so the copy keeps bytes 0 to 4995 and ends just before
    // the index.
    cut.write(bytes.left(bytes.lastIndexOf("moov") - 4));
    cut.close();
    // The reference is the earlier, as the camera wrote them.
    QFile earlier(reference);
    // Setting a file time needs an open file. ReadWrite keeps the contents, where WriteOnly alone
    // would truncate the recording.
    QVERIFY(earlier.open(QIODevice::ReadWrite));
    QVERIFY(earlier.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
}

void TestRepairMenu::withRowMenu(int row, const std::function<void(QMenu *)> &inMenu)
{
    bool shown = false;
    // Set before the click so that it can still fire if the menu runs its own event loop. The
    // callback has to close the menu or trigger an entry, and a missing menu leaves shown false. A
    // failed check below returns from this helper only, so callers verify what their callback
    // collected.
    QTimer::singleShot(300, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        shown = menu;
        if (menu)
            inMenu(menu);
    });
    QWidget *viewport = view()->viewport();
    const QPoint at = view()->visualRect(shownRecordingRow(view(), row)).center();
    // The window system turns a right press into the menu request.
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, viewport->mapTo(m_window.get(), at));
    QTRY_VERIFY(shown);
}

// The recording cut short does not play, but the route found without its
// index stays on the map while nothing else plays.
void TestRepairMenu::routeShowsWithoutTheIndex()
{
    QVERIFY(openActiveWindow());
    m_window->openFiles({m_dir.filePath(QStringLiteral("2024_0412_101500.MP4"))});
    QCOMPARE(m_window->fileList().size(), 1);
    const VoFileInfoModel *cut = m_window->fileList().first();
    QTRY_VERIFY_WITH_TIMEOUT(cut->m_trackReady, 10000);
    const int points = routeIndices(cut->samples()).size();
    // The script below gives 0 when no route line is on the map, so a count above 1 makes sure
    // that only a drawn line can match.
    QVERIFY(points > 1);
    QWebEnginePage *map = m_window->findChild<QWebEngineView *>(QStringLiteral("webview"))->page();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(map, QStringLiteral("typeof routeLine !== 'undefined' && overlays.indexOf(routeLine) >= 0"
                                                           " ? routeLine.getLatLngs().length : 0"))
                                  .toInt(),
                              points, 15000);
}

// Only the recording cut short offers a repair; the dialog proposes the
// healthy recording beside it, and the repaired file joins the list.
void TestRepairMenu::repairFromTheRowsMenu()
{
    QVERIFY(openActiveWindow());
    m_window->openFiles({m_dir.filePath(QStringLiteral("2024_0412_101400.MP4")),
                         m_dir.filePath(QStringLiteral("2024_0412_101500.MP4"))});
    QCOMPARE(m_window->fileList().size(), 2);

    QStringList healthyMenu;
    withRowMenu(0, [&](QMenu *menu) {
        for (QAction *action : menu->actions())
            healthyMenu << action->text();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    // Without this, a menu that never opened would leave the list empty and pass the next check.
    QVERIFY(!healthyMenu.isEmpty());
    QVERIFY(!healthyMenu.contains(QStringLiteral("修复…")));

    QString proposed;
    withRowMenu(1, [&](QMenu *menu) {
        // Down to the entry, as the keyboard goes through a menu.
        for (int i = 0; i < menu->actions().size() && (!menu->activeAction()
                                                       || menu->activeAction()->text() != QStringLiteral("修复…")); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        // Scheduled before Return is pressed, because the file dialog may block that call. It
        // accepts the proposed file unchanged, and an empty selection gives an empty string, which
        // fails the comparison below.
        QTimer::singleShot(500, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            proposed = dialog->selectedFiles().value(0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTRY_COMPARE(proposed, m_dir.filePath(QStringLiteral("2024_0412_101400.MP4")));
    // Two recordings were opened, so the third entry is the repaired one; the wait allows up to 30
    // seconds for the repair.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->fileList().size(), 3, 30000);
    const QString repaired = m_dir.filePath(QStringLiteral("2024_0412_101500_repaired.MP4"));
    QVERIFY(QFile::exists(repaired));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("2024_0412_101500_repaired.repair.txt"))));
    auto *notice = m_window->findChild<QLabel *>(QStringLiteral("label_notice"));
    QVERIFY2(notice && notice->text().startsWith(QStringLiteral("已修复 2024_0412_101500.MP4：")),
             qPrintable(notice ? notice->text() : QString()));
    // A hidden dialog would still be found as a child, so this passes only once the progress
    // dialog has been destroyed.
    QTRY_VERIFY(!m_window->findChild<QProgressDialog *>());
}

QTEST_MAIN(TestRepairMenu)
#include "tst_repairmenu.moc"
