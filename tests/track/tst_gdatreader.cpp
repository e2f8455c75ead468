// gdat boxes: Base64 JSON of the fixes. ExifTool has no reader for them,
// so the lines expected are computed by hand from the published layout.

#include <QTemporaryDir>
#include <QTest>

#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

// Degrees become degrees and minutes: 0.6875 * 60 = 41.25 gives 3541.25, and 0.758333333333 * 60
// rounds to 45.500000.
const QByteArray entry = R"({"datetime":"2023-01-15T08:30:45Z","lat":35.6875,"lon":139.758333333333,)"
                         R"("speed":14,"bearing":90,"xAcc":0.5,"yAcc":-0.25,"zAcc":1,"gpsStatus":"A"})";
// 14 mph are 12.166 knots; G in 256 counts per g.
const QByteArray line = "A20230115083045,3541.250000,N,13945.500000,E,12.17,90.00,128,-64,256\n";

// Joins the entries with commas; an empty list gives a valid object with an empty gpsData.
QByteArray json(const QList<QByteArray> &entries)
{
    QByteArray list;
    for (const QByteArray &e : entries)
        list += (list.isEmpty() ? "" : ",") + e;
    return R"({"gpsData":[)" + list + "]}";
}

QByteArray gdat(const QByteArray &text)
{
    return box("gdat", text.toBase64());
}

// A small MP4 with a zeroed mdat and mvhd. moovExtra goes inside moov, after goes behind it at the
// top level, so rows can put the gdat box in either place.
QByteArray file(const QByteArray &moovExtra, const QByteArray &after = QByteArray())
{
    return box("ftyp", "mp42" + be32(0)) + box("mdat", QByteArray(16, '\0'))
        + box("moov", box("mvhd", QByteArray(100, '\0')) + moovExtra) + after;
}

// Changes a copy, as e is passed by value. Every match is replaced, and a text that is not found
// leaves the entry as it was, so a change to entry must keep the pieces searched for below.
QByteArray with(QByteArray e, const QByteArray &from, const QByteArray &to)
{
    return e.replace(from, to);
}

} // namespace

class TestGdatReader : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void fixtureRecording();

private:
    QTemporaryDir m_dir;
};

void TestGdatReader::boxes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("damaged");

    const int read = int(TrackStatus::Read);
    // Without a position the coordinates are zero with N and E, but speed, course and G stay.
    const QByteArray voidLine = "V20230115083045,0.000000,N,0.000000,E,12.17,90.00,128,-64,256\n";
    QTest::newRow("after moov") << file(QByteArray(), gdat(json({entry}))) << read << line << false;
    QTest::newRow("in moov") << file(gdat(json({entry}))) << read << line << false;
    QTest::newRow("in udta") << file(box("udta", gdat(json({entry})))) << read << line << false;
    // The speed is matched with its colon and comma, so the quotes go around that number alone.
    QTest::newRow("numbers as text") << file(QByteArray(), gdat(json({with(with(entry, "35.6875", "\"35.6875\""), ":14,", ":\"14\",")})))
                                     << read << line << false;
    // The sign moves into the hemisphere letter and the number in the line stays positive.
    QTest::newRow("south and west") << file(QByteArray(), gdat(json({with(with(entry, "35.6875", "-35.6875"), "139.7", "-139.7")})))
                                    << read << QByteArray(line).replace(",N,", ",S,").replace(",E,", ",W,") << false;
    // Text, number and boolean all mean no fix. The position stays in the line, and only its first
    // letter changes.
    for (const char *fix : {R"("gpsStatus":"V")", R"("gpsStatus":0)", R"("gpsStatus":false)"}) {
        QTest::addRow("status %s", fix) << file(QByteArray(), gdat(json({with(entry, R"("gpsStatus":"A")", fix)})))
                                        << int(TrackStatus::NoFix) << QByteArray(line).replace(0, 1, "V") << false;
    }
    // The comma is removed with the key, so the JSON stays well formed.
    QTest::newRow("no status is a fix") << file(QByteArray(), gdat(json({with(entry, R"(,"gpsStatus":"A")", "")})))
                                        << read << line << false;
    QTest::newRow("time without a zone is UTC")
        << file(QByteArray(), gdat(json({with(entry, "08:30:45Z", "08:30:45")}))) << read << line << false;
    // 17:30:45.900 at +09:00 is 08:30:45.900 UTC. The fraction is dropped; rounding would give
    // second 46.
    QTest::newRow("time with an offset and milliseconds")
        << file(QByteArray(), gdat(json({with(entry, "08:30:45Z", "17:30:45.900+09:00")}))) << read << line << false;
    // 1673771445 is 08:30:45 UTC on 15 January 2023, and the half second is dropped here too.
    QTest::newRow("time as Unix seconds")
        << file(QByteArray(), gdat(json({with(entry, R"("2023-01-15T08:30:45Z")", "1673771445.5")}))) << read << line
        << false;
    // One entry with an unreadable time costs only itself: the next one is read and no error is
    // reported.
    QTest::newRow("entry without a time is skipped")
        << file(QByteArray(), gdat(json({with(entry, "2023-01-15T", "yesterday "), entry}))) << read << line << false;
    // A longitude alone is no position, so both coordinates are written as zero.
    QTest::newRow("entry without a position is void")
        << file(QByteArray(), gdat(json({with(entry, R"("lat":35.6875,)", "")}))) << int(TrackStatus::NoFix)
        << voidLine << false;
    // 1e300 * 256 is far beyond an integer's range, where a plain conversion would be undefined.
    // Only that axis becomes 0; the fix and the other two axes stay.
    QTest::newRow("G beyond the cache's range reads 0")
        << file(QByteArray(), gdat(json({with(entry, R"("xAcc":0.5)", R"("xAcc":1e300)")}))) << read
        << QByteArray(line).replace("128,-64", "0,-64") << false;
    // A recording cut short: the entries closed before the cut are read.
    QTest::newRow("JSON cut short") << file(QByteArray(), gdat(json({entry, entry}).left(entry.size() + 40)))
                                    << read << line << true;
    // Puts spaces, a newline and a tab around the commas and colons between keys, leaving the
    // values alone.
    const QByteArray spaced = QByteArray(entry).replace(",\"", " ,\n\t\"").replace("\":", "\" : ");
    // The brackets inside strings and the escaped quote would end a value too early in a reader
    // that only counted brackets. One nested value stands before gpsData, another within the
    // entry.
    QTest::newRow("other keys, nested values, escapes and spaces are stepped over")
        << file(QByteArray(), gdat(R"( { "version" : "a\"b}", "meta":{"x":[1,{"y":"]"}]}, "gpsData" : [ )"
                                   + with(spaced, "{", R"({"extra":[1,{"z":"}"}],)") + " ] } "))
        << read << line << false;
    QTest::newRow("gpsData not a list") << file(QByteArray(), gdat(R"({"gpsData":{"lat":1}})"))
                                        << int(TrackStatus::UnknownFormat) << QByteArray() << true;
    // The shape is right and there is nothing in it, so this is no GPS data without an error,
    // unlike the rows around it, where the shape is wrong.
    QTest::newRow("empty list") << file(QByteArray(), gdat(json({}))) << int(TrackStatus::NoGpsData) << QByteArray()
                                << false;
    QTest::newRow("no JSON of the shape") << file(QByteArray(), gdat(R"({"other":[1,2]})"))
                                          << int(TrackStatus::UnknownFormat) << QByteArray() << true;
    QTest::newRow("binary, not Base64") << file(QByteArray(), box("gdat", QByteArray("\x01\x20\0\0\xff", 5)))
                                        << int(TrackStatus::UnknownFormat) << QByteArray() << true;
}

void TestGdatReader::boxes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QByteArray, lines);
    QFETCH(bool, damaged);
    const QString path = m_dir.filePath("gdat.mp4");
    writeFile(path, bytes);
    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    // The format is named in every row, even where nothing could be read.
    QCOMPARE(QByteArray::fromStdString(result.format), QByteArray("gdat"));
    QCOMPARE(int(result.status), status);
    QCOMPARE(QByteArray::fromStdString(result.lines), lines);
    // An error text can stand beside lines that were read: the row with the JSON cut short expects
    // status Read, one line and an error.
    QCOMPARE(!result.error.empty(), damaged);
}

void TestGdatReader::fixtureRecording()
{
    // Here makeRecording writes the box, not the helpers above. The speed of 12.25 and the counts
    // 12, -34, 256 must come back unchanged, so the units of writer and reader have to be each
    // other's inverse.
    FixtureOptions options;
    options.layout = FixtureLayout::Gdat;
    FixtureRecord later = record('V', 0.0f, 0.0f);
    later.second = 46;
    const QString path = makeRecording(m_dir.filePath("fixture.mp4"), {record('A', 3541.25f, 13945.5f, 12.25f), later},
                                       options);
    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    QCOMPARE(QByteArray::fromStdString(result.format), QByteArray("gdat"));
    QCOMPARE(QByteArray::fromStdString(result.lines),
             QByteArray("A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,12,-34,256\n"
                        "V20230115083046,0.000000,N,0.000000,E,0.00,90.00,12,-34,256\n"));
}

QTEST_GUILESS_MAIN(TestGdatReader)
#include "tst_gdatreader.moc"
