/*
 * Runs the command-line tool with --trips on generated recordings and checks its JSON, GPX, KML
 * and CSV, its exit codes and its error text. initTestCase, which Qt Test calls first, writes one
 * small card and keeps the paths in m_clips; the other slots only read them. The expected figures
 * follow from the fixes that drive() makes, so a change to the card's clips means working out the
 * counts, speeds and times again.
 */
#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "track/coordinateconversion.h"
#include "track/speedunits.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

// Three fixes a second apart from hh:mm:ss, heading east along 31.5 N.
QVector<FixtureRecord> drive(int hour, int minute, int second, float fromLngMinutes, float knots)
{
    // drive(8, 30, 3, 0.03f, 40.0f) gives 08:30:03 to 08:30:05 at 40, 41 and 42 knots. Seconds are
    // not carried into the minute, so the first one may be at most 57.
    QVector<FixtureRecord> records;
    for (int i = 0; i < 3; ++i) {
        // Positions are degrees and minutes run together: 12100.03 is 121 degrees and 0.03
        // minutes. Clips three seconds apart start 0.03 minutes apart, which makes them one even
        // line.
        FixtureRecord r = record('A', 3130.0f, 12100.0f + fromLngMinutes + 0.01f * i, knots + i);
        r.hour = hour;
        r.minute = minute;
        r.second = second + i;
        records << r;
    }
    return records;
}

double kilometresPerHour(float knots)
{
    return double(knots) * kKmhPerKnot;
}

} // namespace

class TestPelmoraTrackTrips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tripsAsJson();
    void tripAsOneTrackWithASegmentPerClip();
    void unreadableFilesAreReported();

private:
    QString card(const QString &name) const { return m_dir.filePath(QStringLiteral("card/") + name); }

    QTemporaryDir m_dir;
    // In the order initTestCase lists them, not by time: index 0 is the 09:00 clip, which
    // unreadableFilesAreReported relies on.
    QStringList m_clips;
};

void TestPelmoraTrackTrips::initTestCase()
{
    QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("card/Normal")) && root.mkpath(QStringLiteral("card/Event")));
    // Given in no particular order: the trips come out by time.
    m_clips = QStringList{
        makeRecording(card("Normal/20230115_090000_F.MP4"), drive(9, 0, 0, 5.0f, 20.0f)),
        makeRecording(card("Normal/20230115_083003_F.MP4"), drive(8, 30, 3, 0.03f, 40.0f)),
        makeRecording(card("Normal/20230115_083000_F.MP4"), drive(8, 30, 0, 0.0f, 30.0f)),
        // The event copy of the first second of the clip above; its figures are not the trip's.
        makeRecording(card("Event/20230115_083001_F.MP4"), drive(8, 30, 1, 0.01f, 90.0f).mid(0, 2)),
        makeRecording(card("Normal/20230115_083000_R.MP4"), drive(8, 30, 0, 0.0f, 30.0f)),
        // No fix: placed by the time in its name and its length.
        makeRecording(card("Normal/20230115_083006_F.MP4"), {}),
    };
    // QFileInfo gives size 0 for a file that does not exist, so this catches a recording that was
    // not written as well as an empty one.
    for (const QString &clip : qAsConst(m_clips))
        QVERIFY2(QFileInfo(clip).size() > 0, qPrintable(clip));
}

void TestPelmoraTrackTrips::tripsAsJson()
{
    const Run run = runTool(QStringList{"--trips"} + m_clips);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QJsonParseError error;
    const QJsonArray trips = QJsonDocument::fromJson(run.out, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The three front clips from 08:30, the rear clip of the same moment, and the front clip at
    // 09:00. The event copy makes no trip of its own.
    QCOMPARE(trips.size(), 3);

    const QJsonObject drive = trips.at(0).toObject();
    QCOMPARE(drive.value("channel").toString(), QStringLiteral("front"));
    QCOMPARE(drive.value("clips").toArray(), (QJsonArray{card("Normal/20230115_083000_F.MP4"),
                                                         card("Normal/20230115_083003_F.MP4"),
                                                         card("Normal/20230115_083006_F.MP4")}));
    QCOMPARE(drive.value("event_copies").toArray(), QJsonArray{card("Event/20230115_083001_F.MP4")});
    // None of the trip's own clips lies in the Event folder; the mark comes with the copy. The
    // rear trip, which has no copy, is checked below to be no event.
    QVERIFY(drive.value("event").toBool());
    QCOMPARE(drive.value("start_utc").toString(), QStringLiteral("2023-01-15T08:30:00Z"));
    // The clip without a fix ends its length (three seconds) after 08:30:06.
    const QDateTime end = QDateTime::fromString(drive.value("end_utc").toString(), Qt::ISODate);
    // The end is measured rather than compared with a fixed text, because the movie's length need
    // not be three seconds to the millisecond. The duration below is then held to the measured
    // value.
    const qint64 afterSix = QDateTime(QDate(2023, 1, 15), QTime(8, 30, 6), Qt::UTC).msecsTo(end);
    QVERIFY2(afterSix > 2800 && afterSix < 3200, qPrintable(drive.value("end_utc").toString()));
    QCOMPARE(drive.value("duration_s").toDouble(), 6.0 + afterSix / 1000.0);
    // The fastest fix of the third second of the 08:30:03 clip, 40 + 2 knots. The event copy
    // reaches 91, which would show here if it were counted.
    QCOMPARE(drive.value("max_speed_kmh").toDouble(), kilometresPerHour(42.0f));
    // The mean over the six fixes: (30 + 31 + 32 + 40 + 41 + 42) / 6 = 36 knots. The clip without
    // a fix adds no sample.
    QCOMPARE(drive.value("average_speed_kmh").toDouble(), kilometresPerHour(36.0f));

    // Both clips' own routes as the tool gives them one by one, and the
    // one-second leg between them (from positions written to six decimals).
    const QJsonArray tracks = QJsonDocument::fromJson(runTool({"--format", "json", card("Normal/20230115_083000_F.MP4"),
                                                               card("Normal/20230115_083003_F.MP4")})
                                                          .out)
                                  .array();
    QCOMPARE(tracks.size(), 2);
    // The point list is text with unquoted keys, not JSON, so the pairs are picked out by pattern.
    // Longitude goes into x and latitude into y.
    const auto points = [&tracks](int i) {
        static const QRegularExpression point(QStringLiteral("\\{lng:([-0-9.]+),lat:([-0-9.]+)\\}"));
        QList<QPointF> list;
        QRegularExpressionMatchIterator it = point.globalMatch(tracks.at(i).toObject().value("googlePointList").toString());
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            list << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
        }
        return list;
    };
    const QPointF from = points(0).last();
    const QPointF to = points(1).first();
    const double leg = gpsDistance(from.x(), from.y(), to.x(), to.y());
    // The clips meet 0.01 minutes of longitude apart, about 16 m at this latitude. Without this
    // check a leg of zero would let a trip that leaves it out pass.
    QVERIFY(leg > 10.0);
    const double own = tracks.at(0).toObject().value("distanceMetres").toDouble()
        + tracks.at(1).toObject().value("distanceMetres").toDouble();
    // Half a unit in the sixth decimal of a degree is about 5 cm on the ground, hence the
    // tolerance.
    QVERIFY2(qAbs(drive.value("distance_m").toDouble() - (own + leg)) < 0.05,
             qPrintable(QString("%1 = %2 + %3").arg(drive.value("distance_m").toDouble()).arg(own).arg(leg)));

    const QJsonObject rear = trips.at(1).toObject();
    QCOMPARE(rear.value("channel").toString(), QStringLiteral("rear"));
    QCOMPARE(rear.value("clips").toArray(), QJsonArray{card("Normal/20230115_083000_R.MP4")});
    QVERIFY(!rear.value("event").toBool());
    const QJsonObject later = trips.at(2).toObject();
    QCOMPARE(later.value("start_utc").toString(), QStringLiteral("2023-01-15T09:00:00Z"));
    // A clip with fixes ends its trip at its last fix, 09:00:02, and not at the end of its movie,
    // unlike the clip without a fix above.
    QCOMPARE(later.value("end_utc").toString(), QStringLiteral("2023-01-15T09:00:02Z"));
    QCOMPARE(later.value("duration_s").toDouble(), 2.0);

    // The card's folder stands for the recordings below it.
    const Run folder = runTool({"--trips", m_dir.filePath(QStringLiteral("card"))});
    QCOMPARE(folder.exitCode, 0);
    // Compares the arrays in depth, so the folder must yield the same paths, order and figures as
    // the list of files.
    QCOMPARE(QJsonDocument::fromJson(folder.out).array(), trips);

    // Thirty minutes apart are one drive with a gap of an hour.
    const QJsonArray wide
        = QJsonDocument::fromJson(runTool(QStringList{"--trips", "--gap", "3600"} + m_clips).out).array();
    // The rear clip stays a trip of its own, as channels are not joined; the 09:00 clip becomes
    // the fourth of the front trip.
    QCOMPARE(wide.size(), 2);
    QCOMPARE(wide.at(0).toObject().value("clips").toArray().size(), 4);
}

void TestPelmoraTrackTrips::tripAsOneTrackWithASegmentPerClip()
{
    const Run run = runTool(QStringList{"--trips", "--format", "gpx"} + m_clips);
    QCOMPARE(run.exitCode, 0);
    QXmlStreamReader xml(run.out);
    // Per track its name, then per segment its point count; the longitudes
    // of the first track in the order written.
    QStringList tracks;
    // Each track is gathered as one string, its name followed by a number per segment. A trkseg
    // appends " 0" and each trkpt raises the last number, so three points turn "… 3 0" into "… 3
    // 3".
    QList<double> longitudes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("trk")) {
            tracks << QString();
        } else if (xml.name() == QLatin1String("name") && !tracks.isEmpty() && tracks.last().isEmpty()) {
            tracks.last() = xml.readElementText();
        } else if (xml.name() == QLatin1String("trkseg")) {
            tracks.last() += QStringLiteral(" 0");
        } else if (xml.name() == QLatin1String("trkpt")) {
            QString &track = tracks.last();
            const int space = track.lastIndexOf(QLatin1Char(' '));
            track = track.left(space + 1) + QString::number(track.mid(space + 1).toInt() + 1);
            if (tracks.size() == 1)
                longitudes << xml.attributes().value("lon").toDouble();
        }
    }
    // The reader also reports its end on malformed input, so only this check tells a complete
    // document from a broken one.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The clip without a fix is an empty segment of its trip.
    QCOMPARE(tracks, (QStringList{"2023-01-15T08:30:00Z 3 3 0", "2023-01-15T08:30:00Z 3", "2023-01-15T09:00:00Z 3"}));
    QCOMPARE(longitudes.size(), 6);
    // is_sorted accepts equal values, so the next line makes sure that the route moves at all.
    QVERIFY(std::is_sorted(longitudes.cbegin(), longitudes.cend()));
    QVERIFY(longitudes.first() < longitudes.last());

    const Run kml = runTool(QStringList{"--trips", "--format", "kml"} + m_clips);
    QCOMPARE(kml.exitCode, 0);
    QCOMPARE(kml.out.count("<Placemark>"), 3);
    // Only the first trip has more than one line to group. Its clip without a fix adds none, which
    // leaves 2 + 1 + 1 line strings below.
    QCOMPARE(kml.out.count("<MultiGeometry>"), 1);
    QCOMPARE(kml.out.count("<LineString>"), 4);
    const Run csv = runTool(QStringList{"--trips", "--format", "csv"} + m_clips);
    QCOMPARE(csv.exitCode, 0);
    // A header line, then one line per fix of each trip: 13 in all. The event copy's two fixes are
    // not among them.
    QCOMPARE(csv.out.count('\n'), 1 + 6 + 3 + 3);
}

void TestPelmoraTrackTrips::unreadableFilesAreReported()
{
    const QString missing = card("Normal/missing.MP4");
    // One unreadable file makes the exit code 1, but the readable clip's trip is still written.
    const Run run = runTool({"--trips", m_clips.at(0), missing});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "pelmora-track: " + missing.toLocal8Bit() + ": cannot read the file\n");
    QCOMPARE(QJsonDocument::fromJson(run.out).array().size(), 1);
    // Arguments that cannot be used give 2, apart from the 1 for files: a format that does not go
    // with trips, and a gap that is no number.
    QCOMPARE(runTool({"--trips", "--format", "cache", m_clips.at(0)}).exitCode, 2);
    QCOMPARE(runTool({"--trips", "--gap", "soon", m_clips.at(0)}).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestPelmoraTrackTrips)
#include "tst_pelmoratracktrips.moc"
