// The two shared style sheets, applied the way their users apply them: Qt
// ignores what it cannot parse, so only a rendered widget shows that a rule
// took effect.

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

// A file that cannot be opened gives an empty string, the same as an empty sheet, so menuSheet
// checks for emptiness before it applies the result.
QString readSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// Each channel may differ by up to 2, which absorbs rounding in rendering: for grey 180, 178 to
// 182 pass and 183 fails. Alpha is ignored.
bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) <= 2 && qAbs(qGreen(pixel) - colour.green()) <= 2
        && qAbs(qBlue(pixel) - colour.blue()) <= 2;
}

} // namespace

class TestStyleSheets : public QObject
{
    Q_OBJECT

private slots:
    void menuSheet();
    void titleBarSheet_data();
    void titleBarSheet();
};

void TestStyleSheets::menuSheet()
{
    const QString sheet = readSheet(QStringLiteral(":/images/images/appMenuSheet.css"));
    QVERIFY(!sheet.isEmpty());

    QMenu menu;
    menu.setStyleSheet(menu.styleSheet() + sheet);
    QAction *first = menu.addAction(QStringLiteral("Play/Pause"));
    menu.addSeparator();
    QAction *second = menu.addAction(QStringLiteral("Stop"));
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Makes the first item the selected one before the grab, so one image holds both a highlighted
    // item and a plain one.
    menu.setActiveAction(first);
    const QImage image = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRect selected = menu.actionGeometry(first);
    const QRect plain = menu.actionGeometry(second);
    QVERIFY2(near(image.pixel(0, 0), QColor(180, 180, 180)), "one-pixel grey border");
    QVERIFY(near(image.pixel(image.width() - 1, image.height() / 2), QColor(180, 180, 180)));
    // Samples 3 pixels in from the left edge rather than at the centre, where the item's text
    // could be hit.
    QVERIFY2(near(image.pixel(selected.left() + 3, selected.center().y()), QColor(0x2d, 0xab, 0xf9)),
             "selected item on #2dabf9");
    QVERIFY2(near(image.pixel(plain.left() + 3, plain.center().y()), Qt::white), "white menu");
    QVERIFY2(selected.height() >= menu.fontMetrics().height() + 16, "items padded 8 px above and below");

    bool separatorLine = false;
    // Scans one column over the rows strictly between the two items. One matching pixel is enough,
    // so the test does not depend on where in the gap the line is drawn.
    for (int y = selected.bottom() + 1; y < plain.top(); ++y)
        separatorLine = separatorLine || near(image.pixel(image.width() / 2, y), QColor(0xdb, 0xdb, 0xdb));
    QVERIFY2(separatorLine, "#DBDBDB separator between the items");
}

void TestStyleSheets::titleBarSheet_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("picture");
    QTest::newRow("ButtonClose") << "ButtonClose" << ":/images/images/icon_top_cancel.png";
    QTest::newRow("ButtonRestore") << "ButtonRestore" << ":/images/images/icon_top_recovery.png";
    QTest::newRow("ButtonMax") << "ButtonMax" << ":/images/images/icon_top_enlarge.png";
    QTest::newRow("ButtonMin") << "ButtonMin" << ":/images/images/icon_top_narrow.png";
    QTest::newRow("ButtonMenu") << "ButtonMenu" << ":/images/images/icon_top_set.png";
}

void TestStyleSheets::titleBarSheet()
{
    QFETCH(QString, objectName);
    QFETCH(QString, picture);

    QWidget bar;
    bar.setStyleSheet(readSheet(QStringLiteral(":/images/images/titlebarSheet.css")));
    auto *layout = new QHBoxLayout(&bar);
    auto *button = new QPushButton(&bar);
    // The name is all that distinguishes one row's button from another's, so the sheet has to
    // choose the picture by it.
    button->setObjectName(objectName);
    button->setFixedSize(30, 30);
    layout->addWidget(button);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = QImage(picture).convertToFormat(QImage::Format_ARGB32);
    // Equal sizes keep the loop's coordinates valid in both images. A picture that failed to load
    // has size 0x0 and fails here against the 30x30 button.
    QCOMPARE(shown.size(), expected.size());
    int compared = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // Pixels that are not fully opaque blend with whatever lies behind the button, so they
            // have no fixed colour to expect.
            if (qAlpha(expected.pixel(x, y)) == 255) {
                QVERIFY2(near(shown.pixel(x, y), QColor(expected.pixel(x, y))),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                ++compared;
            }
        }
    }
    // Without this, a picture with no opaque pixels would pass with nothing compared.
    QVERIFY(compared > 10);
}

QTEST_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
