/*
 * Checks the functions that find impact events in recorded G readings, place them as a fraction of
 * the recording and pick the time to jump to. Each test is a table: the _data() function fills the
 * rows and its partner runs once per row, passing the values to one function and comparing the
 * result. The detection rows go through VoGPSModel's text form first, so parsing and detection are
 * tested together. The rows share no state and can run in any order.
 */
#include "track/gsensorevents.h"

#include "track/vogpsmodel.h"

#include <QTest>

#include <vector>

using Reading = QVector<int>; // gx, gy, gz in counts, 256 per g
Q_DECLARE_METATYPE(QVector<Reading>)

namespace {

// At rest the total is 256 counts, exactly 1 g; the bump is 512 counts, 2 g, so it departs from
// rest by 1 g and passes both thresholds used below.
const Reading kRest{0, 0, 256};
const Reading kBump{0, 0, 512};

} // namespace

class TestGsensorEvents : public QObject
{
    Q_OBJECT

private slots:
    void detection_data();
    void detection();
    void fraction_data();
    void fraction();
    void seekTargets_data();
    void seekTargets();
};

void TestGsensorEvents::detection_data()
{
    QTest::addColumn<QVector<Reading>>("readings");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QList<int>>("events");

    QTest::newRow("at rest") << QVector<Reading>{kRest, kRest, kRest} << 0.5 << QList<int>();
    QTest::newRow("single spike") << QVector<Reading>{kRest, kBump, kRest, kRest} << 0.5 << QList<int>{1};
    QTest::newRow("a run is one event") << QVector<Reading>{kRest, kBump, kBump, kBump, kRest} << 0.5
                                        << QList<int>{1};
    QTest::newRow("two runs") << QVector<Reading>{kBump, kBump, kRest, kRest, kBump, kRest} << 0.5
                              << QList<int>{0, 4};
    QTest::newRow("run to the end") << QVector<Reading>{kRest, kRest, kBump, kBump} << 0.5 << QList<int>{2};
    // 1.5 g departs by exactly the threshold: not more than it.
    QTest::newRow("threshold edge") << QVector<Reading>{kRest, {0, 0, 384}, kRest} << 0.5 << QList<int>();
    // One count more than the row above: 385 / 256 is 1.5039 g, a departure of 0.5039, so the
    // comparison with 0.5 is strict.
    QTest::newRow("just over the edge") << QVector<Reading>{kRest, {0, 0, 385}, kRest} << 0.5 << QList<int>{1};
    // The total counts, whatever the axis: 1.6 g sideways, 0.4 g falling.
    QTest::newRow("sideways") << QVector<Reading>{kRest, {384, 0, 256}, kRest} << 0.5 << QList<int>{1};
    // 100 / 256 is 0.39 g, which is 0.61 below rest: a departure downwards counts like one
    // upwards.
    QTest::newRow("falling") << QVector<Reading>{kRest, kRest, {0, 0, 100}} << 0.5 << QList<int>{2};
    QTest::newRow("lower threshold") << QVector<Reading>{kRest, {0, 0, 320}, kRest} << 0.2 << QList<int>{1};
    // Three zeros mean that no reading was stored. Taken as 0 g they would depart by 1 g and give
    // an event at sample 0.
    QTest::newRow("no G data") << QVector<Reading>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}} << 0.5 << QList<int>();
    // The zero reading at sample 2 is no event itself, but it ends the run before it, so the bump
    // at 3 is expected as a second event.
    QTest::newRow("a gap without data splits nothing")
        << QVector<Reading>{kRest, kBump, {0, 0, 0}, kBump, kRest} << 0.5 << QList<int>{1, 3};
    QTest::newRow("no samples") << QVector<Reading>() << 0.5 << QList<int>();
}

void TestGsensorEvents::detection()
{
    QFETCH(QVector<Reading>, readings);
    QFETCH(double, threshold);
    QFETCH(QList<int>, events);

    QVector<VoGPSModel> samples;
    for (const Reading &g : readings) {
        // Time, position, speed and course are the same for each sample; the rows differ in the
        // last three fields alone.
        const QByteArray line = QByteArrayLiteral("A20240412100006,3500.060059,N,13545.120117,E,6.00,18.00,")
            + QByteArray::number(g[0]) + ',' + QByteArray::number(g[1]) + ',' + QByteArray::number(g[2]);
        samples << VoGPSModel(line.constData());
    }
    // Shows that the G fields were really parsed. Otherwise rows that expect no events could pass
    // on samples that hold nothing.
    if (!samples.isEmpty())
        QCOMPARE(int(samples.last().m_gz), readings.last()[2]);
    QCOMPARE(gsensorEventSamples(samples, threshold), events);
}

void TestGsensorEvents::fraction_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("fraction");
    QTest::newRow("first") << 0 << 60 << 0.0;
    QTest::newRow("middle") << 30 << 60 << 0.5;
    // The divisor is the number of samples, not the last index, so the last sample stays just
    // below 1.
    QTest::newRow("last") << 59 << 60 << 59.0 / 60.0;
    // A count of zero must give 0 and not a division by zero.
    QTest::newRow("no samples") << 0 << 0 << 0.0;
}

void TestGsensorEvents::fraction()
{
    QFETCH(int, sample);
    QFETCH(int, count);
    QFETCH(double, fraction);
    QCOMPARE(eventFraction(sample, count), fraction);
}

void TestGsensorEvents::seekTargets_data()
{
    QTest::addColumn<QList<qint64>>("events");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<qint64>("target");

    const QList<qint64> events{10000, 30000, 31000};
    // A jump lands two seconds before its event: 10000 - 2000 = 8000. The three events therefore
    // have the targets 8000, 28000 and 29000.
    QTest::newRow("next from the start") << events << qint64(0) << true << qint64(8000);
    // The position is already at the first target, so the next one must lie strictly after it;
    // otherwise pressing again would stay in place.
    QTest::newRow("next after a jump walks on") << events << qint64(8000) << true << qint64(28000);
    QTest::newRow("next inside a lead-in skips it") << events << qint64(9000) << true << qint64(28000);
    QTest::newRow("close events, one after the other") << events << qint64(28000) << true << qint64(29000);
    QTest::newRow("no next after the last") << events << qint64(29500) << true << qint64(-1);
    QTest::newRow("previous after an event") << events << qint64(12000) << false << qint64(8000);
    // Going back looks at the event times, not at the targets: at 28000 the event at 30000 is
    // still ahead, so 10000 is the previous one.
    QTest::newRow("previous just after a jump goes further back") << events << qint64(28000) << false
                                                                  << qint64(8000);
    QTest::newRow("previous of the last") << events << qint64(40000) << false << qint64(29000);
    QTest::newRow("no previous before the first") << events << qint64(9000) << false << qint64(-1);
    // 1500 - 2000 would be negative; it is held at 0, which also keeps it apart from -1, the
    // answer for no target.
    QTest::newRow("an event in the first two seconds starts at 0") << QList<qint64>{1500} << qint64(5000) << false
                                                                   << qint64(0);
    QTest::newRow("no events") << QList<qint64>() << qint64(5000) << true << qint64(-1);
}

void TestGsensorEvents::seekTargets()
{
    QFETCH(QList<qint64>, events);
    QFETCH(qint64, now);
    QFETCH(bool, forward);
    QFETCH(qint64, target);
    QCOMPARE(eventSeekTime(events, now, forward), target);
}

QTEST_APPLESS_MAIN(TestGsensorEvents)
#include "tst_gsensorevents.moc"
