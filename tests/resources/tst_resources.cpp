// The resource tree: every path the program refers to exists, pictures have
// the sizes their widgets show them at, each state of a button carries its
// state's colours over the same drawing, each picture shows what its button
// does, and the needles turn about their centre.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QtMath>
#include <QtTest>

namespace {

// Both prefixes end in a slash, so a bare file name can be appended. Some names, such as those of
// the needles and title bar buttons, belong to the first and the main controls to the second.
const QString kImages = QStringLiteral(":/images/images/");
const QString kSkin = QStringLiteral(":/images_pelmora/images_pelmora/");

// The exact colours of the button states: grey for plain, blue for pressed, light grey for
// disabled. hasColour looks for these very values, so redrawing the pictures in a slightly
// different shade means changing them here as well.
const QColor kGrey(0x99, 0x99, 0x99);
const QColor kBlue(0x4a, 0x7f, 0xeb);
const QColor kLightGrey(0xdb, 0xdb, 0xdb);
const QColor kWhite(0xff, 0xff, 0xff);

// One pixel format for all pictures, however the files store them. A file that cannot be read
// gives a null image, and the conversion leaves it null, so callers can test for it afterwards.
QImage load(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// The limit is well above half, so the soft edge of a shape counts as clear. Points expected to be
// filled should therefore lie inside the shape and not on its outline. The point must be within
// the picture.
bool opaque(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 200;
}

// One fully opaque pixel of exactly this colour is enough. Blended edge pixels do not count, so a
// picture is not said to contain a colour merely because two others mix to something near it.
bool hasColour(const QImage &image, const QColor &colour)
{
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 255 && (p & 0xffffff) == (wanted & 0xffffff))
                return true;
        }
    }
    return false;
}

// Sum of the differences in red, green and blue, from 0 to 765; alpha is left out. Between the
// plain grey (153, 153, 153) and the blue (74, 127, 235) it is 79 + 26 + 82 = 187, which puts the
// limits of 40 and 60 used below into proportion.
int distance(QRgb a, const QColor &b)
{
    return qAbs(qRed(a) - b.red()) + qAbs(qGreen(a) - b.green()) + qAbs(qBlue(a) - b.blue());
}

// Pixels that belong to the symbol: opaque, and nearer to the glyph colour
// than to whatever the state draws beneath it.
QVector<bool> glyphMask(const QImage &image, const QColor &glyph, const QColor &backdrop)
{
    // Stored row by row, so pixel (x, y) is at y * width + x. Two masks can be compared entry by
    // entry only if their pictures have the same size.
    QVector<bool> mask(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            bool in = qAlpha(p) > 127;
            // An invalid backdrop says that nothing is drawn beneath the symbol; opacity alone
            // then decides and the glyph colour is not used. With a backdrop, a soft edge pixel
            // goes to whichever colour it is nearer to.
            if (in && backdrop.isValid())
                in = distance(p, glyph) < distance(p, backdrop);
            mask[y * image.width() + x] = in;
        }
    }
    return mask;
}

// Shared pixels divided by the pixels set in either mask: 1.0 for the same shape in the same
// place, and 0.9 if 90 of 100 are shared. Two empty masks give 0.0, so a pair of blank pictures
// does not pass as equal. The second mask must be at least as long as the first.
double overlap(const QVector<bool> &a, const QVector<bool> &b)
{
    int both = 0, either = 0;
    for (int i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / either : 0.0;
}

// The pixel that holds the point at a radius and an angle (clockwise from +x
// on screen) from a centre.
QPoint polar(const QPointF &centre, double radius, double screenDegrees)
{
    // Screen y grows downwards, so a positive sine moves down and angles run clockwise. Rounding
    // down finds the pixel whose square holds the point: radius 40 at 270 degrees from (120.5,
    // 120.5) is (120.5, 80.5), which lies in pixel (120, 80).
    const double a = qDegreesToRadians(screenDegrees);
    return QPoint(int(std::floor(centre.x() + radius * std::cos(a))),
                  int(std::floor(centre.y() + radius * std::sin(a))));
}

// The main controls with a plain, a pressed and (where the form has one) a
// disabled picture, as the style sheets name them.
struct ToolButton
{
    // File names below kSkin. A null disabled entry means the button has no such picture, and the
    // data functions then leave out its row.
    const char *plain;
    const char *pressed;
    const char *disabled;
};

// This table and the next feed both the colour and the symbol tests, so a button added here is
// covered by both. Its files still need rows of their own in pathExists_data, where the sizes are
// listed.
const ToolButton kToolButtons[] = {
    {"icon_folder.png", "icon_folder_press.png", nullptr},
    {"icon_set.png", "icon_set_pressed.png", nullptr},
    {"icon_cut.png", "icon_cut_press.png", "icon_cut_dis.png"},
    {"icon_zoom.png", "icon_zoom_press.png", "icon_zoom_dis.png"},
    {"icon_enter.png", "icon_enter_press.png", "icon_enter_dis.png"},
    {"icon_play.png", "icon_play_press.png", "icon_play_dis.png"},
    {"icon_stop.png", "icon_stop_press.png", nullptr},
    {"icon_retreat.png", "icon_retreat_press.png", "icon_retreat_dis.png"},
    {"icon_pause.png", "icon_pause_press.png", "icon_pause_dis.png"},
    {"icon_shrink.png", "icon_shrink_press.png", "icon_shrink_dis.png"},
    {"icon_enlarge.png", "icon_enlarge_press.png", "icon_enlarge_dis.png"},
    {"icon_sound.png", "icon_sound_press.png", "icon_sound_dis.png"},
    {"icon_mute.png", "icon_mute_press.png", nullptr},
};

// Speed buttons: plain, pressed (also the checked look) and disabled files.
const ToolButton kSpeedButtons[] = {
    {"icon_multiple_percent_four.png", "icon_multiple_percent_four_press.png", "icon_multiple_one_dis.png"},
    {"icon_multiple_percent_two.png", "icon_multiple_percent_two_press.png", "icon_multiple_two_dis.png"},
    {"icon_multiple_one.png", "icon_multiple_one_press.png", "icon_multiple_three_dis.png"},
    {"icon_multiple_four.png", "icon_multiple_four_pressed.png", nullptr},
    {"icon_multiple_five.png", "icon_multiple_five_pressed.png", nullptr},
    {"icon_multiple_sixty.png", "icon_multiple_sixty_press.png", "icon_multiple_six_dis.png"},
};

} // namespace

// The tests keep no state between them: each loads what it needs from the compiled-in resources,
// so they can run singly or in any order.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void pathExists_data();
    void pathExists();
    void stateColours_data();
    void stateColours();
    void statesShareTheSymbol_data();
    void statesShareTheSymbol();
    void picturesShowWhatTheButtonDoes();
    void speedNeedleTurnsAboutItsCentre();
    void compassNeedleTurnsAboutItsCentre();
    void speedDialScaleMatchesTheNeedle();
    void compassRoseHasNorthUp();
    void titleBarSheetNamesEveryButton_data();
    void titleBarSheetNamesEveryButton();
    void styleSheetPicturesExist_data();
    void styleSheetPicturesExist();
};

void TestResources::pathExists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size"); // invalid: any size

    // A default QSize is invalid, which pathExists takes as leave to skip the size comparison.
    const QSize any;
    // The sizes of the main controls, the speed buttons and the title bar buttons.
    const QSize tool(38, 39), speed(32, 31), title(30, 30);
    QTest::newRow("tr_en_US.qm") << QStringLiteral(":/translate/tr_en_US.qm") << any;
    QTest::newRow("tr_ja_JA.qm") << QStringLiteral(":/translate/tr_ja_JA.qm") << any;
    QTest::newRow("titlebarSheet.css") << kImages + "titlebarSheet.css" << any;
    QTest::newRow("appMenuSheet.css") << kImages + "appMenuSheet.css" << any;

    const struct { const char *name; QSize size; } images[] = {
        {"Playicon.png", any},
        {"level_line.png", any},
        {"icon_meter_pointer.png", QSize(138, 138)},
        {"icon_pointer.png", QSize(241, 241)},
        {"icon_top_cancel.png", title},
        {"icon_top_cancel_press.png", title},
        {"icon_top_enlarge.png", title},
        {"icon_top_enlarge_press.png", title},
        {"icon_top_narrow.png", title},
        {"icon_top_narrow_press.png", title},
        {"icon_top_recovery.png", title},
        {"icon_top_set.png", title},
        {"icon_top_set_press.png", title},
    };
    // The file name serves as the row's name, so a failure names the picture directly.
    for (const auto &image : images)
        QTest::newRow(image.name) << kImages + image.name << image.size;

    const struct { const char *name; QSize size; } skin[] = {
        {"icon_cut.png", tool}, {"icon_cut_dis.png", tool}, {"icon_cut_press.png", tool},
        {"icon_enlarge.png", tool}, {"icon_enlarge_dis.png", tool}, {"icon_enlarge_press.png", tool},
        {"icon_enter.png", tool}, {"icon_enter_dis.png", tool}, {"icon_enter_press.png", tool},
        {"icon_folder.png", tool}, {"icon_folder_press.png", tool},
        {"icon_meter_ring.png", QSize(140, 140)},
        {"icon_multiple_five.png", speed}, {"icon_multiple_five_pressed.png", speed},
        {"icon_multiple_four.png", speed}, {"icon_multiple_four_pressed.png", speed},
        {"icon_multiple_one.png", speed}, {"icon_multiple_one_dis.png", speed},
        {"icon_multiple_one_press.png", speed},
        {"icon_multiple_percent_four.png", speed}, {"icon_multiple_percent_four_press.png", speed},
        {"icon_multiple_percent_two.png", speed}, {"icon_multiple_percent_two_press.png", speed},
        {"icon_multiple_six_dis.png", speed},
        {"icon_multiple_sixty.png", speed}, {"icon_multiple_sixty_press.png", speed},
        {"icon_multiple_three_dis.png", speed}, {"icon_multiple_two_dis.png", speed},
        {"icon_mute.png", tool}, {"icon_mute_press.png", tool},
        {"icon_pause.png", tool}, {"icon_pause_dis.png", tool}, {"icon_pause_press.png", tool},
        {"icon_play.png", tool}, {"icon_play_dis.png", tool}, {"icon_play_press.png", tool},
        {"icon_pointer_ring.png", QSize(115, 115)},
        {"icon_retreat.png", tool}, {"icon_retreat_dis.png", tool}, {"icon_retreat_press.png", tool},
        {"icon_set.png", tool}, {"icon_set_pressed.png", tool},
        {"icon_shrink.png", tool}, {"icon_shrink_dis.png", tool}, {"icon_shrink_press.png", tool},
        {"icon_sound.png", tool}, {"icon_sound_dis.png", tool}, {"icon_sound_press.png", tool},
        {"icon_stop.png", tool}, {"icon_stop_press.png", tool},
        {"icon_zoom.png", tool}, {"icon_zoom_dis.png", tool}, {"icon_zoom_press.png", tool},
        {"latitude_bottom_1.png", QSize(70, 18)},
        {"latitude_bottom_2.png", QSize(70, 18)},
        {"latitude_bottom_3.png", QSize(70, 18)},
        {"schedule_round.png", QSize(13, 13)},
        {"icon_off.png", title}, {"icon_off_press.png", title},
        {"logo.png", title},
        {"icon_set_more.png", QSize(28, 28)}, {"icon_set_more_pressed.png", QSize(28, 28)},
        {"icon_set_dropdown.png", any},
    };
    for (const auto &image : skin)
        QTest::newRow(image.name) << kSkin + image.name << image.size;
}

void TestResources::pathExists()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    // Resource paths open like ordinary files, so a path missing from the resource list, or a
    // wrong prefix, fails here.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QVERIFY(file.size() > 0);
    // Translations and style sheets need only exist and not be empty; the rest concerns pictures.
    if (!path.endsWith(QLatin1String(".png")))
        return;
    const QImage image(path);
    // A file can be present and still not decode as a picture, which the checks above would not
    // notice.
    QVERIFY2(!image.isNull(), qPrintable(path));
    if (size.isValid())
        QCOMPARE(image.size(), size);
}

// Each row names a colour the picture must contain and one it must not. The second catches a
// picture filed under the wrong state: a pressed drawing stored as the plain one would bring in
// blue.
void TestResources::stateColours_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QColor>("present");
    QTest::addColumn<QColor>("absent");

    // Plain, pressed and, where there is one, disabled: the 13 controls give 35 rows, the 6 speed
    // buttons 16.
    for (const ToolButton &b : kToolButtons) {
        QTest::newRow(b.plain) << kSkin + b.plain << kGrey << kBlue;
        QTest::newRow(b.pressed) << kSkin + b.pressed << kBlue << kGrey;
        if (b.disabled)
            QTest::newRow(b.disabled) << kSkin + b.disabled << kLightGrey << kGrey;
    }
    for (const ToolButton &b : kSpeedButtons) {
        QTest::newRow(b.plain) << kSkin + b.plain << kGrey << kBlue;
        QTest::newRow(b.pressed) << kSkin + b.pressed << kBlue << kGrey;
        if (b.disabled)
            QTest::newRow(b.disabled) << kSkin + b.disabled << kLightGrey << kGrey;
    }
    QTest::newRow("icon_off.png") << kSkin + "icon_off.png" << kGrey << kBlue;
    QTest::newRow("icon_off_press.png") << kSkin + "icon_off_press.png" << kBlue << kGrey;
    // The plain close button is white instead of grey, yet like the other plain pictures it must
    // not contain the pressed blue.
    QTest::newRow("icon_top_cancel.png") << kImages + "icon_top_cancel.png" << kWhite << kBlue;
    QTest::newRow("icon_top_cancel_press.png") << kImages + "icon_top_cancel_press.png" << kBlue << kGrey;
    // These three have a colour each of their own, and none of them may contain opaque white.
    QTest::newRow("latitude_bottom_1.png") << kSkin + "latitude_bottom_1.png" << QColor(43, 182, 115) << kWhite;
    QTest::newRow("latitude_bottom_2.png") << kSkin + "latitude_bottom_2.png" << QColor(0, 186, 239) << kWhite;
    QTest::newRow("latitude_bottom_3.png") << kSkin + "latitude_bottom_3.png" << QColor(248, 88, 101) << kWhite;
}

void TestResources::stateColours()
{
    QFETCH(QString, path);
    QFETCH(QColor, present);
    QFETCH(QColor, absent);

    const QImage image = load(path);
    // Checked first, because a null image has no pixels: the test for the absent colour would then
    // succeed without having looked at anything.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QVERIFY2(hasColour(image, present), qPrintable(present.name()));
    QVERIFY2(!hasColour(image, absent), qPrintable(absent.name()));
}

void TestResources::statesShareTheSymbol_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QColor>("glyph");
    QTest::addColumn<QColor>("backdrop");

    // Left invalid on purpose: the disabled pictures are compared by opacity alone. The tint is
    // the light colour beneath the symbol of a pressed control, and without it the whole tinted
    // area would count as symbol.
    const QColor none;
    const QColor tint(0xe4, 0xec, 0xfc);
    for (const ToolButton &b : kToolButtons) {
        QTest::newRow(b.pressed) << kSkin + b.plain << kSkin + b.pressed << kBlue << tint;
        if (b.disabled)
            QTest::newRow(b.disabled) << kSkin + b.plain << kSkin + b.disabled << kLightGrey << none;
    }
    // Pressed speed buttons reverse the colours, a white symbol on blue. The disabled picture
    // comes from the table because its name does not follow the plain one: "percent_four" goes
    // with "one_dis".
    for (const ToolButton &b : kSpeedButtons) {
        QTest::newRow(b.pressed) << kSkin + b.plain << kSkin + b.pressed << kWhite << kBlue;
        if (b.disabled)
            QTest::newRow(b.disabled) << kSkin + b.plain << kSkin + b.disabled << kLightGrey << none;
    }
}

void TestResources::statesShareTheSymbol()
{
    QFETCH(QString, plain);
    QFETCH(QString, other);
    QFETCH(QColor, glyph);
    QFETCH(QColor, backdrop);

    const QImage a = load(plain);
    const QImage b = load(other);
    // Has to come before the masks are compared, since overlap uses one index for both.
    QCOMPARE(a.size(), b.size());
    // The plain picture is masked by opacity, so the grey passed here has no influence; the other
    // picture is masked by its state's glyph and backdrop.
    const double shared = overlap(glyphMask(a, kGrey, QColor()), glyphMask(b, glyph, backdrop));
    // Leaves room for edges that are smoothed differently on different backgrounds. With 900
    // pixels set in either mask, 750 shared give 0.83 and pass, while 700 give 0.78 and fail, as a
    // moved or different symbol would.
    QVERIFY2(shared > 0.8, qPrintable(QString::number(shared)));
}

void TestResources::picturesShowWhatTheButtonDoes()
{
    // The glyphs are centred in the 38 x 39 buttons on (19, 19).
    const QImage stop = load(kSkin + "icon_pause.png");
    QVERIFY2(opaque(stop, 19, 19), "the stop button shows a filled square");
    // These corners are about 7 pixels from the centre along the diagonal, so a small disc that
    // fills the centre would not reach them.
    QVERIFY(opaque(stop, 14, 14) && opaque(stop, 24, 24));

    const QImage pause = load(kSkin + "icon_stop.png");
    QVERIFY2(!opaque(pause, 19, 19), "the checked play button shows two bars");
    // The bars are found 4 pixels to either side of the centre, with the gap between them at
    // column 19.
    QVERIFY(opaque(pause, 15, 19) && opaque(pause, 23, 19));

    const QImage play = load(kSkin + "icon_play.png");
    // Filled just left of the centre, but clear towards the right at 6 rows above and below it. A
    // square, or a triangle pointing left, would cover those two points.
    QVERIFY(opaque(play, 17, 19));
    QVERIFY2(!opaque(play, 24, 13) && !opaque(play, 24, 25), "a triangle pointing right");

    // Zoom out has a minus only, zoom in a plus: the vertical stroke is the difference.
    QVERIFY(!opaque(load(kSkin + "icon_shrink.png"), 17, 15));
    QVERIFY(opaque(load(kSkin + "icon_enlarge.png"), 17, 15));

    // Step back: bar, gap, then a triangle pointing at the bar; step forward
    // the mirror image. Along the middle row the gap gives the side away.
    const QImage back = load(kSkin + "icon_enter.png");
    const QImage forward = load(kSkin + "icon_retreat.png");
    // Bar at 13, gap at 15, triangle at 23. Mirrored about column 19 these become 25, 23 and 15,
    // the points checked for the other button.
    QVERIFY(opaque(back, 13, 19) && !opaque(back, 15, 19) && opaque(back, 23, 19));
    QVERIFY(opaque(forward, 15, 19) && !opaque(forward, 23, 19) && opaque(forward, 25, 19));
}

void TestResources::speedNeedleTurnsAboutItsCentre()
{
    const QImage needle = load(kImages + "icon_meter_pointer.png");
    // Half of the 138 pixels, so the pivot lies on the border between two pixels and not inside
    // one.
    const QPointF centre(69, 69);
    // Unrotated, it points at the dial's zero: lower left, 30 degrees below
    // the horizontal, which is 150 degrees clockwise from +x on screen.
    for (double r : {20.0, 30.0, 40.0})
        QVERIFY2(opaque(needle, polar(centre, r, 150).x(), polar(centre, r, 150).y()), qPrintable(QString::number(r)));
    // None of these directions may be filled at radius 40. 330 is opposite the tip, so the needle
    // has no long tail; 60 and 240 are square to it, so it is narrow; 270 and 0 rule out a needle
    // drawn pointing up or right.
    for (double a : {330.0, 60.0, 240.0, 270.0, 0.0}) {
        const QPoint p = polar(centre, 40, a);
        QVERIFY2(!opaque(needle, p.x(), p.y()), qPrintable(QString::number(a)));
    }
    // The hub is round about the pivot: filled at 6 px across the needle on
    // both sides, clear at 11 px.
    for (double a : {60.0, 240.0}) {
        const QPoint in = polar(centre, 6, a);
        const QPoint out = polar(centre, 11, a);
        QVERIFY(opaque(needle, in.x(), in.y()));
        QVERIFY(!opaque(needle, out.x(), out.y()));
    }
}

void TestResources::compassNeedleTurnsAboutItsCentre()
{
    const QImage needle = load(kImages + "icon_pointer.png");
    // The width of 241 is odd, so the centre falls in the middle of pixel 120.
    const QPointF centre(120.5, 120.5);
    // On screen 270 degrees is up and 90 is down, which gives the pixels (120, 80) and (120, 160).
    const QRgb north = needle.pixel(polar(centre, 40, 270));
    const QRgb south = needle.pixel(polar(centre, 40, 90));
    QVERIFY(qAlpha(north) > 200 && qAlpha(south) > 200);
    // In the skin's blue, the blue channel is 161 above the red; in a grey the two are equal. The
    // margins of 80 and 20 allow for shading.
    QVERIFY2(qBlue(north) > qRed(north) + 80, "the north half is coloured");
    QVERIFY2(qAbs(qBlue(south) - qRed(south)) < 20, "the south half is grey");
    // Clear 60 pixels to the left and right of the centre, so the shape runs from north to south
    // only.
    QVERIFY(!opaque(needle, 60, 120) && !opaque(needle, 180, 120));

    // Symmetric about the vertical through the centre, and as long to the
    // north as to the south: the pivot is the picture's centre.
    int left = needle.width(), right = -1, top = needle.height(), bottom = -1;
    // Finds the smallest box around the visible pixels. The starting values lie outside the
    // picture, so the first visible pixel replaces them all. An empty picture would satisfy the
    // sums below, but the checks of the two halves have already ruled that out.
    for (int y = 0; y < needle.height(); ++y) {
        for (int x = 0; x < needle.width(); ++x) {
            if (qAlpha(needle.pixel(x, y)) > 127) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // The margins are equal when the first and last column add up to 240: 110 and 130 do, while
    // the same shape one pixel further right gives 111 + 131 = 242.
    QCOMPARE(left + right, needle.width() - 1);
    QCOMPARE(top + bottom, needle.height() - 1);
}

void TestResources::speedDialScaleMatchesTheNeedle()
{
    // Ticks at 0, 120 and 240 (150, 270 and 30 degrees on screen) where the
    // scaled needle's tip passes.
    const QImage dial = load(kSkin + "icon_meter_ring.png");
    // The middle of the 140 pixel dial.
    const QPointF centre(70, 70);
    // The scale runs one degree per unit from the zero mark at 150, so 240 comes to 390, the same
    // direction as 30.
    for (double value : {0.0, 120.0, 240.0}) {
        const QRgb p = dial.pixel(polar(centre, 58, 150 + value));
        // Accepts a tick softened by smoothing. The blue is 187 away from the grey, and an empty
        // pixel stored as black 459, so neither passes for a tick.
        QVERIFY2(distance(p, kGrey) < 60, qPrintable(QString::number(value)));
    }
    // The face is open below its scale: the instrument row of the main window
    // shows only its top 114 pixels, and nothing of the dial lies lower.
    for (int y = 106; y < dial.height(); ++y)
        for (int x = 0; x < dial.width(); ++x)
            QVERIFY2(qAlpha(dial.pixel(x, y)) == 0, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

void TestResources::compassRoseHasNorthUp()
{
    // The picture is 115 pixels wide, so column 57 is its middle.
    const QImage rose = load(kSkin + "icon_pointer_ring.png");
    bool blueOnTop = false, blueElsewhere = false;
    for (int y = 0; y < rose.height(); ++y) {
        for (int x = 0; x < rose.width(); ++x) {
            // Every bluish pixel sets one of the two flags, depending on where it lies. The place
            // for the north mark covers rows 0 to 24 and columns 46 to 68; blue outside it means a
            // turned rose or a second mark.
            if (distance(rose.pixel(x, y), kBlue) < 40)
                (y < 25 && qAbs(x - 57) < 12 ? blueOnTop : blueElsewhere) = true;
        }
    }
    QVERIFY2(blueOnTop, "the N at the top is marked in blue");
    QVERIFY(!blueElsewhere);
}

void TestResources::titleBarSheetNamesEveryButton_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("picture");

    // Each button gives two rows, one for its normal rule and one for its hover rule.
    // ButtonRestore has a single picture, which both of its rules must name.
    const struct { const char *name; const char *plain; const char *hover; } rules[] = {
        {"ButtonClose", "icon_top_cancel.png", "icon_top_cancel_press.png"},
        {"ButtonRestore", "icon_top_recovery.png", "icon_top_recovery.png"},
        {"ButtonMax", "icon_top_enlarge.png", "icon_top_enlarge_press.png"},
        {"ButtonMin", "icon_top_narrow.png", "icon_top_narrow_press.png"},
        {"ButtonMenu", "icon_top_set.png", "icon_top_set_press.png"},
    };
    for (const auto &rule : rules) {
        const QString selector = QStringLiteral("QPushButton#") + rule.name;
        QTest::newRow(rule.name) << selector << kImages + rule.plain;
        QTest::newRow(qPrintable(selector + ":hover")) << selector + ":hover" << kImages + rule.hover;
    }
}

void TestResources::titleBarSheetNamesEveryButton()
{
    QFETCH(QString, selector);
    QFETCH(QString, picture);

    QFile file(kImages + "titlebarSheet.css");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromLatin1(file.readAll());
    // The brace has to follow the selector directly or after white space. "QPushButton#ButtonMax"
    // therefore does not match the rule for "QPushButton#ButtonMax:hover", and each row reads its
    // own rule. The captured body ends at the first closing brace.
    const QRegularExpression rule(QRegularExpression::escape(selector) + QStringLiteral("\\s*\\{([^}]*)\\}"));
    const QRegularExpressionMatch match = rule.match(sheet);
    QVERIFY2(match.hasMatch(), qPrintable(selector));
    const QString body = match.captured(1);
    // Compared as literal text, spaces and semicolon included, so reformatting the sheet fails
    // here even where its meaning stays the same.
    QVERIFY(body.contains(QStringLiteral("border-image: url(%1);").arg(picture)));
    // Border and background must be written as fully transparent, so that only the picture shows.
    QVERIFY(body.contains(QLatin1String("border-color: rgba(0,0,0,0);")));
    QVERIFY(body.contains(QLatin1String("background-color: rgba(0,0,0,0);")));
}

void TestResources::styleSheetPicturesExist_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("titlebarSheet.css") << kImages + "titlebarSheet.css";
    QTest::newRow("appMenuSheet.css") << kImages + "appMenuSheet.css";
}

void TestResources::styleSheetPicturesExist()
{
    QFETCH(QString, sheet);

    QFile file(sheet);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The sheets are read as Latin-1 by their users.
    const QByteArray bytes = file.readAll();
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and would
    // pass as less than 0x80.
    for (char c : bytes)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "plain ASCII");
    // Static, so the pattern is compiled once for both rows. It takes all that stands between the
    // parentheses, so a path in quotation marks would keep them and fail to load.
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    auto it = url.globalMatch(QString::fromLatin1(bytes));
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        // Loading the picture, instead of only looking for the file, also catches one that is
        // damaged.
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
}

// QImage needs no window system, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
