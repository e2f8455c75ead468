/*
 * Checks how VoGPSModel turns one line of recorded text into status, time text, position, speed,
 * heading and G values. One table covers good, damaged and out-of-range lines, comparing the
 * members of a sample built from each row with literal expectations. A second table pins the
 * degree conversion to six decimals in both hemispheres of both axes. The last test sends the same
 * random record down both of the model's reading paths and requires identical results. Each test
 * builds its own samples, so no state passes between them.
 */
#include <QRandomGenerator>
#include <QTest>

#include "track/vogpsmodel.h"

class TestVoGPSModel : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void degreesInSinglePrecision_data();
    void degreesInSinglePrecision();
    void readsAsSscanfDoes();
};

void TestVoGPSModel::parse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("status");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<double>("wgsLat");
    QTest::addColumn<double>("wgsLng");
    QTest::addColumn<float>("knots");
    QTest::addColumn<float>("kmh");
    QTest::addColumn<float>("heading");
    QTest::addColumn<QVector<int>>("g");

    // Raw coordinates hold degrees times 100 plus minutes: 30.000000 is 0 degrees 30 minutes,
    // hence 0.5, and 130.000000 is 1 degree 30 minutes, hence 1.5. Knots become km/h by the factor
    // 1.852, so 12.5 gives 23.15.
    QTest::newRow("the line of the cache format")
        << QByteArray("A20230115083045,30.000000,N,130.000000,E,12.50,90.00,128,-64,256\n") << 'A'
        << QByteArray("20230115083045") << 0.5 << 1.5 << 12.5f << 23.15f << 90.0f << QVector<int>{128, -64, 256};
    QTest::newRow("south and west are negative")
        << QByteArray("A20230115083045,3330.000000,S,7045.000000,W,0.00,0.00,0,0,0\n") << 'A'
        << QByteArray("20230115083045") << -33.5 << -70.75 << 0.0f << 0.0f << 0.0f << QVector<int>{0, 0, 0};
    QTest::newRow("V record") << QByteArray("V20230115083047,0.000000,N,0.000000,E,0.00,0.00,1,2,3\n") << 'V'
                              << QByteArray("20230115083047") << 0.0 << 0.0 << 0.0f << 0.0f << 0.0f
                              << QVector<int>{1, 2, 3};
    // The cut keeps the 19 characters 20999-2147483648-05. The reader has to skip the rest of the
    // overlong block up to the comma, or the coordinates after it would be lost.
    QTest::newRow("time block longer than 19 characters is cut, the rest still read")
        << QByteArray("A20999-2147483648-05-10-20-30,30.000000,N,130.000000,E,1.00,2.00,3,4,5\n") << 'A'
        << QByteArray("20999-2147483648-05") << 0.5 << 1.5 << 1.0f << 1.852f << 2.0f << QVector<int>{3, 4, 5};
    // Fields before the mismatch keep their values and those after it stay 0: latitude is 0.5,
    // while longitude, speed, heading and G are zero. The status remains 'A', so a line that
    // breaks off here is not made void.
    QTest::newRow("scan stops at the first field that does not match")
        << QByteArray("A20230115083045,30.000000,N,oops,E,12.50,90.00,128,-64,256\n") << 'A'
        << QByteArray("20230115083045") << 0.5 << 0.0 << 0.0f << 0.0f << 0.0f << QVector<int>{0, 0, 0};
    QTest::newRow("empty line") << QByteArray("") << '\0' << QByteArray() << 0.0 << 0.0 << 0.0f << 0.0f << 0.0f
                                << QVector<int>{0, 0, 0};
    QTest::newRow("status only") << QByteArray("A") << 'A' << QByteArray() << 0.0 << 0.0 << 0.0f << 0.0f << 0.0f
                                 << QVector<int>{0, 0, 0};
    // What the extraction never writes, from a hand-edited or older cache.
    QTest::newRow("nan latitude is void")
        << QByteArray("A20230115083045,nan,N,130.000000,E,12.50,90.00,1,2,3\n") << 'V'
        << QByteArray("20230115083045") << 0.0 << 0.0 << 12.5f << 23.15f << 90.0f << QVector<int>{1, 2, 3};
    QTest::newRow("infinite longitude is void")
        << QByteArray("A20230115083045,30.000000,N,-inf,W,12.50,90.00,1,2,3\n") << 'V'
        << QByteArray("20230115083045") << 0.0 << 0.0 << 12.5f << 23.15f << 90.0f << QVector<int>{1, 2, 3};
    // 9000.6 is 90 degrees plus 0.6 minutes, or 90.01, just past the limit. Voiding sets the
    // status to 'V' and zeroes both coordinates, the valid longitude included, while time, speed,
    // heading and G are kept.
    QTest::newRow("latitude beyond 90 degrees is void")
        << QByteArray("A20230115083045,9000.600000,S,130.000000,E,12.50,90.00,1,2,3\n") << 'V'
        << QByteArray("20230115083045") << 0.0 << 0.0 << 12.5f << 23.15f << 90.0f << QVector<int>{1, 2, 3};
    QTest::newRow("longitude beyond 180 degrees is void")
        << QByteArray("A20230115083045,30.000000,N,18000.600000,E,12.50,90.00,1,2,3\n") << 'V'
        << QByteArray("20230115083045") << 0.0 << 0.0 << 12.5f << 23.15f << 90.0f << QVector<int>{1, 2, 3};
    QTest::newRow("poles and the antimeridian are shown")
        << QByteArray("A20230115083045,9000.000000,S,18000.000000,W,12.50,90.00,1,2,3\n") << 'A'
        << QByteArray("20230115083045") << -90.0 << -180.0 << 12.5f << 23.15f << 90.0f << QVector<int>{1, 2, 3};
    // Bad values here are zeroed without voiding the position, so the status stays 'A'. 16385 is
    // one past the largest accepted magnitude: the next row keeps 16384 and -16384.
    QTest::newRow("speed, course and G out of range read 0")
        << QByteArray("A20230115083045,30.000000,N,130.000000,E,nan,inf,16385,-16385,2147483647\n") << 'A'
        << QByteArray("20230115083045") << 0.5 << 1.5 << 0.0f << 0.0f << 0.0f << QVector<int>{0, 0, 0};
    QTest::newRow("negative speed and a course past 360 read 0")
        << QByteArray("A20230115083045,30.000000,N,130.000000,E,-1.00,360.50,16384,-16384,0\n") << 'A'
        << QByteArray("20230115083045") << 0.5 << 1.5 << 0.0f << 0.0f << 0.0f << QVector<int>{16384, -16384, 0};
}

void TestVoGPSModel::parse()
{
    QFETCH(QByteArray, line);
    QFETCH(char, status);
    QFETCH(QByteArray, time);
    QFETCH(double, wgsLat);
    QFETCH(double, wgsLng);
    QFETCH(float, knots);
    QFETCH(float, kmh);
    QFETCH(float, heading);
    QFETCH(QVector<int>, g);

    const VoGPSModel sample(line.constData());
    QCOMPARE(sample.m_status, status);
    QCOMPARE(QByteArray(sample.m_timeText), time);
    // The degree conversion runs in single precision.
    QVERIFY2(qAbs(sample.wgsLat() - wgsLat) < 2e-5, qPrintable(QString::number(sample.wgsLat(), 'f', 8)));
    // Neighbouring floats near 180 lie about 1.5e-5 apart, so the margin allows one step of single
    // precision. Being absolute, it also works for rows that expect 0, where a relative margin
    // would demand an exact match.
    QVERIFY2(qAbs(sample.wgsLng() - wgsLng) < 2e-5, qPrintable(QString::number(sample.wgsLng(), 'f', 8)));
    // Outside the China region the converted position is the recorded one.
    QCOMPARE(sample.bdPosition().lat, sample.wgsLat());
    QCOMPARE(sample.bdPosition().lng, sample.wgsLng());
    QCOMPARE(sample.m_speedKnot, knots);
    QCOMPARE(sample.speedKmh(), kmh);
    QCOMPARE(sample.m_heading, heading);
    QCOMPARE((QVector<int>{sample.m_gx, sample.m_gy, sample.m_gz}), g);
    QCOMPARE(sample.m_gx / 256.0, g[0] / 256.0);
}

void TestVoGPSModel::degreesInSinglePrecision_data()
{
    QTest::addColumn<QByteArray>("rawLat");
    QTest::addColumn<QString>("lat");
    QTest::newRow("the example of the format") << QByteArray("30.000000") << "0.500000";
    QTest::newRow("whole degrees") << QByteArray("3500.000000") << "35.000000";
    QTest::newRow("below one degree") << QByteArray("45.000000") << "0.750000";
    // 35 degrees and 59.999 minutes is 35.999983 in exact arithmetic. The expected 35.999985
    // carries the rounding of single precision, so a conversion done in double would fail this
    // row.
    QTest::newRow("minutes just below sixty") << QByteArray("3559.999000") << "35.999985";
    // x = 35.9999962 would print as "36" with six significant digits; the
    // degrees are x truncated, whatever its text.
    QTest::newRow("degrees are truncated, not rounded") << QByteArray("3599.999620") << "36.666660";
    // Below 1e-4 degrees x prints in exponent form ("3.9e-05").
    QTest::newRow("0.0039 minutes north of the equator") << QByteArray("0.003900") << "0.000065";
    QTest::newRow("0.0075 minutes north of the equator") << QByteArray("0.007500") << "0.000125";
    QTest::newRow("0.0600 minutes: one thousandth of a degree") << QByteArray("0.060000") << "0.001000";
    QTest::newRow("a negative raw value truncates toward zero") << QByteArray("-3530.000000") << "-35.500000";
}

void TestVoGPSModel::degreesInSinglePrecision()
{
    QFETCH(QByteArray, rawLat);
    QFETCH(QString, lat);
    // Both axes, both hemispheres: the longitude takes the same raw value.
    for (const char *hemispheres : {"NE", "SW"}) {
        const QByteArray line = "A20230115083045," + rawLat + "," + hemispheres[0] + "," + rawLat + ","
            + hemispheres[1] + ",0.00,0.00,0,0,0\n";
        const VoGPSModel sample(line.constData());
        const QString sign = hemispheres[0] == 'S' ? "-" : "";
        // A negative raw value in the south or west turns positive again, so the minus is dropped
        // instead of doubled: -3530.000000 expects 35.500000 with S and -35.500000 with N.
        const QString expected = lat.startsWith('-') && !sign.isEmpty() ? lat.mid(1) : sign + lat;
        QCOMPARE(QString::number(sample.wgsLat(), 'f', 6), expected);
        QCOMPARE(QString::number(sample.wgsLng(), 'f', 6), expected);
    }
}

// Lines of the written form are read without sscanf. A blank before each
// number sends the same line to sscanf (which skips it): every member must
// come out the same, for random lines of every range.
void TestVoGPSModel::readsAsSscanfDoes()
{
    // The fixed seed produces the same 3000 lines on every run, so a failure can be reproduced.
    QRandomGenerator random(11);
    for (int i = 0; i < 3000; ++i) {
        const auto real = [&](double range, int decimals) {
            const double value = random.bounded(2 * range) - range;
            return QByteArray::number(value, 'f', decimals);
        };
        const QByteArray status(1, "AVX"[random.bounded(3)]);
        // The middle number has no leading zeros, so the block varies from 8 to 15 characters and
        // stays below the 19-character cut.
        const QByteArray time = "20" + QByteArray::number(random.bounded(100000000)) + "12345";
        // The ranges reach past what the model accepts: 9200 is beyond 90 degrees, 18100 beyond
        // 180, 400 beyond a full circle and 20000 beyond 16384. Both paths must therefore also
        // reject alike. A braced list is evaluated left to right, which keeps the sequence of
        // random draws fixed.
        const QList<QByteArray> numbers{real(9200, 6), real(18100, 6), real(1100, 2), real(400, 2),
                                        QByteArray::number(random.bounded(-20000, 20000)),
                                        QByteArray::number(int(random.generate())), QByteArray::number(i)};
        const QByteArray ns(1, "NS"[random.bounded(2)]);
        const QByteArray ew(1, "EW"[random.bounded(2)]);
        const auto line = [&](const QByteArray &blank) {
            return status + time + "," + blank + numbers[0] + "," + ns + "," + blank + numbers[1] + "," + ew + ","
                + blank + numbers[2] + "," + blank + numbers[3] + "," + blank + numbers[4] + "," + blank
                + numbers[5] + "," + blank + numbers[6] + "\n";
        };
        const VoGPSModel fast(line("").constData());
        const VoGPSModel scanned(line(" ").constData());
        const QByteArray where = line("");
        QVERIFY2(fast.m_status == scanned.m_status, where.constData());
        QVERIFY2(qstrcmp(fast.m_timeText, scanned.m_timeText) == 0, where.constData());
        // The comparison has no margin, since both paths must arrive at the same value and not
        // merely a near one.
        QVERIFY2(fast.wgsLat() == scanned.wgsLat() && fast.wgsLng() == scanned.wgsLng(), where.constData());
        QVERIFY2(fast.bdPosition().lat == scanned.bdPosition().lat && fast.bdPosition().lng == scanned.bdPosition().lng, where.constData());
        QVERIFY2(fast.m_speedKnot == scanned.m_speedKnot && fast.m_heading == scanned.m_heading, where.constData());
        QVERIFY2(fast.m_gx == scanned.m_gx && fast.m_gy == scanned.m_gy && fast.m_gz == scanned.m_gz,
                 where.constData());
    }
}

// The tests need no event loop, so no application object is created. The moc include follows
// because the Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestVoGPSModel)
#include "tst_vogpsmodel.moc"
