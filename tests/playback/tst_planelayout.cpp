/*
 * Checks the pitches, line counts and total byte size that computePlaneLayout gives for a picture
 * split into planes. The helper describes the planes, and each test compares the filled arrays or
 * the returned size with figures worked out by hand. Covered are padded sizes, the visible part
 * inside the padding, and a geometry without planes.
 */
#include "playback/planelayout.h"

#include <QTest>

namespace {

// Three planes, chroma at half width and half height: I420 and YV12.
ChromaGeometry i420()
{
    ChromaGeometry g;
    g.planeCount = 3;
    g.planes[1].w.den = g.planes[1].h.den = 2;
    g.planes[2].w.den = g.planes[2].h.den = 2;
    return g;
}

} // namespace

class TestPlaneLayout : public QObject
{
    Q_OBJECT

private slots:
    void i420Layout_data();
    void i420Layout();
    void visibleSizes();
    void noPlanes();
};

void TestPlaneLayout::i420Layout_data()
{
    QTest::addColumn<unsigned>("width");
    QTest::addColumn<unsigned>("height");
    QTest::addColumn<QVector<unsigned>>("pitches");
    QTest::addColumn<QVector<unsigned>>("lines");
    QTest::addColumn<unsigned>("size");

    // The expected pitch is the width rounded up to 16, the expected lines are the height rounded
    // up to 32, plus 4: 8 lines give 32 + 4 = 36. Chroma has half of both, so the size is 16 x 36
    // + 2 x 8 x 18 = 864.
    QTest::newRow("16x8") << 16u << 8u << QVector<unsigned>{16, 8, 8} << QVector<unsigned>{36, 18, 18} << 864u;
    QTest::newRow("8x8 aligns up") << 8u << 8u << QVector<unsigned>{16, 8, 8} << QVector<unsigned>{36, 18, 18} << 864u;
    QTest::newRow("48x40") << 48u << 40u << QVector<unsigned>{48, 24, 24} << QVector<unsigned>{68, 34, 34}
                           << 48u * 68 + 2 * 24 * 34;
    QTest::newRow("854x480") << 854u << 480u << QVector<unsigned>{864, 432, 432} << QVector<unsigned>{484, 242, 242}
                             << 864u * 484 + 2 * 432 * 242;
    QTest::newRow("1920x1080") << 1920u << 1080u << QVector<unsigned>{1920, 960, 960}
                               << QVector<unsigned>{1092, 546, 546} << 1920u * 1092 + 2 * 960 * 546;
}

void TestPlaneLayout::i420Layout()
{
    QFETCH(unsigned, width);
    QFETCH(unsigned, height);
    QFETCH(QVector<unsigned>, pitches);
    QFETCH(QVector<unsigned>, lines);
    QFETCH(unsigned, size);

    unsigned gotPitches[4] = {};
    unsigned gotLines[4] = {};
    QCOMPARE(computePlaneLayout(i420(), width, height, gotPitches, gotLines), size);
    QCOMPARE((QVector<unsigned>{gotPitches[0], gotPitches[1], gotPitches[2]}), pitches);
    QCOMPARE((QVector<unsigned>{gotLines[0], gotLines[1], gotLines[2]}), lines);
}

void TestPlaneLayout::visibleSizes()
{
    unsigned pitches[4], lines[4], visiblePitches[4], visibleLines[4];
    ChromaGeometry wide = i420();
    wide.pixelSize = 2;
    // The width is rounded up in pixels, before the pixel size counts: 50 gives 64, so 128 bytes,
    // while rounding 100 bytes up to 16 would give 112. The visible pitch stays 50 x 2 = 100.
    computePlaneLayout(wide, 50, 30, pitches, lines, visiblePitches, visibleLines);
    QCOMPARE((QVector<unsigned>{pitches[0], pitches[1], visiblePitches[0], visiblePitches[1]}),
             (QVector<unsigned>{128, 64, 100, 50}));
    QCOMPARE((QVector<unsigned>{visibleLines[0], visibleLines[1], visibleLines[2]}), (QVector<unsigned>{30, 15, 15}));
}

void TestPlaneLayout::noPlanes()
{
    // The 7s are marks: with no planes the size is 0 and the first pitch must keep its mark.
    unsigned pitches[4] = {7, 7, 7, 7};
    unsigned lines[4] = {7, 7, 7, 7};
    QCOMPARE(computePlaneLayout(ChromaGeometry(), 320, 240, pitches, lines), 0u);
    QCOMPARE(pitches[0], 7u);
}

QTEST_APPLESS_MAIN(TestPlaneLayout)
#include "tst_planelayout.moc"
