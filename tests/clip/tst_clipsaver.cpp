/*
 * Saves clips from generated recordings with saveClip and compares the results with the recordings
 * themselves, picture by picture, using ffmpeg and ffprobe. It also checks the GPS files and the
 * manifest written beside a clip, and that a failed or cancelled save leaves the folder as it was.
 * initTestCase makes one trip and its picture checksums, which untouchedCopy and
 * failuresLeaveNothing only read. Tests that need another layout or damage their recordings make a
 * trip of their own.
 */
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "clip/clipsaver.h"
#include "clipfixtures.h"
#include "filesizelimit.h"
#include "readonlyfolder.h"

using namespace ClipFixtures;

namespace {

// An unreadable file gives a marker instead of empty bytes, so it cannot pass for an empty file
// and a failed comparison shows the reason.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed check here marks the test as failed but returns only from this helper, so the calling
// test runs on. The file is flushed and closed when it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The callback's result decides whether the save goes on: true continues, false cancels.
const ClipProgress kNoCancel = [](double) { return true; };

} // namespace

// Lets the enum be stored in a QVariant, which the outcome column of the failure table needs.
Q_DECLARE_METATYPE(ClipOutcome)

class TestClipSaver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void untouchedCopy_data();
    void untouchedCopy();
    void movRecordings();
    void manifestVerifies();
    void failuresLeaveNothing_data();
    void failuresLeaveNothing();

private:
    QTemporaryDir m_dir;
    QStringList m_trip;
    // Checksums of both recordings in one list, so a picture's index is its time in the trip times
    // 15.
    QList<QByteArray> m_tripFrames;
};

void TestClipSaver::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir("card"));
    m_trip = makeTrip(m_dir.filePath("card"), 2);
    m_tripFrames = frameHashes(m_trip.at(0)) + frameHashes(m_trip.at(1));
    // Two recordings of 4 s at 15 pictures give 120. If ffmpeg cannot be run the list is empty,
    // and the whole test stops here with a clear cause.
    QCOMPARE(m_tripFrames.size(), 2 * int(kRecordingSeconds) * kFramesPerSecond);
}

void TestClipSaver::untouchedCopy_data()
{
    QTest::addColumn<int>("recordings");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // After the cut at the key frames, one a second.
    QTest::addColumn<double>("savedStart");
    QTest::addColumn<double>("savedEnd");
    // The GPS fixes inside, two a second.
    QTest::addColumn<int>("fixes");
    // The start moves back to a key frame and the end moves on to one, so 1.5-2.5 becomes 1.0-3.0.
    // Fixes lie at 1.0, 1.5, 2.0 and 2.5; the one at 3.0 is already outside, which leaves 4.
    QTest::newRow("inside a recording") << 2 << 1.5 << 2.5 << 1.0 << 3.0 << 4;
    QTest::newRow("on key frames") << 2 << 2.0 << 3.0 << 2.0 << 3.0 << 2;
    QTest::newRow("across two recordings") << 2 << 3.5 << 5.5 << 3.0 << 6.0 << 6;
    QTest::newRow("at the start of the trip") << 2 << 0.0 << 0.4 << 0.0 << 1.0 << 2;
    QTest::newRow("at the end of the trip") << 2 << 7.5 << 8.0 << 7.0 << 8.0 << 2;
    // The end is cut to the 8 s the trip lasts, while 6.2 still goes back to the key frame at 6.0.
    QTest::newRow("reaching past the end") << 2 << 6.2 << 30.0 << 6.0 << 8.0 << 4;
    QTest::newRow("a trip of one recording") << 1 << 3.5 << 4.0 << 3.0 << 4.0 << 2;
}

void TestClipSaver::untouchedCopy()
{
    QFETCH(int, recordings);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, savedStart);
    QFETCH(double, savedEnd);
    QFETCH(int, fixes);
    QTemporaryDir out;
    ClipRequest request;
    request.recordings = m_trip.mid(0, recordings);
    request.start = start;
    request.end = end;
    request.clipPath = QDir(out.path()).filePath("incident.mp4");
    QList<double> told;
    ClipManifest manifest;
    QString error;
    // Each reported fraction is kept for the checks at the end, and returning true lets the save
    // run through.
    QCOMPARE(saveClip(request, [&](double f) { told << f; return true; }, &manifest, &error), ClipOutcome::Saved);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(entries(out.path()), QStringList({"incident.csv", "incident.gpx", "incident.manifest.txt", "incident.mp4"}));

    QVERIFY(qAbs(manifest.savedStart - savedStart) < 1e-3);
    QVERIFY(qAbs(manifest.savedEnd - savedEnd) < 1e-3);
    // The note made before the copy.
    ClipCut planned;
    // The cut announced beforehand must be the one the save really makes, or the user would be
    // told a wrong range.
    QVERIFY2(plannedRemuxCut(request.recordings, start, end, &planned, &error), qPrintable(error));
    QVERIFY2(qAbs(planned.start() - savedStart) < 1e-3 && qAbs(planned.end() - savedEnd) < 1e-3,
             qPrintable(QStringLiteral("%1-%2").arg(planned.start()).arg(planned.end())));
    // Picture for picture the recordings' own, decoded.
    const int first = int(savedStart * kFramesPerSecond + 0.5);
    // Adding 0.5 before the cast rounds to the nearest picture, where int() alone could lose one
    // to a tiny floating point error. For 3.0 to 6.0 this gives first 45 and count 45: 15 pictures
    // of the first recording and 30 of the second.
    const int count = int((savedEnd - savedStart) * kFramesPerSecond + 0.5);
    QCOMPARE(frameHashes(request.clipPath), m_tripFrames.mid(first, count));
    const QString length = QString::number(savedEnd - savedStart, 'f', 1);
    QCOMPARE(probedStreams(request.clipPath), QStringList({"video " + length, "audio " + length}));

    const QByteArray gpx = readFile(QDir(out.path()).filePath("incident.gpx"));
    QCOMPARE(gpx.count("<trkpt "), fixes);
    const QByteArray csv = readFile(QDir(out.path()).filePath("incident.csv"));
    // One line for each fix and one for the header.
    QCOMPARE(csv.count('\n'), fixes + 1);
    QVERIFY(manifest.utcStart.isValid());
    QVERIFY(manifest.utcStart <= manifest.utcEnd);

    QVERIFY(!told.isEmpty());
    QCOMPARE(told.last(), 1.0);
    // Progress may repeat a value but must not fall, and it has to end at exactly 1.0.
    QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
}

void TestClipSaver::movRecordings()
{
    QTemporaryDir dir;
    const QStringList trip = makeTrip(dir.path(), 2, FixtureLayout::Mov);
    ClipRequest request{trip, 3.5, 4.5, dir.filePath("incident.mov")};
    ClipManifest manifest;
    QString error;
    QCOMPARE(saveClip(request, kNoCancel, &manifest, &error), ClipOutcome::Saved);
    // 3.5-4.5 grows to 3.0-5.0, which starts at picture 3 × 15 = 45 and holds 30.
    QCOMPARE(frameHashes(request.clipPath), (frameHashes(trip.at(0)) + frameHashes(trip.at(1))).mid(45, 30));
    QCOMPARE(probedStreams(request.clipPath), QStringList({"video 2.0", "audio 2.0"}));
    QVERIFY(manifest.sources.first().gpsFormat.startsWith("freeGPS/MOV, "));

    // Their PCM sound has no place in MP4: said so, and nothing written.
    const QStringList before = entries(dir.path());
    request.clipPath = dir.filePath("incident.mp4");
    QCOMPARE(saveClip(request, kNoCancel, &manifest, &error), ClipOutcome::Failed);
    QVERIFY2(error.contains("pcm_s16le") && error.contains(".mov"), qPrintable(error));
    // The listing also holds the recordings and the earlier .mov clip, so the refused save may
    // neither add nor remove anything.
    QCOMPARE(entries(dir.path()), before);
}

// The steps build on each other: a byte is altered, a recording is moved and then deleted, the
// clip is overwritten, and at last the manifest itself. Their order matters, because each expected
// list includes the damage done before.
void TestClipSaver::manifestVerifies()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("card"));
    QVERIFY(QDir(dir.path()).mkdir("clips"));
    const QStringList trip = makeTrip(dir.filePath("card"), 2);
    const QString clips = dir.filePath("clips");
    ClipRequest request{trip, 3.0, 5.0, QDir(clips).filePath("incident.mp4")};
    ClipManifest manifest;
    QString error;
    QCOMPARE(saveClip(request, kNoCancel, &manifest, &error), ClipOutcome::Saved);
    const QString manifestPath = QDir(clips).filePath("incident.manifest.txt");

    // Parsed from the file on disk and compared with the manifest saveClip returned, so both
    // writing and reading are covered.
    ClipManifest read;
    QVERIFY2(ClipManifest::fromText(readFile(manifestPath), &read, &error), qPrintable(error));
    QCOMPARE(read.sources.size(), 2);
    QCOMPARE(read.sources.at(0).path, trip.at(0));
    QCOMPARE(read.sources.at(0).sha256, manifest.sources.at(0).sha256);
    QCOMPARE(read.sources.at(1).size, QFileInfo(trip.at(1)).size());
    QCOMPARE(read.saved.size(), 3);
    QCOMPARE(read.askedStart, 3.0);
    QVERIFY(read.program.startsWith("tst_clipsaver "));

    // Verifies afresh on each call and turns the result into short texts. If the manifest cannot
    // be read, the reason becomes the only entry, so a failed comparison prints it.
    const auto states = [&] {
        QList<VerifiedFile> files;
        QString why;
        QStringList found;
        if (!verifyManifest(manifestPath, &files, &why))
            return QStringList{why};
        for (const VerifiedFile &file : files) {
            found << QFileInfo(file.path).fileName() + ": "
                    + (file.state == VerifiedState::Ok        ? "ok"
                           : file.state == VerifiedState::Changed ? "changed"
                                                                  : "missing");
        }
        return found;
    };
    const QString first = QFileInfo(trip.at(0)).fileName();
    const QString second = QFileInfo(trip.at(1)).fileName();
    const QStringList saved{"incident.mp4: ok", "incident.gpx: ok", "incident.csv: ok"};
    // Saved files come first and the recordings follow in trip order, which makes index 3 the
    // first recording further down.
    QCOMPARE(states(), saved + QStringList({first + ": ok", second + ": ok"}));

    // One byte of the second recording changed, its size kept.
    QByteArray bytes = readFile(trip.at(1));
    // Flipping the lowest bit always alters the byte and leaves the size alone, so only the
    // checksum can reveal it.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    writeFile(trip.at(1), bytes);
    QCOMPARE(states(), saved + QStringList({first + ": ok", second + ": changed"}));

    // The first recording copied beside the manifest is found there.
    QVERIFY(QFile::rename(trip.at(0), QDir(clips).filePath(first)));
    QList<VerifiedFile> files;
    QVERIFY(verifyManifest(manifestPath, &files, &error));
    // The reported path is where the file was found, not the one the manifest recorded.
    QCOMPARE(files.at(3).path, QDir(clips).filePath(first));
    QCOMPARE(files.at(3).state, VerifiedState::Ok);
    QVERIFY(QFile::remove(QDir(clips).filePath(first)));
    // With the copy beside the manifest gone too, neither place has the recording and it counts as
    // missing.
    QCOMPARE(states(), saved + QStringList({first + ": missing", second + ": changed"}));

    writeFile(request.clipPath, "edited");
    QCOMPARE(states().first(), QStringLiteral("incident.mp4: changed"));

    writeFile(manifestPath, "some other text\n");
    QVERIFY(!verifyManifest(manifestPath, &files, &error));
    QVERIFY(error.contains("not a clip manifest"));
}

void TestClipSaver::failuresLeaveNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<ClipOutcome>("outcome");
    // The kind picks the branch that prepares the failure, and both spellings have to match.
    QTest::newRow("cancelled while copying") << "cancel copy" << ClipOutcome::Cancelled;
    QTest::newRow("cancelled while checksumming") << "cancel checksums" << ClipOutcome::Cancelled;
    QTest::newRow("disk full") << "full" << ClipOutcome::Failed;
    QTest::newRow("read-only folder") << "read-only" << ClipOutcome::Failed;
    QTest::newRow("a recording gone") << "gone" << ClipOutcome::Failed;
    QTest::newRow("recordings made differently") << "mixed" << ClipOutcome::Failed;
    QTest::newRow("range outside the trip") << "outside" << ClipOutcome::Failed;
    QTest::newRow("unknown kind of video file") << "suffix" << ClipOutcome::Failed;
}

void TestClipSaver::failuresLeaveNothing()
{
    QFETCH(QString, kind);
    QFETCH(ClipOutcome, outcome);
    QTemporaryDir out;
    // Declared after the folder and so run before its destructor, which could not delete the
    // contents of a read-only folder. It also runs when a check or QSKIP leaves the test early.
    const auto writable = qScopeGuard([&] { setFolderReadOnly(out.path(), false); });
    // An older save of the same name stays as it was.
    writeFile(QDir(out.path()).filePath("incident.mp4"), "older clip");
    writeFile(QDir(out.path()).filePath("incident.manifest.txt"), "older manifest");
    ClipRequest request{m_trip, 0.0, 8.0, QDir(out.path()).filePath("incident.mp4")};
    // The two cancelling kinds swap this for a callback that gives false once the fraction reaches
    // 0.2 or 0.8. Their row names rely on copying being under way at the first and checksumming at
    // the second.
    ClipProgress progress = kNoCancel;
    if (kind == "cancel copy")
        progress = [](double f) { return f < 0.2; };
    else if (kind == "cancel checksums")
        progress = [](double f) { return f < 0.8; };
    else if (kind == "gone")
        request.recordings = QStringList{m_trip.at(0), m_dir.filePath("card/2023_0115_083200_003.MP4")};
    else if (kind == "outside")
        request.start = 9.0, request.end = 10.0;
    else if (kind == "suffix")
        request.clipPath = QDir(out.path()).filePath("incident.clip");
    else if (kind == "mixed")
        request.recordings = QStringList{m_trip.at(0), makeTrip(out.path(), 1, FixtureLayout::Mov).first()};
    else if (kind == "read-only" && !setFolderReadOnly(out.path(), true))
        QSKIP("root, and this file system has no immutable flag");
    // Listed after the preparation, since the mixed kind puts a recording of its own into this
    // folder.
    const QStringList before = entries(out.path());
    ClipManifest manifest;
    QString error;
    ClipOutcome result;
    if (kind == "full") {
        // The inner block holds the limit just for the save, and the check below makes sure it
        // took hold, as the save would otherwise succeed.
        const FileSizeLimit full(20000);
        QVERIFY(full.isSet());
        result = saveClip(request, progress, &manifest, &error);
    } else {
        result = saveClip(request, progress, &manifest, &error);
    }
    QCOMPARE(result, outcome);
    // A cancelled save need not give an error text.
    if (outcome == ClipOutcome::Failed)
        QVERIFY(!error.isEmpty());
    // The listing includes hidden entries, so leftover temporary files are caught as well. It
    // compares names only, which is why the two older files are also read back.
    QCOMPARE(entries(out.path()), before);
    QCOMPARE(readFile(QDir(out.path()).filePath("incident.mp4")), QByteArray("older clip"));
    QCOMPARE(readFile(QDir(out.path()).filePath("incident.manifest.txt")), QByteArray("older manifest"));
}

QTEST_GUILESS_MAIN(TestClipSaver)
#include "tst_clipsaver.moc"
