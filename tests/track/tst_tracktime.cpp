/*
 * Compares the project's own reader and writer of 14-digit times with Qt's. The rows carry no
 * expected result: QDateTime parses the same text, and readTrackTime must accept or refuse it
 * alike. For an accepted text, the time that was read goes on to appendIsoTime and must come out
 * as Qt's ISO text.
 */
#include <QDateTime>
#include <QTest>

#include "track/tracktime.h"

class TestTrackTime : public QObject
{
    Q_OBJECT

private slots:
    void readAsQtParsesThem_data();
    void readAsQtParsesThem();
};

// The digits give what QDateTime::fromString gave for the same text in a
// zone without clock changes, and the ISO text it wrote.
void TestTrackTime::readAsQtParsesThem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a moment") << QByteArray("20240501120000");
    QTest::newRow("the last second of a year") << QByteArray("19991231235959");
    QTest::newRow("the 29th of February of a leap year") << QByteArray("20240229080000");
    QTest::newRow("the 29th of February of another year") << QByteArray("20230229080000");
    QTest::newRow("the 29th of February of 2100") << QByteArray("21000229080000");
    QTest::newRow("the 31st of April") << QByteArray("20240431080000");
    QTest::newRow("month 13") << QByteArray("20241301120000");
    QTest::newRow("month 0") << QByteArray("20240001120000");
    QTest::newRow("day 0") << QByteArray("20240100120000");
    QTest::newRow("year 0") << QByteArray("00000501120000");
    QTest::newRow("year 1") << QByteArray("00010501120000");
    QTest::newRow("hour 24") << QByteArray("20240501240000");
    QTest::newRow("minute 60") << QByteArray("20240501126000");
    QTest::newRow("second 60") << QByteArray("20240501235960");
    QTest::newRow("13 digits") << QByteArray("2024050112000");
    QTest::newRow("15 digits") << QByteArray("202405011200000");
    // This row and the next two are 14 characters long, so a length check alone would let them
    // through.
    QTest::newRow("a minus sign") << QByteArray("20240501-10000");
    QTest::newRow("a space") << QByteArray("20240501 12000");
    QTest::newRow("a letter at the end") << QByteArray("2024050112000a");
    QTest::newRow("month 40") << QByteArray("20124050112000");
    QTest::newRow("empty") << QByteArray();
}

void TestTrackTime::readAsQtParsesThem()
{
    QFETCH(QByteArray, text);
    // fromString yields local time, and a zone with clock changes has hours that do not exist, so
    // the zone is set before parsing.
    qputenv("TZ", "UTC");
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMddHHmmss"));
    TrackTime time;
    const bool read = readTrackTime(text.constData(), &time);
    QCOMPARE(read, parsed.isValid());
    if (!read)
        return;
    QByteArray iso;
    appendIsoTime(&iso, time);
    // The parsed value is local time, whose ISO text has no zone suffix. Rebuilding it as UTC adds
    // the Z, so 20240501120000 must give 2024-05-01T12:00:00Z.
    QCOMPARE(iso, QDateTime(parsed.date(), parsed.time(), Qt::UTC).toString(Qt::ISODate).toLatin1());
}

QTEST_APPLESS_MAIN(TestTrackTime)
#include "tst_tracktime.moc"
