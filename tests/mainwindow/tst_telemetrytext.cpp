/*
 * Checks the functions that turn playback and track values into the main window's texts, slider
 * value and sample indices, with no window or player involved. Each test feeds rows of inputs and
 * expected results to one of these functions, or to a few that must agree. The rows fix the
 * conventions the displays rely on: fractions are cut off rather than rounded, -1 means no sample,
 * and an unknown unit code falls back to km/h. The last test parses log lines into samples first,
 * because route indices depend on each sample's status.
 */
#include "mainwindow/telemetrytext.h"
#include "track/routepoints.h"

#include <climits>
#include <limits>

#include "settings/settingcodes.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

#include <QDir>
#include <QTest>

#include <vector>

// Qt Test pairs the slots by name: a slot runs once for each row that the slot of the same name
// plus _data has set up. Renaming one without the other breaks the pair.
class TestTelemetryText : public QObject
{
    Q_OBJECT

private slots:
    void playTime_data();
    void playTime();
    void sampleIndex_data();
    void sampleIndex();
    void progress_data();
    void progress();
    void gsensor_data();
    void gsensor();
    void speeds_data();
    void speeds();
    void tripUnits_data();
    void tripUnits();
    void routeIndex_data();
    void routeIndex();
};

void TestTelemetryText::playTime_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0 << QStringLiteral("00:00");
    QTest::newRow("59 s") << 59 << QStringLiteral("00:59");
    QTest::newRow("65 s") << 65 << QStringLiteral("01:05");
    // The hours field appears only from 3600 seconds on, so 3599 is the last value with two
    // fields.
    QTest::newRow("last second before the hour") << 3599 << QStringLiteral("59:59");
    QTest::newRow("an hour") << 3600 << QStringLiteral("01:00:00");
    QTest::newRow("1:02:05") << 3725 << QStringLiteral("01:02:05");
    // Hours neither wrap at a day nor stop at two digits: 360061 = 100 * 3600 + 61.
    QTest::newRow("a hundred hours") << 360061 << QStringLiteral("100:01:01");
}

void TestTelemetryText::playTime()
{
    // QFETCH finds the column by the variable's name, so name and type must match the addColumn
    // call.
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatPlayTime(seconds), text);
}

void TestTelemetryText::sampleIndex_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("start") << 60 << 0.0f << 0;
    QTest::newRow("half") << 60 << 0.5f << 30;
    // The index is count times position, cut off: 60 * 0.999 = 59.94 gives 59, the last sample.
    QTest::newRow("almost the end") << 60 << 0.999f << 59;
    // Here 60 * 1.0 = 60 would lie one past the last sample, so the result is -1 rather than a
    // clamped 59.
    QTest::newRow("the very end") << 60 << 1.0f << -1;
    QTest::newRow("no media") << 60 << -1.0f << -1;
    QTest::newRow("no samples") << 0 << 0.5f << -1;
    QTest::newRow("truncated") << 7 << 0.99f << 6;
}

void TestTelemetryText::sampleIndex()
{
    QFETCH(int, count);
    QFETCH(float, position);
    QFETCH(int, index);
    QCOMPARE(sampleIndexAt(count, position), index);
}

void TestTelemetryText::progress_data()
{
    QTest::addColumn<float>("position");
    QTest::addColumn<int>("value");
    QTest::newRow("start") << 0.0f << 0;
    // Cutting off keeps 99.9 at 99, so the slider reaches 100 only at the very end.
    QTest::newRow("truncated") << 0.999f << 99;
    QTest::newRow("end") << 1.0f << 100;
    QTest::newRow("half") << 0.5f << 50;
}

void TestTelemetryText::progress()
{
    QFETCH(float, position);
    QFETCH(int, value);
    QCOMPARE(progressValue(position), value);
}

void TestTelemetryText::gsensor_data()
{
    QTest::addColumn<char>("axis");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("text");
    // 256 raw counts make one G, so 128 / 256 = 0.5, shown with four decimals.
    QTest::newRow("half g") << 'X' << 128 << QStringLiteral("X:0.5000G");
    QTest::newRow("negative quarter") << 'Y' << -64 << QStringLiteral("Y:-0.2500G");
    QTest::newRow("one g") << 'Z' << 256 << QStringLiteral("Z:1.0000G");
    QTest::newRow("zero") << 'X' << 0 << QStringLiteral("X:0.0000G");
    QTest::newRow("one count") << 'Y' << 1 << QStringLiteral("Y:0.0039G");
    QTest::newRow("eight g") << 'Z' << -2048 << QStringLiteral("Z:-8.0000G");
}

void TestTelemetryText::gsensor()
{
    QFETCH(char, axis);
    QFETCH(int, raw);
    QFETCH(QString, text);
    QCOMPARE(gsensorText(axis, raw), text);
}

void TestTelemetryText::speeds_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("maxKnot");
    QTest::addColumn<float>("knot");
    // The speed comes in both knots and km/h: the km/h needle uses this column, the knot needle
    // the one before it, while the maximum is given in knots only.
    QTest::addColumn<float>("kmh");
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("needle");
    QTest::newRow("km/h") << int(KmPerHour) << 12.5f << 12.5f << 23.15f << QStringLiteral("Km/h") << 23 << 23;
    QTest::newRow("knot") << int(Knot) << 12.5f << 12.5f << 23.15f << QStringLiteral("Knot") << 12 << 12;
    // Different inputs keep maximum and needle apart: 54 * 1.852 = 100.008 gives 100, and 18.52
    // gives 18.
    QTest::newRow("km/h, maximum above the speed") << int(KmPerHour) << 54.0f << 10.0f << 18.52f
                                                   << QStringLiteral("Km/h") << 100 << 18;
    // 12.5 knots are 14.38 mph; 54 knots 62.14 mph.
    QTest::newRow("mph") << int(MilePerHour) << 54.0f << 12.5f << 23.15f << QStringLiteral("mph") << 62 << 14;
    QTest::newRow("unknown code reads as km/h") << 7 << 1.0f << 1.0f << 1.852f << QStringLiteral("Km/h") << 1 << 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN or an out-of-range float to int is undefined in C++, so these rows pin a
    // defined result for each case.
    QTest::newRow("nan reads 0") << int(KmPerHour) << nan << nan << nan << QStringLiteral("Km/h") << 0 << 0;
    QTest::newRow("nan reads 0 in knots") << int(Knot) << nan << nan << nan << QStringLiteral("Knot") << 0 << 0;
    QTest::newRow("beyond the int range saturates") << int(Knot) << inf << 3e9f << -inf << QStringLiteral("Knot")
                                                    << INT_MAX << INT_MAX;
    // 2e9 still fits an int, but 2e9 * 1.852 does not: the limit has to apply after the conversion
    // to km/h.
    QTest::newRow("beyond the int range saturates in km/h") << int(KmPerHour) << 2e9f << 0.0f << -3e9f
                                                            << QStringLiteral("Km/h") << INT_MAX << INT_MIN;
}

void TestTelemetryText::speeds()
{
    QFETCH(int, unit);
    QFETCH(float, maxKnot);
    QFETCH(float, knot);
    QFETCH(float, kmh);
    QFETCH(QString, unitText);
    QFETCH(int, maximum);
    QFETCH(int, needle);
    const SpeedReadout readout = speedReadout(unit, maxKnot, knot, kmh);
    QCOMPARE(readout.unit, unitText);
    QCOMPARE(readout.maximum, maximum);
    QCOMPARE(readout.needle, needle);
}

// Before any figure and for a file, every read-out speaks the unit in force.
void TestTelemetryText::tripUnits_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("distance");

    QTest::newRow("km/h") << int(KmPerHour) << "Km/h" << "0 Km/h" << "0.0 Km";
    // Knots go with "mile" and mph with "mi", two different distance units that must not be
    // swapped.
    QTest::newRow("knot") << int(Knot) << "Knot" << "0 Knot" << "0.0 mile";
    QTest::newRow("mph") << int(MilePerHour) << "mph" << "0 mph" << "0.0 mi";
    QTest::newRow("unknown code reads as km/h") << 9 << "Km/h" << "0 Km/h" << "0.0 Km";
}

void TestTelemetryText::tripUnits()
{
    QFETCH(int, unit);
    QFETCH(QString, word);
    QFETCH(QString, average);
    QFETCH(QString, distance);

    QCOMPARE(speedUnitText(unit), word);
    // Two functions supply the unit word; they have to agree for the same code, unknown ones
    // included.
    QCOMPARE(speedReadout(unit, 0.0f, 0.0f, 0.0f).unit, word);
    const TripTexts idle = idleTripTexts(unit);
    QCOMPARE(idle.average, average);
    QCOMPARE(idle.distance, distance);
    // A file without a track reads the same as no file at all.
    const VoFileInfoModel empty(QStringLiteral("none.MP4"), QStringLiteral("/nonexistent/none.MP4"),
                                QDir::tempPath());
    const TripTexts file = tripTexts(empty, unit);
    QCOMPARE(file.average, idle.average);
    QCOMPARE(file.distance, idle.distance);
}

void TestTelemetryText::routeIndex_data()
{
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("index");
    QTest::newRow("all valid") << QStringLiteral("AAAA") << 2 << 2;
    QTest::newRow("void samples first") << QStringLiteral("VVAA") << 3 << 1;
    // The index counts the valid samples before this one: only sample 0 is valid ahead of sample
    // 3, so it is 1.
    QTest::newRow("void between") << QStringLiteral("AVVA") << 3 << 1;
    QTest::newRow("first") << QStringLiteral("AAA") << 0 << 0;
}

void TestTelemetryText::routeIndex()
{
    QFETCH(QString, statuses);
    QFETCH(int, sample);
    QFETCH(int, index);
    QVector<VoGPSModel> samples;
    for (QChar status : statuses) {
        // Starting from a QByteArray makes + join the text; a bare char plus a literal would move
        // the pointer instead. Only the status differs between the lines.
        const QByteArray line = QByteArray(1, char(status.unicode()))
            + "20240412100006,3500.060059,N,13545.120117,E,6.00,18.00,6,-12,256";
        samples << VoGPSModel(line.constData());
    }
    // Confirms that the status was parsed from the line; otherwise the index below would be judged
    // on the wrong samples.
    QCOMPARE(samples.at(0).m_status, char(statuses.at(0).unicode()));
    QCOMPARE(routeIndices(samples).at(sample), index);
}

// This main creates no application object, so tests added here cannot rely on one, for instance
// for widgets.
QTEST_APPLESS_MAIN(TestTelemetryText)
#include "tst_telemetrytext.moc"
