/*
 * Tests the list of recordings on a playlist of five small files: rows that mirror the playlist,
 * tool tips, scrolling, and the bin in each row. The view announces a deletion with
 * willDeleteFileSignal, and the receiver is the one to remove the entry. Mouse positions are
 * mostly computed from rowTop() and deleteButtonRect(), in viewport coordinates. init() builds
 * files and view anew for each test but does not show the view, so tests that need a window on
 * screen show it themselves.
 */
#include "filelist/filerowgeometry.h"
#include "filelist/kddevicetreeview.h"
#include "recordingfiles.h"

#include "filelist/kdplaylistmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCursor>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtEndian>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sends the move straight to the viewport, so neither a visible window nor the real pointer is
// involved. A move has no button that caused it; the held one appears only in the set of buttons.
void moveWithButtonHeld(QWidget *viewport, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// The override cursor belongs to the whole application and is null when none is set, so that has
// to be ruled out before its shape is read.
bool pointingHand()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::PointingHandCursor;
}

} // namespace

class TestKdDeviceTreeView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsFollowThePlaylist();
    void toolTipNamesTheGpsFamily();
    void scrollsToCurrentFile();
    void pressOnEmptyAreaClearsSelection();
    void releaseOverBinEmitsDelete_data();
    void releaseOverBinEmitsDelete();
    void releaseOffTheBinDoesNotDelete();
    void receiverMayRebuildTheList();
    void doubleClickOnBinDeletesOneFile_data();
    void doubleClickOnBinDeletesOneFile();
    void selectionPaintsNothingBesideTheName();
    void pointingHandWhileOverTheBin();
    void hoverWithoutButton();
    void scrollBarWhenRowsDoNotFit();

private:
    QModelIndex row(int i) const { return m_view->model()->index(i, 0); }
    // Measured in the viewport, so the value shifts as the list scrolls. deleteButtonRect() takes
    // such a top and returns the bin of that row.
    int rowTop(int i) const { return m_view->visualRect(row(i)).top(); }

    // The view works on the playlist inside m_files, so it has to go first. The order of
    // declaration ensures this on destruction, and cleanup() does it between tests before init()
    // replaces the files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingFiles> m_files;
    std::unique_ptr<KdDeviceTreeView> m_view;
};

void TestKdDeviceTreeView::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Each file model logs its track reading.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.track.warning=false"));
    m_files = std::make_unique<RecordingFiles>(m_dir->path());
    for (int i = 0; i < 5; ++i)
        QVERIFY(m_files->add(QStringLiteral("2023_0115_08304%1_001.ts").arg(i), 1024 * i));
    m_view = std::make_unique<KdDeviceTreeView>(nullptr);
    // Five rows of 30 px take 150 of the 251 px, which leaves an empty area below them that
    // several tests click or move into.
    m_view->resize(491, 251);
    m_view->setPlaylist(m_files->playlist());
}

void TestKdDeviceTreeView::cleanup()
{
    m_view.reset();
    // The override cursor would outlive the view and stay for the next test, so none may be left
    // once the view is destroyed.
    QVERIFY(!QApplication::overrideCursor());
}

// Entries added, changed and removed reach the rows, checked by Qt's own
// model tester as they happen.
void TestKdDeviceTreeView::rowsFollowThePlaylist()
{
    QAbstractItemModelTester tester(m_view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<VoFileInfoModel *> files = m_files->all();
    QCOMPARE(m_view->model()->rowCount(), 5);
    QCOMPARE(m_view->model()->columnCount(), 1);
    QVERIFY(m_view->isHeaderHidden());
    QCOMPARE(m_view->focusPolicy(), Qt::NoFocus);
    // The pointer type is registered under the bare class name, without an asterisk, and looking
    // up that name must give the pointer's id.
    QCOMPARE(QMetaType::type("VoFileInfoModel"), qMetaTypeId<VoFileInfoModel *>());
    for (int i = 0; i < files.size(); ++i) {
        // The role is given by number here and as FileRole further down; both have to yield the
        // file.
        QCOMPARE(row(i).data(Qt::UserRole + 1).value<VoFileInfoModel *>(), files.at(i));
        // The sparse files are no recordings: the tool tip says so after the path.
        QCOMPARE(row(i).data(Qt::ToolTipRole).toString(),
                 files.at(i)->filePath() + QStringLiteral("\nCannot read this recording"));
        QVERIFY(row(i).data(Qt::DisplayRole).isNull());
        QVERIFY(!row(i).data(KdPlaylistModel::CurrentRole).toBool());
    }

    Playlist *playlist = m_files->playlist();
    QSignalSpy changed(m_view->model(), &QAbstractItemModel::dataChanged);
    playlist->setCurrent(files.at(2));
    playlist->setUnplayable(files.at(4));
    QVERIFY(row(2).data(KdPlaylistModel::CurrentRole).toBool());
    QVERIFY(row(4).data(KdPlaylistModel::UnplayableRole).toBool());
    QVERIFY(!row(3).data(KdPlaylistModel::UnplayableRole).toBool());
    // One signal for each of the two calls: no file was current before, so there was no earlier
    // row to refresh.
    QCOMPARE(changed.count(), 2);

    // The list taken at the start keeps its five entries, so files.at(2) is still the third
    // original file, which is also the current one. Files 1, 3 and 4 remain and move up to rows 0,
    // 1 and 2.
    playlist->remove(files.at(0));
    playlist->remove(files.at(2));
    QCOMPARE(m_view->model()->rowCount(), 3);
    QCOMPARE(row(0).data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>(), files.at(1));
    QCOMPARE(row(1).data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>(), files.at(3));
    QVERIFY(m_files->add(QStringLiteral("2023_0115_083050_001.ts"), 10));
    QCOMPARE(m_view->model()->rowCount(), 4);
    QCOMPARE(row(3).data(Qt::ToolTipRole).toString().section(QLatin1Char('\n'), 0, 0), m_files->all().at(3)->filePath());
}

// A recording whose GPS log was read names its family under its path.
void TestKdDeviceTreeView::toolTipNamesTheGpsFamily()
{
    // An MP4 box starts with its size in big-endian order, counting the 8 bytes of size and type
    // too: the mvhd box with its 100 bytes of payload says 108, and the moov box around it 116.
    const auto box = [](const QByteArray &type, const QByteArray &payload) {
        char size[4];
        qToBigEndian(quint32(payload.size() + 8), size);
        return QByteArray(size, 4) + type + payload;
    };
    const auto le32 = [](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        return QByteArray(bytes, 4);
    };
    // The fields take 4 × 4 + 1 + 4 + 1 + 4 = 26 bytes, and zeros fill the record up to 36. Unlike
    // the box sizes, its numbers are little-endian.
    const QByteArray record = (le32(1) + le32(1) + le32(0) + le32(22687) + 'N' + le32(3541250) + 'E' + le32(13945500))
                                  .leftJustified(36, '\0');
    const QByteArray recording = box("ftyp", "isom" + QByteArray(4, '\0')) + box("moov", box("mvhd", QByteArray(100, '\0')))
        + box("GPS ", record);
    // add() resizes the file after writing, so the size given has to be that of the content; a
    // smaller one would cut off the GPS box at the end.
    VoFileInfoModel *file = m_files->add(QStringLiteral("2023_0115_083100_001.MP4"), recording.size(), recording);
    QVERIFY(file);
    QCOMPARE(row(5).data(Qt::ToolTipRole).toString(), file->filePath() + QStringLiteral("\nGPS box"));
    // Without a log no family: the path, and why its map stays empty.
    QCOMPARE(row(0).data(Qt::ToolTipRole).toString(),
             m_files->all().at(0)->filePath() + QStringLiteral("\nCannot read this recording"));
}

void TestKdDeviceTreeView::scrollsToCurrentFile()
{
    for (int i = 0; i < 15; ++i)
        QVERIFY(m_files->add(QStringLiteral("more%1.ts").arg(i), 10));
    QList<VoFileInfoModel *> files = m_files->all();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // With 20 rows of 30 px, row 17 starts at 510 px, far below the visible part. Showing it must
    // push row 0 out of sight.
    m_files->playlist()->setCurrent(files.at(17));

    QTRY_VERIFY(m_view->viewport()->rect().contains(m_view->visualRect(row(17))));
    QVERIFY(!m_view->viewport()->rect().intersects(m_view->visualRect(row(0))));
}

void TestKdDeviceTreeView::pressOnEmptyAreaClearsSelection()
{
    m_view->setCurrentIndex(row(2));
    QVERIFY(m_view->selectionModel()->isSelected(row(2)));
    // y = 170 lies below the last row, which ends at 150, and still inside the view.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(200, 5 * 30 + 20));
    QVERIFY(!m_view->selectionModel()->hasSelection());

    // all() returns the list by value, so removing entries does not disturb the loop. The click
    // that follows falls where row 0 used to be.
    for (VoFileInfoModel *file : m_files->all())
        m_files->playlist()->remove(file);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(200, 20));
    QVERIFY(!m_view->selectionModel()->hasSelection());
}

void TestKdDeviceTreeView::releaseOverBinEmitsDelete_data()
{
    QTest::addColumn<int>("pressX");
    QTest::addColumn<bool>("selectionMoves");

    // A press on the bin leaves the selection on row 1, whereas a press on the name moves it to
    // row 3. Only the x of the bin is needed here, so any row's top will do.
    QTest::newRow("press and release on the bin") << deleteButtonRect(0).center().x() << false;
    // The delegate decides on the release alone.
    QTest::newRow("press on the name, release on the bin") << 100 << true;
}

void TestKdDeviceTreeView::releaseOverBinEmitsDelete()
{
    QFETCH(int, pressX);
    QFETCH(bool, selectionMoves);

    QSignalSpy deleted(m_view.get(), &KdDeviceTreeView::willDeleteFileSignal);
    m_view->setCurrentIndex(row(1));
    const int top = rowTop(3);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, QPoint(pressX, top + 15));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, deleteButtonRect(top).center());

    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().first().value<QModelIndex>(), row(3));
    QCOMPARE(m_view->selectionModel()->isSelected(row(3)), selectionMoves);
    QCOMPARE(m_view->selectionModel()->isSelected(row(1)), !selectionMoves);
}

void TestKdDeviceTreeView::releaseOffTheBinDoesNotDelete()
{
    QSignalSpy deleted(m_view.get(), &KdDeviceTreeView::willDeleteFileSignal);
    // QRect's right edge is its last pixel inside, so one pixel further is the first one outside,
    // just as one pixel left of the left edge is.
    const QRect bin = deleteButtonRect(rowTop(2));
    // Just outside the bin on each side, and in another row's bin.
    for (const QPoint pos : {bin.topLeft() - QPoint(1, 0), bin.topRight() + QPoint(1, 0)})
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pos);
    // Press and release must belong to the same row: this pair starts on the name in row 2 and
    // ends on the bin of row 4.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, QPoint(100, rowTop(2) + 10));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, deleteButtonRect(rowTop(4)).center());
    QCOMPARE(deleted.count(), 0);
}

// The main window removes the entry from its handler.
void TestKdDeviceTreeView::receiverMayRebuildTheList()
{
    // The slot runs inside the emit, so the row vanishes while the view is still handling the
    // release. The file is read from the index before the removal makes that index stale.
    connect(m_view.get(), &KdDeviceTreeView::willDeleteFileSignal, m_view.get(), [this](QModelIndex index) {
        m_files->playlist()->remove(index.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>());
    });
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, deleteButtonRect(rowTop(4)).center());
    QCOMPARE(m_view->model()->rowCount(), 4);
    // Gives queued work such as repainting a chance to run against the shortened list before the
    // rows are checked.
    QTest::qWait(20);
    QCOMPARE(row(3).data(Qt::UserRole + 1).value<VoFileInfoModel *>(), m_files->all().at(3));
}

void TestKdDeviceTreeView::doubleClickOnBinDeletesOneFile_data()
{
    QTest::addColumn<QPoint>("releaseOffset");

    QTest::newRow("released on the bin") << QPoint(0, 0);
    // The pointer slips between the second press and its release.
    QTest::newRow("released beside the bin") << QPoint(-16, 0);
    // Five rows of 30 px: 100 px below row 2's bin there is no row.
    QTest::newRow("released below the last row") << QPoint(0, 100);
}

void TestKdDeviceTreeView::doubleClickOnBinDeletesOneFile()
{
    QFETCH(QPoint, releaseOffset);

    QSignalSpy deleted(m_view.get(), &KdDeviceTreeView::willDeleteFileSignal);
    const QPoint bin = deleteButtonRect(rowTop(2)).center();
    // What the window system delivers for a double-click: the second press
    // arrives as the double-click event.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, bin);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, bin, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &doubleClick);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, bin + releaseOffset);
    // Only the first click counts. Nothing is connected that removes the row, so row 2 stays under
    // the pointer and a second signal would be caught here. In a real list the next file would
    // have moved up and been deleted too.
    QCOMPARE(deleted.count(), 1);

    // The next click on the bin is an ordinary one again.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, bin);
    QCOMPARE(deleted.count(), 2);
}

// Rows paint no selection: the selected row looks like any other row that
// is not being played.
void TestKdDeviceTreeView::selectionPaintsNothingBesideTheName()
{
    m_view->resize(491, 251);
    // Selects row 1 without making it the playlist's current file, so selection is the only
    // difference between rows 1 and 2. Their leftmost ten pixels are compared at mid-height.
    m_view->setCurrentIndex(row(1));
    const QImage image = m_view->viewport()->grab().toImage();
    for (int x = 0; x < 10; ++x)
        QCOMPARE(image.pixelColor(x, rowTop(1) + 15), image.pixelColor(x, rowTop(2) + 15));
}

// A user expects the normal pointer back as soon as it is off the bin.
void TestKdDeviceTreeView::pointingHandWhileOverTheBin()
{
    QWidget *viewport = m_view->viewport();
    const QRect bin = deleteButtonRect(rowTop(1));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, rowTop(1) + 15));
    QVERIFY(!QApplication::overrideCursor());

    // Override cursors stack up in QApplication. If each of these five moves set one, a single
    // restore would leave four behind, and the check after leaving the bin would still find a
    // hand.
    for (int dx = 0; dx < 5; ++dx)
        moveWithButtonHeld(viewport, bin.center() + QPoint(dx, 0));
    QVERIFY(pointingHand());
    // Off the bin onto the name: one restore is enough, however many moves.
    moveWithButtonHeld(viewport, QPoint(100, rowTop(1) + 15));
    QVERIFY(!QApplication::overrideCursor());

    moveWithButtonHeld(viewport, bin.center());
    QVERIFY(pointingHand());
    // Below the last row, where the delegate sees nothing.
    moveWithButtonHeld(viewport, QPoint(bin.center().x(), 5 * 30 + 40));
    QVERIFY(!QApplication::overrideCursor());

    moveWithButtonHeld(viewport, bin.center());
    QVERIFY(pointingHand());
    // Once the pointer has left the viewport no further move arrives to take the hand away, so the
    // leave event itself has to do it. The release at the end has the same duty.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QVERIFY(!QApplication::overrideCursor());

    moveWithButtonHeld(viewport, bin.center());
    QVERIFY(pointingHand());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, bin.center());
    QVERIFY(!QApplication::overrideCursor());
}

// The bin lights up and the hand shows as the pointer passes, no button held.
void TestKdDeviceTreeView::hoverWithoutButton()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QWidget *viewport = m_view->viewport();
    const QRect bin = deleteButtonRect(rowTop(1));
    // Goes through the window, unlike moveWithButtonHeld(), so the view must be shown first and
    // the position mapped from the viewport to the view.
    auto moveTo = [&](QPoint pos) { QTest::mouseMove(m_view->windowHandle(), viewport->mapTo(m_view.get(), pos)); };

    moveTo(QPoint(100, rowTop(1) + 15));
    // Taken with the pointer on the same row's name, so that the bin's own highlight is what
    // differs later. The final comparison proves that it is removed again.
    const QImage plain = viewport->grab(bin).toImage();
    QVERIFY(!QApplication::overrideCursor());
    moveTo(bin.center());
    moveTo(bin.center() + QPoint(1, 0));
    QVERIFY(pointingHand());
    QVERIFY(viewport->grab(bin).toImage() != plain);
    moveTo(QPoint(100, rowTop(1) + 15));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(viewport->grab(bin).toImage(), plain);
}

// Rows that the panel cannot show are reached by the scroll bar as well as by
// the wheel; a short list shows none.
void TestKdDeviceTreeView::scrollBarWhenRowsDoNotFit()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY(!m_view->verticalScrollBar()->isVisible());

    for (int i = 0; i < 25; ++i)
        QVERIFY(m_files->add(QStringLiteral("2023_0115_0900%1_002.ts").arg(i, 2, 10, QLatin1Char('0')), 2048));
    const QList<VoFileInfoModel *> many = m_files->all();
    // Thirty rows need 900 px. The layout may be updated only when the event loop runs, hence the
    // wait.
    QTRY_VERIFY(m_view->verticalScrollBar()->isVisible());
    // The bins stay clear of it.
    QScrollBar *bar = m_view->verticalScrollBar();
    // Both positions are mapped to the view, because the viewport and the scroll bar each have
    // coordinates of their own.
    QVERIFY(m_view->viewport()->mapTo(m_view.get(), deleteButtonRect(0).topRight()).x()
            < bar->mapTo(m_view.get(), QPoint()).x());
    // At the end of its range the bar must bring the last row into view completely, not just its
    // upper part.
    bar->setValue(bar->maximum());
    const QModelIndex last = m_view->model()->index(many.size() - 1, 0);
    QVERIFY(m_view->viewport()->rect().contains(m_view->visualRect(last)));
}

QTEST_MAIN(TestKdDeviceTreeView)
#include "tst_kddevicetreeview.moc"
