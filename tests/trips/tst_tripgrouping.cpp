/*
 * Checks how clips are joined into trips, what figures a trip adds up, and how its times and
 * durations are worded. The grouping tests build bare TripClip values with clip(), pass them to
 * groupTrips() and compare the result as a short string made by layout(), so no recordings are
 * needed. The text tests run their function under a chosen translation. The local time rows rely
 * on initTestCase() having fixed the process's time zone first.
 */
#include <ctime>

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <functional>

#include "trips/tripclock.h"
#include "trips/tripgrouping.h"

// Lets QVector<TripClip> be a test data column, which QTest stores and fetches through the
// meta-type system.
Q_DECLARE_METATYPE(TripClip)

namespace {

// text() as the translation of that name words it (empty: the sources' own).
QString inTranslation(const QString &translation, const std::function<QString()> &text)
{
    QTranslator translator;
    if (!translation.isEmpty()) {
        // A translation that does not load yields this message instead of the text, so the
        // caller's comparison fails and shows the cause.
        if (!translator.load(QStringLiteral(":/translate/") + translation))
            return QStringLiteral("no translation %1").arg(translation);
        QCoreApplication::installTranslator(&translator);
    }
    const QString shown = text();
    // The translator is taken out again so that the next row does not inherit its language.
    QCoreApplication::removeTranslator(&translator);
    return shown;
}

QDateTime utc(const QString &text)
{
    // An empty text gives an invalid time, which is how the rows express a missing fix or clock.
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// name: channel letter ("f", "r") then the clip's name; times ISO UTC, the
// last fix seconds after the first; "e:" before the name for an event folder.
TripClip clip(const QString &name, const QString &firstFix, int fixSeconds, const QString &clock = QString(),
              qint64 durationMs = 60000)
{
    TripClip c;
    QString rest = name;
    // The event prefix has to go before the channel letter is looked at: "e:re" becomes a rear
    // clip in an event folder with the path "re".
    if (rest.startsWith(QLatin1String("e:"))) {
        c.eventFolder = true;
        rest = rest.mid(2);
    }
    c.channel = rest.startsWith(QLatin1Char('r')) ? ClipChannel::Rear : ClipChannel::Front;
    c.path = rest;
    c.firstFix = utc(firstFix);
    // Without a first fix there is no last one either, and fixSeconds is ignored.
    c.lastFix = c.firstFix.isValid() ? c.firstFix.addSecs(fixSeconds) : QDateTime();
    c.clockStart = utc(clock);
    c.durationMs = durationMs;
    return c;
}

// "a,b*|c": trips by "|", clips by ",", a copy marked "*".
QString layout(const TripGrouping &grouping, const QVector<TripClip> &clips)
{
    QStringList trips;
    for (const Trip &trip : grouping.trips) {
        QStringList members;
        // The members hold indexes, so clips must be the very list, in the same order, that was
        // given to groupTrips().
        for (const TripMember &m : trip.members)
            members << clips.at(m.clip).path + (m.copy ? QStringLiteral("*") : QString());
        trips << members.join(QLatin1Char(','));
    }
    return trips.join(QLatin1Char('|'));
}

} // namespace

class TestTripGrouping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groups_data();
    void groups();
    void figuresAddUp_data();
    void figuresAddUp();
    void noLegAcrossAClipWithoutFixes();
    void gapIsASetting();
    void localTimes_data();
    void localTimes();
    void clockOffsetTexts_data();
    void clockOffsetTexts();
    void durationTexts_data();
    void durationTexts();
};

void TestTripGrouping::initTestCase()
{
    // The system's zone of the local time rows: two hours east, no summer time.
    qputenv("TZ", "EET-2");
    // POSIX zone strings count hours west of Greenwich, hence the minus sign for a zone to the
    // east. tzset() makes the C library take up the changed variable.
    tzset();
}

void TestTripGrouping::groups_data()
{
    QTest::addColumn<QVector<TripClip>>("clips");
    QTest::addColumn<QString>("trips");
    QTest::addColumn<int>("clockOffset");

    // The gap runs from the last fix of one clip to the first fix of the next: 08:00:59 to
    // 08:01:59 is 60 s and still joins under the default rules. The next row has 61 s and splits.
    QTest::newRow("gap at the limit") << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59),
                                                           clip("fb", "2023-01-15T08:01:59Z", 59)}
                                      << "fa,fb" << 0;
    QTest::newRow("gap past the limit") << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59),
                                                             clip("fb", "2023-01-15T08:02:00Z", 59)}
                                        << "fa|fb" << 0;
    QTest::newRow("given out of order") << QVector<TripClip>{clip("fc", "2023-01-15T08:02:00Z", 59),
                                                             clip("fa", "2023-01-15T08:00:00Z", 59),
                                                             clip("fb", "2023-01-15T08:01:00Z", 59)}
                                        << "fa,fb,fc" << 0;
    // fa and fc alone are 61 s apart and would split. The middle clip is placed by its clock, at
    // 08:01:00 for 60 s, and bridges them.
    QTest::newRow("no GPS between two with GPS, clock in the name")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59, "2023-01-15T08:00:00Z"),
                             clip("fb", QString(), 0, "2023-01-15T08:01:00Z"),
                             clip("fc", "2023-01-15T08:02:00Z", 59, "2023-01-15T08:02:00Z")}
        << "fa,fb,fc" << 0;
    // With nothing to date the middle clip, the 61 s gap splits its neighbours, and the undated
    // clip becomes a trip of its own after the dated ones.
    QTest::newRow("no GPS and no clock between two with GPS")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59), clip("fb", QString(), 0),
                             clip("fc", "2023-01-15T08:02:00Z", 59)}
        << "fa|fc|fb" << 0;
    // By its clock fb would start one second after fa ends, but with a duration of 0 it is treated
    // as undated and stays apart.
    QTest::newRow("a clock without a length is no time")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59), clip("fb", QString(), 0, "2023-01-15T08:01:00Z", 0)}
        << "fa|fb" << 0;
    QTest::newRow("over midnight") << QVector<TripClip>{clip("fa", "2023-01-15T23:59:00Z", 59),
                                                        clip("fb", "2023-01-16T00:00:00Z", 59)}
                                   << "fa,fb" << 0;
    QTest::newRow("over the new year") << QVector<TripClip>{clip("fb", "2024-01-01T00:00:01Z", 59),
                                                            clip("fa", "2023-12-31T23:59:00Z", 59)}
                                       << "fa,fb" << 0;
    // Times of day alone would put these one second apart; the date has to count.
    QTest::newRow("same clock time a day apart") << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59),
                                                                      clip("fb", "2023-01-16T08:01:00Z", 59)}
                                                 << "fa|fb" << 0;
    // The clips with both times are 7:59:58 and 7:59:59 ahead, which rounds to 8 h. Taking 8 h off
    // fb's clock gives 00:00:00, between the end of fa at 23:59:59 and the start of fc at
    // 00:01:00.
    QTest::newRow("clocks 8 h ahead")
        << QVector<TripClip>{clip("fa", "2023-01-15T23:59:00Z", 59, "2023-01-16T07:58:58Z"),
                             clip("fb", QString(), 0, "2023-01-16T08:00:00Z"),
                             clip("fc", "2023-01-16T00:01:00Z", 59, "2023-01-16T08:00:59Z")}
        << "fa,fb,fc" << 8;
    // The clock is 4:59:57 behind, rounded to -5. fb's 03:01:00 thus means 08:01:00, one second
    // after the last fix of fa.
    QTest::newRow("clocks 5 h behind")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59, "2023-01-15T03:00:03Z"),
                             clip("fb", QString(), 0, "2023-01-15T03:01:00Z")}
        << "fa,fb" << -5;
    // A difference of 20 minutes is not close to a whole number of hours, so no offset is
    // reported. The clips are still joined by their fixes.
    QTest::newRow("a clock off by minutes tells nothing")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59, "2023-01-15T08:20:00Z"),
                             clip("fb", "2023-01-15T08:01:00Z", 59, "2023-01-15T08:21:00Z")}
        << "fa,fb" << 0;
    // Front and rear clips never share a trip, even when they cover the same minute. fc is a front
    // clip but starts 181 s after fb ends, so it opens a third trip.
    QTest::newRow("two channels interleaved")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59), clip("ra", "2023-01-15T08:00:00Z", 59),
                             clip("fb", "2023-01-15T08:01:00Z", 59), clip("rb", "2023-01-15T08:01:00Z", 59),
                             clip("fc", "2023-01-15T08:05:00Z", 59)}
        << "fa,fb|ra,rb|fc" << 0;
    // The event clip covers 08:00:20 to 08:00:40, wholly within fa, and is marked as a copy. It
    // sorts after fa although it was given first.
    QTest::newRow("event copy inside a normal clip")
        << QVector<TripClip>{clip("e:fe", "2023-01-15T08:00:20Z", 20), clip("fa", "2023-01-15T08:00:00Z", 59),
                             clip("fb", "2023-01-15T08:01:00Z", 59)}
        << "fa,fe*,fb" << 0;
    // The event clip runs from 08:00:50 to 08:01:05. Neither normal clip covers it alone, but
    // together they do, in spite of the one-second step between 08:00:59 and 08:01:00.
    QTest::newRow("event copy across two normal clips")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59), clip("e:fe", "2023-01-15T08:00:50Z", 15),
                             clip("fb", "2023-01-15T08:01:00Z", 59)}
        << "fa,fe*,fb" << 0;
    // No normal clip covers this minute, so the event clip is the only footage of it and counts as
    // a full member.
    QTest::newRow("event clip without its normal clip")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59), clip("e:fe", "2023-01-15T08:01:00Z", 59)}
        << "fa,fe" << 0;
    // fb starts in the second in which fa ends, and fc one second before fb ends. Such small
    // overlaps must not turn normal clips into copies.
    QTest::newRow("neighbours sharing their boundary second")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 60), clip("fb", "2023-01-15T08:01:00Z", 60),
                             clip("fc", "2023-01-15T08:01:59Z", 60)}
        << "fa,fb,fc" << 0;
    // Both fa and ra cover the event clip's time; the channel decides which trip it joins.
    QTest::newRow("a copy of a rear clip stays rear")
        << QVector<TripClip>{clip("fa", "2023-01-15T08:00:00Z", 59), clip("ra", "2023-01-15T08:00:00Z", 59),
                             clip("e:re", "2023-01-15T08:00:10Z", 20)}
        << "fa|ra,re*" << 0;
}

void TestTripGrouping::groups()
{
    QFETCH(QVector<TripClip>, clips);
    QFETCH(QString, trips);
    QFETCH(int, clockOffset);

    const TripGrouping grouping = groupTrips(clips, TripRules());
    QCOMPARE(layout(grouping, clips), trips);
    QCOMPARE(grouping.clockOffsetHours, clockOffset);
    // Grouping the same clips a second time has to give the same layout.
    QCOMPARE(layout(groupTrips(clips, TripRules()), clips), trips);
}

void TestTripGrouping::figuresAddUp_data()
{
    QTest::addColumn<int>("secondGapSeconds");
    QTest::addColumn<bool>("legCounts");

    QTest::newRow("short gap: the leg between them counts") << 1 << true;
    QTest::newRow("gap at the limit") << 60 << true;
}

void TestTripGrouping::figuresAddUp()
{
    QFETCH(int, secondGapSeconds);
    QFETCH(bool, legCounts);

    // On the equator, 0.01 degree of longitude apart: 1.11 km.
    TripClip a = clip("fa", "2023-01-15T08:00:00Z", 59);
    a.distanceM = 1000.0;
    a.maxSpeedKnot = 40.0f;
    a.speedSumKnot = 60 * 30.0;
    a.speedSamples = 60;
    a.lastLng = 10.0;
    TripClip copy = clip("e:fe", "2023-01-15T08:00:20Z", 20);
    // The copy's speeds are set far above the others, so that adding it in by mistake would show
    // in the maximum, the average and the distance.
    copy.distanceM = 400.0;
    copy.maxSpeedKnot = 99.0f;
    copy.speedSumKnot = 21 * 99.0;
    copy.speedSamples = 21;
    // Placed relative to the last fix of a, so the row's number is exactly the gap that
    // groupTrips() sees.
    TripClip b = clip("fb", a.lastFix.addSecs(secondGapSeconds).toString(Qt::ISODate), 59);
    b.distanceM = 800.0;
    b.maxSpeedKnot = 50.0f;
    b.speedSumKnot = 60 * 20.0;
    b.speedSamples = 60;
    b.firstLng = 10.01;

    const TripGrouping grouping = groupTrips({a, copy, b}, TripRules());
    QCOMPARE(grouping.trips.size(), 1);
    const Trip &trip = grouping.trips.first();
    // Indexes into the given list: the copy at 1 is skipped, as its footage already plays as part
    // of clip 0. It still makes the trip one with an event.
    QCOMPARE(trip.playOrder(), (QVector<int>{0, 2}));
    QVERIFY(trip.hasEvent);
    QCOMPARE(trip.maxSpeedKnot, 50.0f);
    // Weighted by samples: (1800 + 1200) / 120 = 25.
    QCOMPARE(trip.averageSpeedKnot, 25.0f);
    QCOMPARE(trip.startUtc, a.firstFix);
    QCOMPARE(trip.endUtc, b.lastFix);
    // The span from first to last fix, gap included: 59 + 1 + 59 = 119 s in the first row, 178 s
    // in the second.
    QCOMPARE(trip.durationMs, a.firstFix.msecsTo(b.lastFix));
    const double leg = legCounts ? 1113.2 : 0.0;
    // 1000 + 800 m from the two normal clips, plus the straight leg from the end of a to the start
    // of b. 0.01 degree is 1113.2 m with the WGS 84 equatorial radius; a mean radius of 6371 km
    // gives 1111.9 m and would miss the 1 m tolerance.
    QVERIFY2(qAbs(trip.distanceM - (1800.0 + leg)) < 1.0, qPrintable(QString::number(trip.distanceM)));
}

void TestTripGrouping::noLegAcrossAClipWithoutFixes()
{
    // The clips are one drive, but from the last fix before the clip without
    // any to the first one after it is more than the gap: a straight line
    // there is not the road driven.
    TripClip a = clip("fa", "2023-01-15T08:00:00Z", 59, "2023-01-15T08:00:00Z");
    a.lastLng = 10.0;
    const TripClip b = clip("fb", QString(), 0, "2023-01-15T08:01:00Z");
    TripClip c = clip("fc", "2023-01-15T08:02:00Z", 59, "2023-01-15T08:02:00Z");
    c.firstLng = 10.01;
    const TripGrouping grouping = groupTrips({a, b, c}, TripRules());
    QCOMPARE(layout(grouping, {a, b, c}), QStringLiteral("fa,fb,fc"));
    // From 08:00:59 to 08:02:00 is 61 s, one more than the default gap. Counting the leg would add
    // some 1113 m here.
    QCOMPARE(grouping.trips.first().distanceM, 0.0);
}

void TestTripGrouping::gapIsASetting()
{
    // 481 s lie between these clips: more than the default gap, less than the 600 s of the wide
    // rules.
    const QVector<TripClip> apart{clip("fa", "2023-01-15T08:00:00Z", 59), clip("fb", "2023-01-15T08:09:00Z", 59)};
    TripRules wide;
    wide.maxGapSeconds = 600;
    QCOMPARE(layout(groupTrips(apart, TripRules()), apart), QStringLiteral("fa|fb"));
    QCOMPARE(layout(groupTrips(apart, wide), apart), QStringLiteral("fa,fb"));
    TripRules none;
    none.maxGapSeconds = 0;
    // With a gap of 0 only clips that touch are joined: fa ends at 08:01:00, just as fb starts,
    // while fc starts one second after fb ends.
    const QVector<TripClip> touching{clip("fa", "2023-01-15T08:00:00Z", 60), clip("fb", "2023-01-15T08:01:00Z", 59),
                                     clip("fc", "2023-01-15T08:02:00Z", 59)};
    QCOMPARE(layout(groupTrips(touching, none), touching), QStringLiteral("fa,fb|fc"));
}

void TestTripGrouping::localTimes_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("local");

    QTest::addColumn<int>("offsetHours");

    QTest::newRow("a fixed zone") << "Asia/Tokyo" << "2023-01-15 09:30" << 9;
    QTest::newRow("a zone with summer time, in winter") << "Europe/Berlin" << "2023-01-15 01:30" << 1;
    QTest::newRow("the system's zone") << "" << "2023-01-15 02:30" << 2;
    // A zone name that is not known falls back to the system's zone, here the two hours east set
    // in initTestCase().
    QTest::newRow("an unknown zone reads as the system's") << "Nowhere/City" << "2023-01-15 02:30" << 2;
}

void TestTripGrouping::localTimes()
{
    QFETCH(QString, zone);
    QFETCH(QString, local);
    QFETCH(int, offsetHours);

    const QDateTime time = tripLocalTime(utc("2023-01-15T00:30:00Z"), zone);
    QCOMPARE(time.toString(QStringLiteral("yyyy-MM-dd HH:mm")), local);
    QCOMPARE(time.offsetFromUtc(), offsetHours * 3600);
    // Only the presentation may change; the instant has to stay the same.
    QCOMPARE(time.toUTC(), utc("2023-01-15T00:30:00Z"));
}

void TestTripGrouping::clockOffsetTexts_data()
{
    QTest::addColumn<QString>("translation"); // empty: the sources' Chinese
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("text");

    // The sign picks the wording, and the number is shown without it.
    QTest::newRow("English, ahead") << "tr_en_US" << 8 << "camera clock is 8 h ahead of GPS time";
    QTest::newRow("English, behind") << "tr_en_US" << -3 << "camera clock is 3 h behind GPS time";
    QTest::newRow("Japanese") << "tr_ja_JA" << 9 << "カメラの時計は GPS 時刻より 9 時間進んでいます";
    QTest::newRow("Chinese") << "" << -1 << "相机时钟比 GPS 时间慢 1 小时";
    QTest::newRow("in step") << "tr_en_US" << 0 << "";
}

void TestTripGrouping::clockOffsetTexts()
{
    QFETCH(QString, translation);
    QFETCH(int, hours);
    QFETCH(QString, text);

    QCOMPARE(inTranslation(translation, [&] { return clockOffsetText(hours); }), text);
}

void TestTripGrouping::durationTexts_data()
{
    QTest::addColumn<QString>("translation"); // empty: the sources' Chinese
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");

    // Parts of a unit are dropped, not rounded: 45999 ms is 45 s, and one millisecond short of an
    // hour is still 59 min.
    QTest::newRow("seconds") << "tr_en_US" << qint64(45999) << "45 s";
    QTest::newRow("a minute exactly") << "tr_en_US" << qint64(60000) << "1 min";
    QTest::newRow("minutes truncated") << "tr_en_US" << qint64(59 * 60000 + 59999) << "59 min";
    QTest::newRow("hours and minutes") << "tr_en_US" << qint64(65 * 60000) << "1 h 5 min";
    // Hours are the largest unit, so a long stay is not turned into days, and zero minutes are
    // still written out.
    QTest::newRow("a parking day") << "tr_en_US" << qint64(25 * 3600000LL) << "25 h 0 min";
    QTest::newRow("Japanese") << "tr_ja_JA" << qint64(65 * 60000) << "1時間5分";
    QTest::newRow("Chinese") << "" << qint64(12 * 60000) << "12 分钟";
    // A negative duration reads as zero seconds.
    QTest::newRow("nothing known") << "tr_en_US" << qint64(-5) << "0 s";
}

void TestTripGrouping::durationTexts()
{
    QFETCH(QString, translation);
    QFETCH(qint64, ms);
    QFETCH(QString, text);

    QCOMPARE(inTranslation(translation, [&] { return tripDurationText(ms); }), text);
}

QTEST_GUILESS_MAIN(TestTripGrouping)
#include "tst_tripgrouping.moc"
