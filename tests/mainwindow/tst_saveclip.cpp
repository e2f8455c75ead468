/*
 * Checks which time range the save-clip dialog offers when it is opened from the picture or from
 * the file list. Two ten-second recordings form one trip of 20 seconds, and the dialog's times
 * count from the start of that trip. Each test gets a new window with both files loaded and their
 * tracks ready, brings the player to a known position if it needs one, opens the dialog through a
 * context menu and reads its two time fields.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "clip/cliptimeline.h"
#include "clipui/vosaveclipdialog.h"
#include "filelist/kdplaylistmodel.h"
#include "playback/kdplaywidget.h"
#include "playback/voprogressslider.h"
#include "playbackfixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <vlc/vlc.h>

using namespace PlaybackFixtures;

class TestSaveClip : public PlaybackWindowTest
{
    Q_OBJECT

private:
    QString m_first;
    QString m_second;

    VoProgressSlider *slider() const { return m_window->findChild<VoProgressSlider *>("horizontalSlider_progress"); }
    qint64 time() const { return libvlc_media_player_get_time(m_window->player()->handle()); }
    VoFileInfoModel *listed(const QString &path) const;
    // Plays the file, paused at ms.
    void pausedAt(VoFileInfoModel *file, qint64 ms);
    // Keys go to the widget that has the focus, as real typing would, and to the window itself
    // when nothing has it.
    void press(int key)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(target, Qt::Key(key));
    }
    // Right-clicks at the widget's point, as the window system delivers it,
    // and triggers "保存片段…" in the menu that opens; returns the dialog.
    VoSaveClipDialog *saveClipThroughMenu(QWidget *widget, const QPoint &at);
    // The range the dialog offers, seconds of the trip.
    static void offered(VoSaveClipDialog *dialog, double *start, double *end);

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void marksGiveTheRange();
    void rangeAroundTheCurrentTime();
    void fileListOffersAFileOfTheTrip();
};

VoFileInfoModel *TestSaveClip::listed(const QString &path) const
{
    // The paths are compared as exact strings, so the result is null for a file that is not in the
    // list or is spelled differently.
    for (VoFileInfoModel *file : m_window->fileList()) {
        if (file->filePath() == path)
            return file;
    }
    return nullptr;
}

void TestSaveClip::pausedAt(VoFileInfoModel *file, qint64 ms)
{
    m_window->playFile(file);
    // The seek below needs media that is already playing, so the pause and the new time wait for
    // that state. Seeking is asynchronous, hence the polling until the reported time is within 150
    // ms of the target.
    QTRY_COMPARE_WITH_TIMEOUT(int(libvlc_media_player_get_state(m_window->player()->handle())), int(libvlc_Playing),
                              10000);
    m_window->pausePlay();
    libvlc_media_player_set_time(m_window->player()->handle(), ms);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(time() - ms) < 150, 5000);
}

VoSaveClipDialog *TestSaveClip::saveClipThroughMenu(QWidget *widget, const QPoint &at)
{
    bool found = false;
    // The timer is set before the click in case the menu blocks it. The wait of 800 ms outlasts
    // the 300 ms timer, which keeps the captured flag alive until it is written and leaves the
    // dialog about half a second to appear. Null means that the entry was not picked or no dialog
    // came up.
    QTimer::singleShot(300, [&] { found = pickFromPopupMenu(QStringLiteral("保存片段…")); });
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(m_window.get(), at));
    QTest::qWait(800);
    if (!found)
        return nullptr;
    return m_window->findChild<VoSaveClipDialog *>();
}

// Both values start at -1, which lies outside every range the tests accept, so a time that was
// never written cannot pass. The dialog must not be null; callers verify it first.
void TestSaveClip::offered(VoSaveClipDialog *dialog, double *start, double *end)
{
    *start = *end = -1.0;
    parseClipTime(dialog->findChild<QLineEdit *>("lineEdit_start")->text(), start);
    parseClipTime(dialog->findChild<QLineEdit *>("lineEdit_end")->text(), end);
}

void TestSaveClip::initTestCase()
{
    QVERIFY(useOwnFolders());
    // Two ten-second recordings of one drive, the second's fixes a minute on.
    QVector<FixtureRecord> later = drive(60);
    for (FixtureRecord &r : later)
        r.minute += 1;
    QVERIFY(makeRecording(m_dir.path(), QStringLiteral("2024_0412_100000.MP4"), drive(60), tenSecondsMp4()));
    QVERIFY(makeRecording(m_dir.path(), QStringLiteral("2024_0412_100100.MP4"), later, tenSecondsMp4()));
    m_first = m_dir.filePath(QStringLiteral("2024_0412_100000.MP4"));
    m_second = m_dir.filePath(QStringLiteral("2024_0412_100100.MP4"));
}

void TestSaveClip::init()
{
    QVERIFY(openActiveWindow());
    m_window->openFiles({m_first, m_second});
    QTRY_COMPARE(m_window->fileList().size(), 2);
    // The list must hold both files before this line, as listed() would otherwise return null and
    // be dereferenced here.
    QTRY_VERIFY_WITH_TIMEOUT(listed(m_first)->m_trackReady && listed(m_second)->m_trackReady, 10000);
}

void TestSaveClip::cleanup()
{
    // Destroying the window after each test keeps marks and the playing position from reaching the
    // next one, where a leftover mark could change the range offered.
    m_window.reset();
}

void TestSaveClip::marksGiveTheRange()
{
    pausedAt(listed(m_first), 2000);
    press(Qt::Key_I);
    // Marks are fractions of the playing file: 2000 ms of ten seconds is 0.2, and the tolerance of
    // 0.03 equals 300 ms. An out mark that is not set reads -1.
    QTRY_VERIFY(qAbs(slider()->clipIn() - 0.2) < 0.03);
    QCOMPARE(slider()->clipOut(), -1.0);
    libvlc_media_player_set_time(m_window->player()->handle(), 6000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(time() - 6000) < 150, 5000);
    press(Qt::Key_O);
    QTRY_VERIFY(qAbs(slider()->clipOut() - 0.6) < 0.03);

    auto *display = m_window->findChild<KdPlayWidget *>("widget_display");
    VoSaveClipDialog *dialog = saveClipThroughMenu(display, display->rect().center());
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    double start = 0.0;
    double end = 0.0;
    offered(dialog, &start, &end);
    // The marked file opens the trip, so its own times are also trip times: 0.2 and 0.6 of ten
    // seconds become 2 and 6. The tolerance matches the 0.03 allowed for the marks.
    QVERIFY2(qAbs(start - 2.0) < 0.3 && qAbs(end - 6.0) < 0.3, qPrintable(QStringLiteral("%1-%2").arg(start).arg(end)));
    // The window stays usable beside it.
    QVERIFY(!dialog->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    dialog->close();
}

void TestSaveClip::rangeAroundTheCurrentTime()
{
    // 15 s either side of 8 s, the trip ending at 20 s: it runs on into the
    // second recording.
    pausedAt(listed(m_first), 8000);
    auto *display = m_window->findChild<KdPlayWidget *>("widget_display");
    VoSaveClipDialog *dialog = saveClipThroughMenu(display, display->rect().center());
    QVERIFY(dialog);
    double start = 0.0;
    double end = 0.0;
    offered(dialog, &start, &end);
    // 8 - 15 would be -7, so the start is held at exactly 0; 8 + 15 would be 23, so the end is
    // held at the trip's 20 seconds.
    QCOMPARE(start, 0.0);
    QVERIFY2(qAbs(end - 20.0) < 0.2, qPrintable(QString::number(end)));
    dialog->close();
}

void TestSaveClip::fileListOffersAFileOfTheTrip()
{
    auto *view = m_window->findChild<QTreeView *>("treeView_filelist");
    const QModelIndex row = shownRowOf(view, m_second);
    QVERIFY(row.isValid());
    VoSaveClipDialog *dialog = saveClipThroughMenu(view->viewport(), view->visualRect(row).center());
    QVERIFY(dialog);
    // Not playing: its first half minute, from where it starts in the trip.
    double start = 0.0;
    double end = 0.0;
    offered(dialog, &start, &end);
    // The second file starts at 10, after the ten seconds of the first, although its fixes are a
    // minute later. Thirty seconds from there would reach 40, so the end stops at 20.
    QVERIFY2(qAbs(start - 10.0) < 0.2 && qAbs(end - 20.0) < 0.2, qPrintable(QStringLiteral("%1-%2").arg(start).arg(end)));
    dialog->close();
}

QTEST_MAIN(TestSaveClip)
#include "tst_saveclip.moc"
