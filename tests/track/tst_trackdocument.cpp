/*
 * Writes recordings and trips as GPX, KML and CSV and checks the text in several independent ways.
 * initTestCase() builds the recordings on disk and loads them into models that the later tests
 * share, so it has to succeed first. From there the text takes one of two paths: StreamedDocument
 * collects it in memory, or saveTrackFile() puts it in a file. The results are then parsed back,
 * handed to gpsbabel, or compared byte for byte with the reference writer. Separate tests cover
 * failing saves, format names and a local clock that skips the hour.
 */
#include "track/trackdocument.h"

#include "referencetrackdocument.h"

#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"
#include "filesizelimit.h"
#include "readonlyfolder.h"
#include "trackfixtures.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

#include <ctime>

#include <unistd.h>

using namespace TrackFixtures;

namespace {

// Both in decimal degrees, WGS-84 as the models give them.
struct Position {
    double lat;
    double lng;
};

// The positions of the valid samples, as the export should hold them.
QVector<Position> validPositions(const VoFileInfoModel &model)
{
    QVector<Position> positions;
    for (const VoGPSModel &s : model.samples()) {
        // Void samples carry no position, and the exports are expected to leave them out of the
        // track.
        if (s.m_status == 'A')
            positions.append({s.wgsLat(), s.wgsLng()});
    }
    return positions;
}

// Per track (GPX) or placemark (KML): its name and positions.
struct ParsedTrack {
    QString name;
    QVector<Position> positions;
};

QVector<ParsedTrack> parseGpx(const QByteArray &text, QString *error)
{
    // Names are taken once a trk has been opened, so a title in the file's header does not count
    // as a track name.
    QVector<ParsedTrack> tracks;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("trk"))
            tracks.append(ParsedTrack());
        else if (xml.name() == QLatin1String("name") && !tracks.isEmpty())
            tracks.last().name = xml.readElementText();
        else if (xml.name() == QLatin1String("trkpt") && !tracks.isEmpty())
            tracks.last().positions.append(
                {xml.attributes().value("lat").toDouble(), xml.attributes().value("lon").toDouble()});
    }
    *error = xml.hasError() ? xml.errorString() : QString();
    return tracks;
}

// Sets the error but does not clear it, unlike parseGpx(), so the caller must pass an empty
// string.
QVector<ParsedTrack> parseKml(const QByteArray &text, QString *error)
{
    QVector<ParsedTrack> placemarks;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // An unexpected namespace is noted and parsing goes on; a later XML error replaces the
        // note.
        if (xml.name() == QLatin1String("kml") && xml.namespaceUri() != QLatin1String("http://www.opengis.net/kml/2.2"))
            *error = QStringLiteral("not KML 2.2");
        if (xml.name() == QLatin1String("Placemark"))
            placemarks.append(ParsedTrack());
        else if (xml.name() == QLatin1String("name") && !placemarks.isEmpty())
            placemarks.last().name = xml.readElementText();
        else if (xml.name() == QLatin1String("coordinates") && !placemarks.isEmpty()) {
            // Tuples are separated by spaces; empty parts are dropped so that padding around the
            // list adds no positions.
            for (const QString &tuple : xml.readElementText().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringList lngLat = tuple.split(QLatin1Char(','));
                // KML puts longitude first: "139.75,35.69" becomes lat 35.69, lng 139.75. value()
                // yields an empty string, hence 0, for a missing part.
                placemarks.last().positions.append({lngLat.value(1).toDouble(), lngLat.value(0).toDouble()});
            }
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return placemarks;
}

// gpsbabel's reading of a track file as unicsv: its exit code and text.
QPair<int, QString> gpsbabelRead(const QString &format, const QString &path)
{
    QProcess babel;
    // -t asks for tracks, and "-F -" sends the result to standard output.
    babel.start(QStringLiteral("gpsbabel"), {"-t", "-i", format, "-f", path, "-o", "unicsv", "-F", "-"});
    // Also false when the program cannot be started, so a missing gpsbabel gives -1 with empty
    // text.
    if (!babel.waitForFinished(30000))
        return {-1, QString()};
    // Standard error is appended so that a failed check shows gpsbabel's own message. Anything
    // printed there also counts as lines for a caller that splits the text.
    return {babel.exitCode(), QString::fromUtf8(babel.readAllStandardOutput() + babel.readAllStandardError())};
}

// The streamed writer's whole text, as the old one returned it.
class StreamedDocument
{
public:
    // The document gets the buffer's address first, and the buffer is opened in the body, before
    // the first add() can write to it.
    explicit StreamedDocument(TrackFormat format)
        : m_buffer(&m_text)
        , m_document(format, &m_buffer)
    {
        m_buffer.open(QIODevice::WriteOnly);
    }
    // The defaults cover the whole recording: end -1 stands for its last sample.
    void add(const VoFileInfoModel &recording, int first = 0, int end = -1) { m_document.add(recording, first, end); }
    void addTrip(const QString &name, const QList<const VoFileInfoModel *> &clips)
    {
        m_document.addTrip(name, trackSources(clips));
    }
    // m_text is read after finish(), when the closing part has been written. A failed finish gives
    // a marker that matches no export, so that a partial text cannot pass.
    QByteArray finish() { return m_document.finish() ? m_text : QByteArray("<not finished>"); }

private:
    // The order matters: the buffer writes into m_text and the document into the buffer, so each
    // is constructed after, and destroyed before, what it points to.
    QByteArray m_text;
    QBuffer m_buffer;
    TrackDocument m_document;
};

// Rows carry this as int, like TrackFormat, which spares declaring the enums to Qt's meta-type
// system.
enum class WriteCase { Recordings, Ranges, Trips, Nothing };

// Where two texts part, with some of the text before it.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    int at = 0;
    // Stops at the first unequal byte or at the end of the shorter text, so a text that is the
    // start of the other differs at its own length.
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // Shows 160 bytes from up to 60 before the difference: for byte 200, bytes 140 to 299 of each
    // text.
    const int from = qMax(0, at - 60);
    // Both excerpts go into one arg() call, so a "%3" inside the first is not taken for a
    // placeholder.
    return QStringLiteral("at byte %1:\n%2\n---\n%3")
        .arg(at)
        .arg(QString::fromUtf8(a.mid(from, 160)), QString::fromUtf8(b.mid(from, 160)));
}

} // namespace

class TestTrackDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsParseBack_data();
    void exportsParseBack();
    void csvHasEveryRow();
    void gpsbabelReadsThem_data();
    void gpsbabelReadsThem();
    void failedExportLeavesNothing_data();
    void failedExportLeavesNothing();
    void formatNames();
    void sameBytesAsBefore_data();
    void sameBytesAsBefore();
    void timesComeFromTheDigits();

private:
    // Writer is any class built from a format with add(), addTrip() and finish(), so that the
    // streamed and the reference writer run through the same calls.
    template <typename Writer>
    QByteArray write(WriteCase which, TrackFormat format);

    // The pointers are borrowed from the members, in the order the exports are expected to keep.
    QList<const VoFileInfoModel *> recordings() const { return {m_kyoto.get(), m_shenzhen.get()}; }

    // Declared before the models, so the folder with their recordings and cache is removed after
    // they are gone.
    QTemporaryDir m_dir;
    std::unique_ptr<VoFileInfoModel> m_kyoto;
    std::unique_ptr<VoFileInfoModel> m_shenzhen;
    // Edge cases of the written text: a name XML and CSV must escape, a
    // course on a rounding tie, times that are none, no valid sample, one.
    std::vector<std::unique_ptr<VoFileInfoModel>> m_edges;
};

// When a check fails here, Qt Test skips the other tests, which would otherwise use null models.
void TestTrackDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir("cache"));
    // Two seconds after the first record, with a void one between them: three samples, two of them
    // valid. The & in the file name has to be escaped in XML.
    FixtureRecord later = record('A', 3541.5f, 13945.75f, 20.0f);
    later.second = 47;
    const QString kyoto = makeRecording(m_dir.filePath("kyoto & co.MP4"),
                                        {record('A', 3541.25f, 13945.5f, 12.25f), record('V', 0, 0), later});
    FixtureOptions mov;
    mov.layout = FixtureLayout::Mov;
    const QString shenzhen = makeRecording(
        m_dir.filePath("shenzhen.mov"),
        {record('A', 2232.4f, 11403.6f, 30.0f), record('A', 2232.5f, 11403.7f, 31.0f), record('A', 2232.6f, 11403.8f)},
        mov);
    m_kyoto = std::make_unique<VoFileInfoModel>("kyoto & co.MP4", kyoto, m_dir.filePath("cache"));
    m_shenzhen = std::make_unique<VoFileInfoModel>("shenzhen.mov", shenzhen, m_dir.filePath("cache"));
    // Guards the counts that later tests rely on: 3 + 3 rows in CSV, 2 + 3 valid positions in GPX
    // and KML.
    QCOMPARE(m_kyoto->samples().size(), 3);
    QCOMPARE(m_shenzhen->samples().size(), 3);

    FixtureRecord tie = record('A', 3541.5f, 13945.25f, 12.5f);
    // 0.125 is exact in binary, so with two decimals it lies exactly between 0.12 and 0.13.
    tie.course = 0.125f;
    FixtureRecord eighthDigit = tie;
    // Also exact in a float, but it takes eight significant digits to write in full.
    eighthDigit.course = 100.03125f;
    // Month 13, and hour 24 below, make times that no valid date can hold, next to a third record
    // with a good one.
    FixtureRecord badMonth = record('A', 3541.5f, 13945.25f, 3.0f, 23, 13);
    FixtureRecord badHour = record('V', 0, 0);
    badHour.hour = 24;
    // write() picks these by position: 0 odd name, 1 ties, 2 no times, 3 void, 4 one fix, 5 long.
    // A new entry belongs at the end. The odd name includes the character 0x01, which XML 1.0 does
    // not allow even when escaped.
    const QVector<QPair<QString, QVector<FixtureRecord>>> edges{
        {QStringLiteral("odd <&> \"q\", 'a'\t\x01日本.MP4"), movingRecords(4)},
        {QStringLiteral("ties.MP4"), {tie, eighthDigit, record('A', 3541.75f, 13945.5f)}},
        {QStringLiteral("no times.MP4"), {badMonth, badHour, record('A', 3542.0f, 13946.0f)}},
        {QStringLiteral("void.MP4"), {record('V', 0, 0), record('V', 0, 0)}},
        {QStringLiteral("one fix.MP4"), {record('V', 0, 0), record('A', 3541.25f, 13945.5f)}},
        {QStringLiteral("long.MP4"), movingRecords(300)},
    };
    for (const auto &edge : edges) {
        const QString path = makeRecording(m_dir.filePath(edge.first), edge.second);
        m_edges.push_back(std::make_unique<VoFileInfoModel>(edge.first, path, m_dir.filePath("cache")));
        // Each record must come back as a sample, bad times and void ones included, or the ranges
        // in write() would cover something else.
        QCOMPARE(m_edges.back()->samples().size(), edge.second.size());
    }
}

template <typename Writer>
QByteArray TestTrackDocument::write(WriteCase which, TrackFormat format)
{
    Writer writer(format);
    const auto edge = [this](int i) { return m_edges.at(size_t(i)).get(); };
    switch (which) {
    case WriteCase::Recordings:
        writer.add(*m_kyoto);
        writer.add(*m_shenzhen);
        for (const auto &model : m_edges)
            writer.add(*model);
        break;
    case WriteCase::Ranges:
        // The long recording has 300 samples, so these ranges lie inside it, start before it and
        // end past it; the last one has its end before its start.
        writer.add(*m_kyoto, 1, 3);
        writer.add(*edge(5), 10, 20);
        writer.add(*edge(5), -5, 2);
        writer.add(*edge(5), 250, 9999);
        writer.add(*m_kyoto, 2, 1);
        break;
    case WriteCase::Trips:
        // After a normal trip come an empty name, clips without a valid sample, a name full of
        // characters to escape, a single fix and a trip without clips.
        writer.addTrip(QStringLiteral("2024-04-12 20:00:00"), {m_kyoto.get(), m_shenzhen.get(), edge(5)});
        writer.addTrip(QString(), {edge(3)});
        writer.addTrip(QStringLiteral("<&>\"'\t\x01\n"), {edge(3), edge(0), edge(2)});
        writer.addTrip(QStringLiteral("one fix"), {edge(4)});
        writer.addTrip(QStringLiteral("nothing"), {});
        break;
    // finish() is then the first call, which leaves a document with no recordings in it.
    case WriteCase::Nothing:
        break;
    }
    return writer.finish();
}

// Every format's bytes as the writer before streaming made them.
void TestTrackDocument::sameBytesAsBefore_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("which");
    const QPair<const char *, TrackFormat> formats[] = {
        {"GPX", TrackFormat::Gpx}, {"KML", TrackFormat::Kml}, {"CSV", TrackFormat::Csv}};
    const QPair<const char *, WriteCase> cases[] = {{"recordings", WriteCase::Recordings},
                                                    {"ranges of them", WriteCase::Ranges},
                                                    {"trips", WriteCase::Trips},
                                                    {"nothing", WriteCase::Nothing}};
    for (const auto &format : formats) {
        // Three formats by four cases give twelve rows, named like "GPX, trips".
        for (const auto &c : cases)
            QTest::addRow("%s, %s", format.first, c.first) << int(format.second) << int(c.second);
    }
}

void TestTrackDocument::sameBytesAsBefore()
{
    QFETCH(int, format);
    QFETCH(int, which);
    const QByteArray before = write<ReferenceTrack::Document>(WriteCase(which), TrackFormat(format));
    const QByteArray now = write<StreamedDocument>(WriteCase(which), TrackFormat(format));
    // The texts can be long, so the message shows the place where they part and not the whole of
    // both.
    QVERIFY2(now == before, qPrintable(firstDifference(now, before)));
}

// A moment that the local clock skips (Berlin, the last Sunday of March)
// is still a moment in UTC.
void TestTrackDocument::timesComeFromTheDigits()
{
    // With the record's own 30 minutes and 45 seconds this is 02:30:45, inside the hour from 02:00
    // to 03:00 that Berlin skips on that day.
    FixtureRecord skipped = record('A', 3541.25f, 13945.5f);
    skipped.year = 24;
    skipped.month = 3;
    skipped.day = 31;
    skipped.hour = 2;
    const QString path = makeRecording(m_dir.filePath("spring.MP4"), {skipped});
    const VoFileInfoModel model(QStringLiteral("spring.MP4"), path, m_dir.filePath("cache"));
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps its own idea of the zone until tzset() reads TZ again.
    tzset();
    // A failed check returns from the function early; the guard puts the zone back on that path
    // too, for the tests that follow.
    const auto restore = qScopeGuard([&] {
        qputenv("TZ", zone);
        tzset();
    });
    for (TrackFormat format : {TrackFormat::Gpx, TrackFormat::Kml, TrackFormat::Csv}) {
        StreamedDocument document(format);
        document.add(model);
        QVERIFY2(document.finish().contains("2024-03-31T02:30:45Z"), qPrintable(trackFormatSuffix(format)));
    }
    // Still under the Berlin zone, since the guard runs when the function ends.
    QCOMPARE(model.samples().first().utcTime(), QDateTime(QDate(2024, 3, 31), QTime(2, 30, 45), Qt::UTC));
}

void TestTrackDocument::exportsParseBack_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("GPX 1.1") << int(TrackFormat::Gpx);
    QTest::newRow("KML 2.2") << int(TrackFormat::Kml);
}

void TestTrackDocument::exportsParseBack()
{
    QFETCH(int, format);
    const QString path = m_dir.filePath("both." + trackFormatSuffix(TrackFormat(format)));
    QString error;
    QVERIFY2(saveTrackFile(path, TrackFormat(format), trackSources(recordings()), &error), qPrintable(error));
    const QByteArray text = readAll(path);

    // Starts empty, which parseKml() depends on.
    QString parseError;
    const QVector<ParsedTrack> tracks = TrackFormat(format) == TrackFormat::Gpx ? parseGpx(text, &parseError)
                                                                                : parseKml(text, &parseError);
    QVERIFY2(parseError.isEmpty(), qPrintable(parseError));
    // One track per recording, in the order given, valid samples only.
    QCOMPARE(tracks.size(), 2);
    const QList<const VoFileInfoModel *> models = recordings();
    for (int t = 0; t < 2; ++t) {
        QCOMPARE(tracks[t].name, models[t]->fileName());
        const QVector<Position> expected = validPositions(*models[t]);
        QCOMPARE(tracks[t].positions.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // A millionth of a degree is about 11 cm of latitude; exact equality would fail on the
            // decimals the text leaves out.
            QVERIFY(qAbs(tracks[t].positions[i].lat - expected[i].lat) < 1e-6);
            QVERIFY(qAbs(tracks[t].positions[i].lng - expected[i].lng) < 1e-6);
        }
    }
    // Kyoto's void middle sample is gone.
    QCOMPARE(tracks[0].positions.size(), 2);
    if (TrackFormat(format) == TrackFormat::Gpx) {
        // The time of the third record, so the point after the void one keeps its own time.
        QVERIFY(text.contains("<time>2023-01-15T08:30:47Z</time>"));
        // 12.25 knots in metres per second, and the course.
        QVERIFY(text.contains("<gpxtpx:speed>6.302</gpxtpx:speed>"));
        QVERIFY(text.contains("<gpxtpx:course>90.00</gpxtpx:course>"));
    } else {
        // The span runs from the first valid sample to the last.
        QVERIFY(text.contains("<begin>2023-01-15T08:30:45Z</begin>"));
        QVERIFY(text.contains("<end>2023-01-15T08:30:47Z</end>"));
        QVERIFY(text.contains("<LineString>"));
    }
}

void TestTrackDocument::csvHasEveryRow()
{
    StreamedDocument document(TrackFormat::Csv);
    document.add(*m_kyoto);
    document.add(*m_shenzhen);
    // trimmed() removes the final line break, which would otherwise give an empty eighth entry.
    const QList<QByteArray> lines = document.finish().trimmed().split('\n');
    // The header and three rows for each of the two recordings.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QByteArray("file,status,time,wgs_lat,wgs_lng,bd_lat,bd_lng,speed_knot,speed_kmh,heading,gx,gy,gz"));
    // Every sample, void ones too; a name with a comma would be quoted.
    QCOMPARE(lines[2].split(',')[1], QByteArray("V"));
    // Row 4 is the first one after the header and Kyoto's three; the file column holds the full
    // path, not just the name.
    QVERIFY(lines[4].startsWith(QFile::encodeName(m_shenzhen->filePath()) + ",A,"));

    // gpsbabel's CSV reader takes the times.
    const QString path = m_dir.filePath("babel.csv");
    QString error;
    QVERIFY2(saveTrackFile(path, TrackFormat::Csv, trackSources(recordings()), &error), qPrintable(error));
    const QPair<int, QString> read = gpsbabelRead(QStringLiteral("unicsv"), path);
    QVERIFY2(read.first == 0, qPrintable(read.second));
    const QDateTime first = m_kyoto->samples().first().utcTime();
    QVERIFY(first.isValid());
    // unicsv writes date and time as two columns, which is why a comma stands between them here.
    QVERIFY2(read.second.contains(first.toString(QStringLiteral("yyyy/MM/dd,hh:mm:ss"))), qPrintable(read.second));
}

void TestTrackDocument::gpsbabelReadsThem_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("babelFormat");
    // The second value is gpsbabel's name for the format and also the extension of the file
    // written.
    QTest::newRow("GPX") << int(TrackFormat::Gpx) << QStringLiteral("gpx");
    QTest::newRow("KML") << int(TrackFormat::Kml) << QStringLiteral("kml");
}

void TestTrackDocument::gpsbabelReadsThem()
{
    QFETCH(int, format);
    QFETCH(QString, babelFormat);
    // Without this check a missing program would show up as exit code -1 with no text.
    if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty())
        QFAIL("gpsbabel is not installed (scripts/bootstrap installs it)");
    const QString path = m_dir.filePath("babel." + babelFormat);
    QString error;
    QVERIFY2(saveTrackFile(path, TrackFormat(format), trackSources(recordings()), &error), qPrintable(error));
    const QPair<int, QString> read = gpsbabelRead(babelFormat, path);
    QVERIFY2(read.first == 0, qPrintable(read.second));
    // A header line and the five valid positions.
    const QStringList lines = read.second.trimmed().split(QLatin1Char('\n'));
    // Two positions from Kyoto and three from Shenzhen follow the header; void samples would make
    // it seven.
    QCOMPARE(lines.size(), 6);
    const QString firstLat = QString::number(m_kyoto->samples().first().wgsLat(), 'f', 6);
    QVERIFY2(lines.at(1).contains(firstLat), qPrintable(lines.at(1)));
}

void TestTrackDocument::failedExportLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
    QTest::newRow("a folder in the way") << QStringLiteral("folder");
    QTest::newRow("disk full half way, over an older export") << QStringLiteral("full");
}

void TestTrackDocument::failedExportLeavesNothing()
{
    QFETCH(QString, kind);
    // A folder of its own keeps the listings free of other tests' files. It is declared before the
    // guard below, so it is removed after the guard has made it writable again.
    QTemporaryDir target;
    QString path = QDir(target.path()).filePath("out.gpx");
    // Whatever the outcome, the folder can be removed again.
    const auto writable = qScopeGuard([&] { setFolderReadOnly(target.path(), false); });
    if (kind == QLatin1String("read-only")) {
        if (!setFolderReadOnly(target.path(), true))
            QSKIP("root, and this file system has no immutable flag: the other rows fail the save instead");
    } else if (kind == QLatin1String("folder")) {
        // Written in full, then the rename fails: the temporary file goes.
        QVERIFY(QDir(target.path()).mkdir("out.gpx"));
    } else {
        writeFile(path, "older export");
    }
    // Hidden entries are listed too, so a temporary file left behind would be noticed. Taken after
    // the obstacle is in place, which has to survive as well.
    const QStringList before = QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QString error;
    bool saved = false;
    if (kind == QLatin1String("full")) {
        {
            // The export is longer than 200 bytes, so writing stops part of the way. The block
            // ends the limit right after the save, before anything else is written.
            const FileSizeLimit full(200);
            QVERIFY(full.isSet());
            saved = saveTrackFile(path, TrackFormat::Gpx, trackSources(recordings()), &error);
        }
        // The older file keeps its content, so the new text cannot have been written straight over
        // it.
        QCOMPARE(readAll(path), QByteArray("older export"));
    } else {
        saved = saveTrackFile(path, TrackFormat::Gpx, trackSources(recordings()), &error);
    }
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    // Same entries as before: no partial export, no temporary file, and the folder or older file
    // still there.
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestTrackDocument::formatNames()
{
    // Starts as a format that none of the calls below asks for, so the first check proves that it
    // was set.
    TrackFormat format = TrackFormat::Csv;
    QVERIFY(trackFormatFromName(QStringLiteral("KML"), &format));
    QCOMPARE(format, TrackFormat::Kml);
    QVERIFY(trackFormatFromName(QStringLiteral("gpx"), &format));
    QCOMPARE(format, TrackFormat::Gpx);
    // An unknown name returns false and leaves the caller's value alone: it is still Gpx from the
    // call before.
    QVERIFY(!trackFormatFromName(QStringLiteral("json"), &format));
    QCOMPARE(format, TrackFormat::Gpx);
}

// Runs without an application object; waitForFinished() needs no event loop, so gpsbabel can still
// be run.
QTEST_APPLESS_MAIN(TestTrackDocument)
#include "tst_trackdocument.moc"
