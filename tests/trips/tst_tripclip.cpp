/*
 * Checks the reading of an MP4 movie header and the summary built from a whole recording. The
 * helpers assemble MP4 boxes byte by byte, so a data row can bend a single size or field before
 * movieHeaders() writes the bytes to a file and reads them back. clipOfARecording() instead builds
 * a recording from four GPS records, opens it through VoFileInfoModel and compares the TripClip
 * with figures worked out from those records. Both write into the same temporary directory.
 */
#include <QTemporaryDir>
#include <QTest>

#include "trackfixtures.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"
#include "trips/movieheader.h"
#include "trips/tripclip.h"

using namespace TrackFixtures;

namespace {

QByteArray be64(quint64 value)
{
    return be32(quint32(value >> 32)) + be32(quint32(value));
}

quint64 containerSeconds(const QString &iso)
{
    // MP4 counts creation times in seconds from the start of 1904 UTC. The count for 2023, about
    // 3.76 thousand million, still fits the unsigned 32-bit field of mvhd0().
    return quint64(QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC).secsTo(QDateTime::fromString(iso, Qt::ISODate)));
}

QByteArray mvhd0(quint32 created, quint32 timescale, quint32 duration)
{
    return box("mvhd", be32(0) + be32(created) + be32(created) + be32(timescale) + be32(duration)
                           + QByteArray(80, '\0'));
}

// Version 1 widens the times and the duration to 64 bits but not the timescale, so the fields up
// to the duration take 32 bytes against 20 in version 0.
QByteArray mvhd1(quint64 created, quint32 timescale, quint64 duration)
{
    return box("mvhd", be32(0x01000000) + be64(created) + be64(created) + be32(timescale) + be64(duration)
                           + QByteArray(80, '\0'));
}

const QByteArray ftyp = box("ftyp", "isom" + be32(0x200) + "isomiso2");

} // namespace

class TestTripClip : public QObject
{
    Q_OBJECT

private slots:
    void movieHeaders_data();
    void movieHeaders();
    void clipOfARecording();

private:
    QTemporaryDir m_dir;
};

void TestTripClip::movieHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("created");
    QTest::addColumn<qint64>("durationMs");

    const quint64 at = containerSeconds("2023-01-15T08:30:45Z");
    const QString iso = QStringLiteral("2023-01-15T08:30:45Z");
    QTest::newRow("version 0") << ftyp + box("moov", mvhd0(quint32(at), 1000, 60000)) << true << iso << qint64(60000);
    // 5535000 ticks at 90000 per second are 61.5 s; the half second must survive.
    QTest::newRow("version 1") << ftyp + box("moov", mvhd1(at, 90000, 90000ULL * 61 + 45000)) << true << iso
                               << qint64(61500);
    // A 32-bit size of 1 means that the real size follows the type as 64 bits: here 16 header
    // bytes and 100 of data. The empty free box must be stepped over too.
    QTest::newRow("after a large mdat") << ftyp + be32(1) + "mdat" + be64(16 + 100) + QByteArray(100, 'x')
                                                + box("moov", box("free", "") + mvhd0(quint32(at), 600, 1800))
                                        << true << iso << qint64(3000);
    QTest::newRow("last box up to the end") << ftyp + be32(0) + "moov" + mvhd0(quint32(at), 1000, 5000) << true
                                            << iso << qint64(5000);
    // A zero timescale cannot be divided by; the header still counts as read, with duration 0.
    QTest::newRow("no creation time, no timescale") << ftyp + box("moov", mvhd0(0, 0, 5000)) << true << QString()
                                                    << qint64(0);
    QTest::newRow("an unknown length") << ftyp + box("moov", mvhd0(quint32(at), 1000, 0xffffffff)) << true << iso
                                       << qint64(0);
    QTest::newRow("no moov") << ftyp + box("mdat", QByteArray(64, 'x')) << false << QString() << qint64(0);
    QTest::newRow("moov without mvhd") << ftyp + box("moov", box("trak", QByteArray(32, '\0'))) << false
                                       << QString() << qint64(0);
    // left() cuts only the moov. The 40 bytes still hold the fields up to the duration, but the
    // declared box sizes run past the end of the file.
    QTest::newRow("mvhd cut short") << ftyp + box("moov", mvhd0(quint32(at), 1000, 60000)).left(40) << false
                                    << QString() << qint64(0);
    QTest::newRow("mvhd too small for its fields") << ftyp + box("moov", box("mvhd", be32(0) + be32(1) + be32(2)))
                                                   << false << QString() << qint64(0);
    // 24 bytes of payload would do for version 0, but not for version 1.
    QTest::newRow("version 1 too small") << ftyp + box("moov", box("mvhd", be32(0x01000000) + QByteArray(20, '\0')))
                                         << false << QString() << qint64(0);
    // A size of 4 would step into the box's own header, so reading must stop although a complete
    // moov follows.
    QTest::newRow("a box smaller than its header") << be32(4) + "ftyp" + box("moov", mvhd0(1, 1, 1)) << false
                                                   << QString() << qint64(0);
    QTest::newRow("a box larger than the file") << be32(0x7fffffff) + "ftyp" << false << QString() << qint64(0);
    QTest::newRow("empty") << QByteArray() << false << QString() << qint64(0);
}

void TestTripClip::movieHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QString, created);
    QFETCH(qint64, durationMs);

    const QString path = m_dir.filePath(QStringLiteral("header.mp4"));
    writeFile(path, bytes);
    MovieHeader header;
    QCOMPARE(readMovieHeader(path, &header), read);
    // Rows that fail are compared too: the header must then hold a null time and zero duration.
    QCOMPARE(header.created.toString(Qt::ISODate), created);
    QCOMPARE(header.durationMs, durationMs);
}

void TestTripClip::clipOfARecording()
{
    QVector<FixtureRecord> records;
    const float knots[] = {10.0f, 55.0f, 30.0f, 20.0f};
    for (int i = 0; i < 4; ++i) {
        // The one 'V' record has the highest speed, so counting it would show in the maximum, the
        // sum and the number of samples.
        FixtureRecord r = record(i == 1 ? 'V' : 'A', 3130.0f + i, 12130.0f + i, knots[i]);
        r.second = 58 + i;
        if (r.second >= 60) {
            r.second -= 60;
            r.minute += 1;
        }
        r.gz = i == 2 ? 600 : 256;
        records << r;
    }
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Event")));
    // The camera's clock shows 8 h more than GPS time.
    const QString path = makeRecording(m_dir.filePath(QStringLiteral("Event/20230115_163058_R.MP4")), records);
    const VoFileInfoModel model(QFileInfo(path).fileName(), path, m_dir.path());

    const TripClip clip = tripClipOf(model, 0.5);
    QCOMPARE(clip.path, QFileInfo(path).absoluteFilePath());
    QCOMPARE(clip.channel, ClipChannel::Rear);
    QVERIFY(clip.eventFolder);
    QVERIFY(clip.gEvents);
    // The time in the file name stays as the camera showed it, merely labelled UTC; it is not
    // shifted to the GPS time.
    QCOMPARE(clip.clockStart, QDateTime(QDate(2023, 1, 15), QTime(16, 30, 58), Qt::UTC));
    QCOMPARE(clip.firstFix, QDateTime(QDate(2023, 1, 15), QTime(8, 30, 58), Qt::UTC));
    QCOMPARE(clip.lastFix, QDateTime(QDate(2023, 1, 15), QTime(8, 31, 1), Qt::UTC));
    QCOMPARE(clip.maxSpeedKnot, 30.0f);
    QCOMPARE(clip.speedSamples, 3);
    // 10 + 30 + 20 from the 'A' records; the 55 of the 'V' record is left out.
    QCOMPARE(clip.speedSumKnot, 60.0);
    QCOMPARE(clip.distanceM, double(model.distance()));
    QVERIFY(clip.distanceM > 0.0);
    QCOMPARE(clip.lastLat, model.samples().last().wgsLat());
    QCOMPARE(clip.firstLng, model.samples().first().wgsLng());
    // The base recording lasts three seconds.
    QVERIFY2(qAbs(clip.durationMs - 3000) < 200, qPrintable(QString::number(clip.durationMs)));
    QVERIFY(!tripClipOf(model, 5.0).gEvents);
}

QTEST_GUILESS_MAIN(TestTripClip)
#include "tst_tripclip.moc"
