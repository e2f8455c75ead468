/*
 * Renders the file list off screen and compares its pixels with pictures painted here. A test adds
 * files to a playlist, hands it to a view of fixed size, renders the viewport and cuts out the
 * part of a row it is about. For text, the expected picture starts from the rendering itself: the
 * part is wiped with its own background and the text drawn again, so a difference can only come
 * from the text, its place, font or colour. init() gives each test and each of its data rows a new
 * folder and playlist, so rows count from 0 every time. The other tests check the layout numbers
 * behind these pictures and the debug line the painting can log.
 */
#include "filelist/filerowgeometry.h"
#include "filelist/kddevicetreeview.h"
#include "filelist/kdplaylistmodel.h"
#include "recordingfiles.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Grey is the name's colour at rest and the size text's; blue marks the name of the current file
// or of the row under the pointer.
const QColor kGrey(153, 153, 153);
const QColor kBlue(74, 127, 235);
// 64 bits wide because the largest size tested, 5120 * kMiB = 5368709120 bytes, does not fit into
// an int.
constexpr qint64 kMiB = 1024 * 1024;

// Paints the viewport alone, so image coordinates are the same as the view's row rectangles. The
// format matters: images of different formats do not compare equal, so the expected pictures have
// to use this one too.
QImage renderViewport(KdDeviceTreeView &view)
{
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted over it.
    image.fill(Qt::transparent);
    view.viewport()->render(&image);
    return image;
}

QFont rowFont()
{
    return fileRowFont();
}

// The row as it should look in rect: its background with text drawn as the
// row's design asks, in the same kind of image the view was rendered into.
QImage expectedText(const QImage &rendered, const QRect &rect, const QString &text, int flags,
                    const QColor &colour, Qt::TextElideMode elide, QString *shown = nullptr)
{
    QImage image = rendered;
    QPainter painter(&image);
    // Wipes the text the view drew. The background is read from the top right corner of rect,
    // which the text must leave free: it is centred vertically in a row much higher than its
    // letters.
    painter.fillRect(rect, QColor::fromRgba(rendered.pixel(rect.right(), rect.top())));
    painter.setFont(rowFont());
    // Shortens the text to the width of rect, and hands the result back through shown so that a
    // test can check the words as well as the picture.
    const QString elided = painter.fontMetrics().elidedText(text, elide, rect.width());
    if (shown)
        *shown = elided;
    painter.setPen(colour);
    painter.drawText(rect, flags, elided);
    // Painting has to be finished before the image is read.
    painter.end();
    return image.copy(rect);
}

} // namespace

class TestKdTreeItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each of its data rows.
    void init();

    void sizeText_data();
    void sizeText();
    void longNameElidedInTheMiddle();
    void nameColour_data();
    void nameColour();
    void hoveredNameIsBlue();
    void sameNamesShowTheirFolders();
    void fileNameLineSharesTheRow_data();
    void fileNameLineSharesTheRow();
    void deleteButtonPicture();
    void rowGeometry();
    void optionStateLineOffByDefault();

private:
    // Declared before m_files, so that when the test object goes the files' models are destroyed
    // before their folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingFiles> m_files;
};

void TestKdTreeItemDelegate::init()
{
    // A new folder each time lets every data row add the same name, such as size.ts, without
    // meeting the previous row's file.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Each file model logs its track reading.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.track.warning=false"));
    m_files = std::make_unique<RecordingFiles>(m_dir->path());
}

// The rule these rows fix: from 1 MiB up, whole units, cut off and not rounded; below that one
// decimal, also cut off, but at least 0.1 unless the file is empty. So 1572864 bytes give 1 and
// not 2, and 1048575 bytes give 0.9 and not 1.0.
void TestKdTreeItemDelegate::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("1.5 MiB truncates to 1") << qint64(3 * kMiB / 2) << QStringLiteral("1 MB");
    QTest::newRow("just under 1 MiB, one decimal") << qint64(kMiB - 1) << QStringLiteral("0.9 MB");
    QTest::newRow("0.45 MiB truncates to 0.4") << qint64(kMiB * 45 / 100) << QStringLiteral("0.4 MB");
    QTest::newRow("a few bytes are not nothing") << qint64(3) << QStringLiteral("0.1 MB");
    QTest::newRow("empty file") << qint64(0) << QStringLiteral("0 MB");
    QTest::newRow("700 MiB") << qint64(700 * kMiB) << QStringLiteral("700 MB");
    QTest::newRow("one byte short of 2 MiB") << qint64(2 * kMiB - 1) << QStringLiteral("1 MB");
    // There is no larger unit: 5 GiB still reads in MB.
    QTest::newRow("5 GiB") << qint64(5120 * kMiB) << QStringLiteral("5120 MB");
}

// Checks the text function by itself first and then the same text as painted in the row, so a
// failure tells wording from drawing.
void TestKdTreeItemDelegate::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);

    QCOMPARE(fileSizeText(bytes), text);

    VoFileInfoModel *file = m_files->add(QStringLiteral("size.ts"), bytes);
    QVERIFY(file);
    // The row can only show the right text if the model reports exactly the size asked for.
    QCOMPARE(file->fileInfo().size(), bytes);
    KdDeviceTreeView view(nullptr);
    // One pixel wider than the 490 pixel row, and high enough for eight rows of 30, so no test
    // here needs to scroll.
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());
    const QImage image = renderViewport(view);
    const QRect rect = fileSizeRect(0);
    QCOMPARE(image.copy(rect), expectedText(image, rect, text, Qt::AlignCenter, kGrey, Qt::ElideMiddle));
}

void TestKdTreeItemDelegate::longNameElidedInTheMiddle()
{
    // 93 characters, far too many for 323 pixels. The distinct beginning and end show which parts
    // survive the cut.
    const QString name = QStringLiteral("BEGIN_") + QString(80, QLatin1Char('x')) + QStringLiteral("_END.ts");
    VoFileInfoModel *file = m_files->add(name, 10);
    QVERIFY(file);
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());
    const QImage image = renderViewport(view);

    const QRect rect = fileNameRect(0);
    QCOMPARE(rect, QRect(10, 0, 323, 30));
    QString shown;
    const QImage expected = expectedText(image, rect, name, Qt::AlignLeft | Qt::AlignVCenter, kGrey,
                                         Qt::ElideMiddle, &shown);
    // These three checks make sure that the expected text really was shortened in the middle;
    // otherwise the picture could match without testing any eliding.
    QVERIFY(shown.startsWith(QStringLiteral("BEGIN_")));
    QVERIFY(shown.endsWith(QStringLiteral("_END.ts")));
    QVERIFY(shown.contains(QChar(0x2026)));
    QCOMPARE(image.copy(rect), expected);
    // The size text beside it is untouched by the long name.
    const QRect sizeRect = fileSizeRect(0);
    // The file's 10 bytes show as the smallest size that is not zero.
    QCOMPARE(image.copy(sizeRect),
             expectedText(image, sizeRect, QStringLiteral("0.1 MB"), Qt::AlignCenter, kGrey, Qt::ElideMiddle));
    // The full path heads the tool tip; the reason for an empty map follows.
    QCOMPARE(view.model()->index(0, 0).data(Qt::ToolTipRole).toString().section(QLatin1Char('\n'), 0, 0),
             file->filePath());
}

// Row numbers, with -1 for none. Current and selected are varied separately, on different rows and
// on the same one, to show that only the current file changes the colour.
void TestKdTreeItemDelegate::nameColour_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("selected");

    QTest::newRow("no current file") << -1 << -1;
    QTest::newRow("current row 1") << 1 << -1;
    QTest::newRow("current row 2, row 0 selected") << 2 << 0;
    QTest::newRow("current row 0, itself selected") << 0 << 0;
}

// The file being played has a blue name, whatever is selected; the others grey.
void TestKdTreeItemDelegate::nameColour()
{
    QFETCH(int, current);
    QFETCH(int, selected);

    for (int i = 0; i < 3; ++i) {
        VoFileInfoModel *file = m_files->add(QStringLiteral("row%1.ts").arg(i), 10);
        QVERIFY(file);
        // The current file is set before the view gets the playlist, so the view has to pick it up
        // from there and cannot rely on being told of a change.
        if (i == current)
            m_files->playlist()->setCurrent(file);
    }
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());
    // Selecting needs the view's model, so it comes after setPlaylist().
    if (selected >= 0)
        view.selectionModel()->select(view.model()->index(selected, 0), QItemSelectionModel::Select);

    const QImage image = renderViewport(view);
    for (int i = 0; i < 3; ++i) {
        // The name's rectangle depends only on the top of its row; its left edge and width are the
        // same in all rows.
        const QRect rect = fileNameRect(view.visualRect(view.model()->index(i, 0)).top());
        const QColor colour = i == current ? kBlue : kGrey;
        const QImage expected = expectedText(image, rect, QStringLiteral("row%1.ts").arg(i),
                                             Qt::AlignLeft | Qt::AlignVCenter, colour, Qt::ElideMiddle);
        // No selection background either: the selected row's name looks the same.
        QCOMPARE(image.copy(rect), expected);
    }
}

// Hover is on whatever the style: a pointer moving over a row (no button
// held) turns its name blue.
void TestKdTreeItemDelegate::hoveredNameIsBlue()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_files->add(QStringLiteral("row%1.ts").arg(i), 10));
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());

    const int top = view.visualRect(view.model()->index(1, 0)).top();
    // Half way down the 30 pixel row and inside the name: for row 1, whose top is 30, the point is
    // (100, 45).
    QMouseEvent move(QEvent::MouseMove, QPoint(100, top + 15), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Delivered at once, before sendEvent() returns, so the rendering below already shows the
    // hover.
    QApplication::sendEvent(view.viewport(), &move);

    const QImage image = renderViewport(view);
    const QRect rect = fileNameRect(top);
    QCOMPARE(image.copy(rect), expectedText(image, rect, QStringLiteral("row1.ts"),
                                            Qt::AlignLeft | Qt::AlignVCenter, kBlue, Qt::ElideMiddle));
    // The row above must stay grey: hovering colours one row, not the whole list.
    const QRect other = fileNameRect(view.visualRect(view.model()->index(0, 0)).top());
    QCOMPARE(image.copy(other), expectedText(image, other, QStringLiteral("row0.ts"),
                                             Qt::AlignLeft | Qt::AlignVCenter, kGrey, Qt::ElideMiddle));
}

// The bin is drawn through the hidden button's style sheet: plain, and
// highlighted while pressed.
// Two cards' FILE0001: each row shows the folder that tells it apart, in a
// lighter grey after the name, until it is the only one of its name.
void TestKdTreeItemDelegate::sameNamesShowTheirFolders()
{
    // Two folders with the same last part, so that DCIM alone would not tell the files apart and
    // the hint has to include a or b.
    QVERIFY(QDir(m_dir->path()).mkpath("a/DCIM") && QDir(m_dir->path()).mkpath("b/DCIM"));
    QVERIFY(m_files->add(QStringLiteral("a/DCIM/FILE0001.ts"), 10));
    VoFileInfoModel *second = m_files->add(QStringLiteral("b/DCIM/FILE0001.ts"), 10);
    QVERIFY(second);
    QVERIFY(m_files->add(QStringLiteral("a/DCIM/FILE0002.ts"), 10));
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());

    // Takes the expected names and hints in row order, checks the hint the model gives and then
    // the painted line. It renders anew on each call, so it can be used again after the list has
    // changed.
    auto expectRows = [&](const QStringList &names, const QStringList &hints) {
        const QImage image = renderViewport(view);
        for (int i = 0; i < names.size(); ++i) {
            const QModelIndex index = view.model()->index(i, 0);
            QCOMPARE(index.data(KdPlaylistModel::FolderHintRole).toString(), hints.at(i));
            const QRect rect = fileNameRect(view.visualRect(index).top());
            QImage expected = image;
            QPainter painter(&expected);
            painter.fillRect(rect, QColor::fromRgba(image.pixel(rect.right(), rect.top())));
            painter.setFont(rowFont());
            // The split of the rectangle between name and hint comes from fileNameLine(). The two
            // checks below make sure neither was shortened, so the picture shows both whole.
            const FileNameLine line = fileNameLine(painter.fontMetrics(), rect, names.at(i), hints.at(i));
            QCOMPARE(line.name, names.at(i));
            QCOMPARE(line.hint, hints.at(i));
            painter.setPen(kGrey);
            painter.drawText(line.nameRect, Qt::AlignLeft | Qt::AlignVCenter, line.name);
            painter.setPen(QColor(187, 187, 187));
            painter.drawText(line.hintRect, Qt::AlignLeft | Qt::AlignVCenter, line.hint);
            painter.end();
            QCOMPARE(image.copy(rect), expected.copy(rect));
        }
    };
    expectRows({"FILE0001.ts", "FILE0001.ts", "FILE0002.ts"}, {"a/DCIM", "b/DCIM", ""});
    m_files->playlist()->remove(second);
    // Removing the second file moves FILE0002 up to row 1 and must also clear the hint of row 0,
    // although that file itself did not change.
    expectRows({"FILE0001.ts", "FILE0002.ts"}, {"", ""});
}

// The flags say whether the name and the hint come back unshortened. With 200 letters either one
// is wider than the whole row's name area.
void TestKdTreeItemDelegate::fileNameLineSharesTheRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("nameWhole");
    QTest::addColumn<bool>("hintWhole");
    QTest::newRow("no hint") << "FILE0001.MP4" << "" << true << true;
    QTest::newRow("both fit") << "FILE0001.MP4" << "a/DCIM" << true << true;
    QTest::newRow("long hint gives way") << "FILE0001.MP4" << QString(200, 'h') << true << false;
    QTest::newRow("long name keeps two thirds") << QString(200, 'n') << "a/DCIM" << false << true;
}

void TestKdTreeItemDelegate::fileNameLineSharesTheRow()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(bool, nameWhole);
    QFETCH(bool, hintWhole);
    const QFontMetrics metrics(rowFont());
    const QRect rect = fileNameRect(60);
    const FileNameLine line = fileNameLine(metrics, rect, name, hint);
    QCOMPARE(line.name == name, nameWhole);
    QCOMPARE(line.hint == hint, hintWhole);
    QVERIFY(rect.contains(line.nameRect));
    QVERIFY(metrics.horizontalAdvance(line.name) <= line.nameRect.width());
    // Without a hint the hint's rectangle means nothing, so it is not checked.
    if (hint.isEmpty())
        return;
    QVERIFY(rect.contains(line.hintRect));
    // QRect::right() is the last pixel inside the rectangle, so the 1 leads to the first one after
    // the name; the gap follows.
    QCOMPARE(line.hintRect.left(), line.nameRect.right() + 1 + kFolderHintGap);
    QVERIFY(metrics.horizontalAdvance(line.hint) <= line.hintRect.width());
    // A shortened name must keep at least two thirds of the width left after the gap. A name shown
    // whole may take less, as it needs no more.
    QVERIFY(line.nameRect.width() >= (rect.width() - kFolderHintGap) * 2 / 3 || nameWhole);
}

void TestKdTreeItemDelegate::deleteButtonPicture()
{
    QVERIFY(m_files->add(QStringLiteral("bin.ts"), 10));
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());

    const QRect bin = deleteButtonRect(0);
    const QImage plain = renderViewport(view).copy(bin);
    const QImage picture = QImage(QStringLiteral(":/images_pelmora/images_pelmora/icon_off.png"))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // As large as the button's rectangle, so the picture is drawn unscaled and can be compared
    // pixel by pixel.
    QCOMPARE(picture.size(), QSize(30, 30));
    QImage expected(bin.size(), QImage::Format_ARGB32_Premultiplied);
    // The background is read one pixel to the left of the bin, at (434, 1), where the row paints
    // neither text nor picture. The bin's translucent pixels then blend with the same colour as in
    // the view.
    expected.fill(QColor::fromRgba(renderViewport(view).pixel(bin.left() - 1, 1)));
    // The temporary painter ends with this statement, so expected is complete when it is compared.
    QPainter(&expected).drawImage(0, 0, picture);
    QCOMPARE(plain, expected);

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, bin.center());
    // Rendered while the button is still held down.
    const QImage pressed = renderViewport(view).copy(bin);
    QVERIFY(pressed != plain);
    // Released away from the bin and below the only row, so that press and release do not make a
    // click on the bin.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(200, 200));
}

// Pins the numbers the picture tests rely on. The parts do not overlap: the name covers x 10 to
// 332, the size 345 to 405 and the bin 435 to 464. A top of 60 shows that the row's position is
// passed through.
void TestKdTreeItemDelegate::rowGeometry()
{
    QCOMPARE(fileRowSize(), QSize(490, 30));
    QCOMPARE(deleteButtonRect(60), QRect(435, 60, 30, 30));
    QCOMPARE(fileSizeRect(60), QRect(345, 60, 61, 30));
    QCOMPARE(fileNameRect(60), QRect(10, 60, 323, 30));

    for (int i = 0; i < 4; ++i)
        QVERIFY(m_files->add(QStringLiteral("row%1.ts").arg(i), 10));
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());
    // Rows follow each other without spacing, so row 3 starts at 90.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(view.visualRect(view.model()->index(i, 0)).top(), 30 * i);
}

void TestKdTreeItemDelegate::optionStateLineOffByDefault()
{
    // Static, because a message handler is a plain function pointer and the lambda may therefore
    // capture nothing. It outlives the call and so is emptied first.
    static QStringList messages;
    messages.clear();
    QVERIFY(m_files->add(QStringLiteral("row.ts"), 10));
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(m_files->playlist());

    // Installed only once the view is set up, so that nothing but the two renderings is collected.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
    renderViewport(view);
    // Noted before the category is switched on, as the second rendering adds to the same list.
    const bool silent = messages.isEmpty();
    // This replaces the rules set by init(), which sets them again before the next test.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.filelist.debug=true"));
    renderViewport(view);
    QLoggingCategory::setFilterRules(QString());
    // Put back before the checks: a failing QVERIFY returns at once and would leave the handler in
    // place.
    qInstallMessageHandler(previous);

    QVERIFY(silent);
    QVERIFY(!messages.isEmpty());
    // A handler receives the bare message without its category, so the text starts with the words
    // themselves.
    QVERIFY(messages.first().startsWith(QStringLiteral("option state")));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestKdTreeItemDelegate)
#include "tst_kdtreeitemdelegate.moc"
