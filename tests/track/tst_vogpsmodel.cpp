#include <QTest>

#include "track/vogpsmodel.h"
#include "trackfixtures.h"

class TestVoGPSModel : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void degreesInSinglePrecision_data();
    void degreesInSinglePrecision();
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

    QTest::newRow("the line of the cache format")
        << QByteArray("A20230115083045,30.000000,N,130.000000,E,12.50,90.00,128,-64,256\n") << 'A'
        << QByteArray("20230115083045") << 0.5 << 1.5 << 12.5f << 23.15f << 90.0f << QVector<int>{128, -64, 256};
    QTest::newRow("south and west are negative")
        << QByteArray("A20230115083045,3330.000000,S,7045.000000,W,0.00,0.00,0,0,0\n") << 'A'
        << QByteArray("20230115083045") << -33.5 << -70.75 << 0.0f << 0.0f << 0.0f << QVector<int>{0, 0, 0};
    QTest::newRow("V record") << QByteArray("V20230115083047,0.000000,N,0.000000,E,0.00,0.00,1,2,3\n") << 'V'
                              << QByteArray("20230115083047") << 0.0 << 0.0 << 0.0f << 0.0f << 0.0f
                              << QVector<int>{1, 2, 3};
    QTest::newRow("time block longer than 19 characters is cut, the rest still read")
        << QByteArray("A20999-2147483648-05-10-20-30,30.000000,N,130.000000,E,1.00,2.00,3,4,5\n") << 'A'
        << QByteArray("20999-2147483648-05") << 0.5 << 1.5 << 1.0f << 1.852f << 2.0f << QVector<int>{3, 4, 5};
    QTest::newRow("scan stops at the first field that does not match")
        << QByteArray("A20230115083045,30.000000,N,oops,E,12.50,90.00,128,-64,256\n") << 'A'
        << QByteArray("20230115083045") << 0.5 << 0.0 << 0.0f << 0.0f << 0.0f << QVector<int>{0, 0, 0};
    QTest::newRow("empty line") << QByteArray("") << '\0' << QByteArray() << 0.0 << 0.0 << 0.0f << 0.0f << 0.0f
                                << QVector<int>{0, 0, 0};
    QTest::newRow("status only") << QByteArray("A") << 'A' << QByteArray() << 0.0 << 0.0 << 0.0f << 0.0f << 0.0f
                                 << QVector<int>{0, 0, 0};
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

    QScopedPointer<VoGPSModel> sample;
    TrackFixtures::captureStdout([&] { sample.reset(new VoGPSModel(line.constData())); });
    QCOMPARE(sample->m_status, status);
    QCOMPARE(QByteArray(sample->m_timeText), time);
    // The degree conversion runs in single precision.
    QVERIFY2(qAbs(sample->m_wgsLat - wgsLat) < 2e-5, qPrintable(QString::number(sample->m_wgsLat, 'f', 8)));
    QVERIFY2(qAbs(sample->m_wgsLng - wgsLng) < 2e-5, qPrintable(QString::number(sample->m_wgsLng, 'f', 8)));
    // Outside the China region the converted position is the recorded one.
    QCOMPARE(sample->m_bdLat, sample->m_wgsLat);
    QCOMPARE(sample->m_bdLng, sample->m_wgsLng);
    QCOMPARE(sample->m_speedKnot, knots);
    QCOMPARE(sample->m_speedKmh, kmh);
    QCOMPARE(sample->m_heading, heading);
    QCOMPARE((QVector<int>{sample->m_gx, sample->m_gy, sample->m_gz}), g);
    QCOMPARE(sample->m_gx / 256.0, g[0] / 256.0);
}

void TestVoGPSModel::degreesInSinglePrecision_data()
{
    QTest::addColumn<QByteArray>("rawLat");
    QTest::addColumn<QString>("lat");
    QTest::newRow("the example of the format") << QByteArray("30.000000") << "0.500000";
    QTest::newRow("whole degrees") << QByteArray("3500.000000") << "35.000000";
    QTest::newRow("below one degree") << QByteArray("45.000000") << "0.750000";
    QTest::newRow("minutes just below sixty") << QByteArray("3559.999000") << "35.999985";
    // x is 35.9999962, which prints as "36" with six significant digits: the
    // degrees are then 36 and the minutes negative, which lands next to 36
    // rather than at 36.67 as truncating x would.
    QTest::newRow("degrees rounded up by their text") << QByteArray("3599.999620") << "35.999992";
}

void TestVoGPSModel::degreesInSinglePrecision()
{
    QFETCH(QByteArray, rawLat);
    QFETCH(QString, lat);
    QScopedPointer<VoGPSModel> sample;
    const QByteArray line = "A20230115083045," + rawLat + ",N,13000.000000,E,0.00,0.00,0,0,0\n";
    TrackFixtures::captureStdout([&] { sample.reset(new VoGPSModel(line.constData())); });
    QCOMPARE(QString::number(sample->m_wgsLat, 'f', 6), lat);
    QCOMPARE(sample->m_wgsLng, 130.0);
}

QTEST_APPLESS_MAIN(TestVoGPSModel)
#include "tst_vogpsmodel.moc"
