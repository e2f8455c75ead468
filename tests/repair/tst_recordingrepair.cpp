/*
 * Each test makes small dashcam recordings with ffmpeg, cuts one off at a chosen byte and has it
 * repaired with the help of a second, healthy recording. What the repair should recover is worked
 * out from the uncut source: its packet positions, its GPS blocks and the offset of its index are
 * measured first, since the cut file has lost its index. The output is then read back with
 * ffprobe, ffmpeg, VLC and the GPS reader and compared with that part of the source. Other tests
 * cover refused references, the choice of a reference, the background job, cancelling and the
 * command-line tool. Most share one temporary folder, so each keeps to file names of its own.
 */
#include <QCryptographicHash>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "repair/recordingrepair.h"
#include "repair/repairjob.h"
#include "repair/referenceproposal.h"
#include "track/gpsextraction.h"
#include "trackfixtures.h"
#include "vlcframes.h"

using namespace TrackFixtures;

// Lets the options travel in a QVariant, which the test data columns and QFETCH need. It has to
// stand at global scope, outside the unnamed namespace, and before the first column that uses the
// type.
Q_DECLARE_METATYPE(FixtureOptions)

namespace {

// Position and size are in bytes from the start of the file. A size of 0 marks "no packet", which
// packetNear relies on while it has no candidate yet.
struct Packet {
    int stream = 0;
    qint64 pos = 0;
    qint64 size = 0;
};

// Runs a program to its end and returns what it wrote to standard output; its error output is not
// part of the result.
QByteArray run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Blocks without an event loop, for two minutes at most.
    process.waitForFinished(120000);
    // A crashed program has no exit code of its own, so -1 stands for it and cannot pass for the 0
    // or 1 that the tests expect.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

// The packets as ffprobe reads them from the index: stream, position, size.
QVector<Packet> packets(const QString &path)
{
    QVector<Packet> list;
    const QByteArray csv = run("ffprobe", {"-v", "error", "-show_entries", "packet=stream_index,pos,size", "-of",
                                           "csv=p=0", path});
    // ffprobe writes the fields in its own order, size before position, whatever order they were
    // asked for. A line "0,5120,48" thus becomes stream 0, position 48, size 5120. The empty piece
    // after the last line break has too few fields and is dropped.
    for (const QByteArray &line : csv.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() >= 3)
            list.append({f[0].toInt(), f[2].toLongLong(), f[1].toLongLong()});
    }
    return list;
}

// One checksum per decoded picture, or per sound packet as stored.
QList<QByteArray> checksums(const QString &path, bool video)
{
    // Pictures are decoded before they are summed, so equal sums mean equal images. Sound is
    // copied instead, so its sums cover the stored bytes and no decoder state at the cut can
    // change them.
    QStringList arguments{"-v", "error", "-i", path, "-map", video ? "0:v" : "0:a"};
    if (!video)
        arguments << "-c" << "copy";
    arguments << "-f" << "framemd5" << "-";
    QList<QByteArray> sums;
    for (const QByteArray &line : run("ffmpeg", arguments).split('\n')) {
        // Lines starting with # are the header of the framemd5 format; in the others the checksum
        // is the last field.
        if (!line.isEmpty() && !line.startsWith('#'))
            sums.append(line.split(',').last().trimmed());
    }
    return sums;
}

// The GPS fixes of a recording as text, one entry per fix. Splitting "a\nb\n" gives three pieces,
// the last one empty; keeping as many as there are line breaks leaves two, and none for an empty
// log.
QList<QByteArray> gpsLines(const QString &path)
{
    const std::string lines = readGpsLog(QFile::encodeName(path).constData()).lines;
    return QByteArray::fromStdString(lines).split('\n').mid(0, int(std::count(lines.begin(), lines.end(), '\n')));
}

// Taken before and after a repair to show that the cut recording's bytes did not change.
QByteArray sha(const QString &path)
{
    return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256);
}

// Offsets of the GPS blocks in ascending order, which the binary search in repairsUpToTheCut
// depends on. An MP4 box begins with a four-byte size ahead of its type, so the block starts 4
// bytes before the tag that is found.
QVector<qint64> gpsBlocks(const QByteArray &bytes)
{
    QVector<qint64> blocks;
    for (int at = bytes.indexOf("freeGPS "); at >= 0; at = bytes.indexOf("freeGPS ", at + 1))
        blocks.append(at - 4);
    return blocks;
}

// The packet of a stream that lies nearest `share` of the media data.
Packet packetNear(const QVector<Packet> &list, int stream, qint64 at)
{
    // Distance is measured from a packet's start, and of two equally near the earlier in the list
    // wins. Without a packet in that stream the result keeps size 0.
    Packet best;
    for (const Packet &p : list) {
        if (p.stream == stream && (best.size == 0 || qAbs(p.pos - at) < qAbs(best.pos - at)))
            best = p;
    }
    return best;
}

// The base recording of another camera (its video made with the given
// options, AAC sound), made once.
QString cameraBase(const QString &path, const QStringList &video)
{
    // An existing file is taken as it is, so a path must always go with the same options. Two
    // seconds at 15 pictures a second make 30 pictures; a "-s" among the caller's options changes
    // the 320x240 size.
    if (!QFile::exists(path))
        run("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=15", "-f", "lavfi",
                                  "-i", "sine=sample_rate=16000", "-t", "2"}
                          + video + QStringList{"-pix_fmt", "yuv420p", "-ac", "1", "-c:a", "aac", path});
    return path;
}

// Puts GPS records into a recording, on the track fixtures' own base when none is given. A failed
// write is logged as a warning and the path is returned all the same.
QString recordingFrom(const QString &base, const QString &path, const QVector<FixtureRecord> &records,
                      const FixtureOptions &options = FixtureOptions())
{
    if (base.isEmpty())
        return makeRecording(path, records, options);
    QString error;
    if (!writeDashcamRecording(base, path, records, options, &error))
        qWarning("fixture: %s", qPrintable(error));
    return path;
}

// The base is named after the recording and stays beside it, so every call with a new path encodes
// its own.
QString otherCamera(const QString &path, const QStringList &video)
{
    return recordingFrom(cameraBase(path + ".base.mp4", video), path, movingRecords(3));
}

// This preset still uses B-frames, so pictures are stored in another order than they are shown.
// x265 keeps a log of its own, which has to be quietened separately from ffmpeg's.
const QStringList hevc{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=0"};

// True if the items of part occur in whole in the same order, with gaps allowed. For a, c in a, b,
// c the index stops at 0, then at 2, and both are found; c, a fails, as nothing follows c.
// Stepping past each match means a repeated item needs its own counterpart.
bool isSubsequence(const QList<QByteArray> &part, const QList<QByteArray> &whole)
{
    int at = 0;
    for (const QByteArray &item : part) {
        while (at < whole.size() && whole[at] != item)
            ++at;
        if (at++ >= whole.size())
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs initTestCase first and calls a function ending in _data to fill the table for the
// test of the same name.
class TestRecordingRepair : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void repairsUpToTheCut_data();
    void repairsUpToTheCut();
    void wrongReferenceIsRefused_data();
    void wrongReferenceIsRefused();
    void proposesTheNearestClipOfTheCamera();
    void inTheBackground();
    void cancelledLeavesNothing();
    void commandLine();

private:
    // Lives as long as the test object and is removed with it, so files made by one test are still
    // there for the following ones.
    QTemporaryDir m_dir;
};

// A failed check here keeps Qt Test from running the other tests, so a base recording that cannot
// be made is reported once and not by every test.
void TestRecordingRepair::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(baseRecording(FixtureLayout::Mp4)));
}

// Gives 21 rows: three layouts with five cuts, two further GPS forms with two cuts, and H.265 with
// two cuts.
void TestRecordingRepair::repairsUpToTheCut_data()
{
    QTest::addColumn<FixtureOptions>("options");
    QTest::addColumn<QString>("where");
    // Empty for the track fixtures' base; its pictures are shown in the
    // order they are decoded, those of the H.265 base are not.
    QTest::addColumn<QString>("base");

    FixtureOptions oldForm;
    oldForm.form = RecordForm::Old;
    FixtureOptions mov;
    mov.layout = FixtureLayout::Mov;
    for (const auto &layout : {std::make_pair("mp4, AAC, new GPS form", FixtureOptions()),
                               std::make_pair("mp4, AAC, old GPS form", oldForm),
                               std::make_pair("mov, PCM", mov)}) {
        for (const char *where : {"inside a picture", "between pictures", "inside a GPS block", "inside the sound",
                                  "at the index"})
            QTest::addRow("%s, cut %s", layout.first, where) << layout.second << QString(where) << QString();
    }
    // Other models' blocks: the sentence or record the cut splits is left out.
    FixtureOptions nmea;
    nmea.form = RecordForm::NmeaText;
    FixtureOptions sRecords;
    sRecords.form = RecordForm::SRecords;
    for (const auto &layout : {std::make_pair("mp4, AAC, NMEA text GPS blocks", nmea),
                               std::make_pair("mp4, AAC, $S GPS records", sRecords)}) {
        for (const char *where : {"inside a GPS block", "at the index"})
            QTest::addRow("%s, cut %s", layout.first, where) << layout.second << QString(where) << QString();
    }
    // Made while the table is filled, once for both rows.
    const QString hevcBase = cameraBase(m_dir.filePath("hevc-base.mp4"), hevc);
    for (const char *where : {"inside a picture", "at the index"})
        QTest::addRow("mp4, H.265 with reordered pictures, cut %s", where) << FixtureOptions() << QString(where)
                                                                            << hevcBase;
}

// The repaired file plays, and holds the source's pictures, sound and
// fixes up to the cut; the recording itself is left as it was.
void TestRecordingRepair::repairsUpToTheCut()
{
    QFETCH(FixtureOptions, options);
    QFETCH(QString, where);
    QFETCH(QString, base);

    const bool mov = options.layout == FixtureLayout::Mov;
    const QString suffix = mov ? ".MOV" : ".MP4";
    // The reference holds 5 fixes against the source's 30, so a result that matches the source
    // beyond that length cannot have been taken over from the reference.
    const QString source = recordingFrom(base, m_dir.filePath("source" + suffix), movingRecords(30), options);
    const QString reference = recordingFrom(base, m_dir.filePath("reference" + suffix), movingRecords(5), options);
    const QByteArray bytes = readAll(source);
    const QVector<Packet> sourcePackets = packets(source);
    const QVector<qint64> blocks = gpsBlocks(bytes);
    // The last occurrence is taken because the same four letters could turn up by chance in the
    // media data before the index. The box begins 4 bytes earlier, with its size.
    const qint64 moov = bytes.lastIndexOf("moov") - 4;
    QVERIFY(!sourcePackets.isEmpty() && blocks.size() == 30);

    // Kept for "at the index": all media data is there and only the index is gone.
    qint64 cut = moov;
    if (where == "inside a picture") {
        // With the index at 1000000 this aims at 600000. A picture of 8000 bytes at 598000 then
        // gives a cut at 602000, and that picture must be missing from the result.
        const Packet p = packetNear(sourcePackets, 0, moov * 6 / 10);
        cut = p.pos + p.size / 2;
    } else if (where == "between pictures") {
        // The cut falls exactly on the picture's end, so this picture still counts as whole.
        const Packet p = packetNear(sourcePackets, 0, moov * 45 / 100);
        cut = p.pos + p.size;
    } else if (where == "inside a GPS block") {
        // The first block at or after the middle of the media data. Ten bytes short of the
        // record's end, its block has begun but its fix is incomplete.
        const qint64 block = *std::lower_bound(blocks.begin(), blocks.end(), moov / 2);
        cut = block + recordEnd(bytes, int(block), options) - 10;
    } else if (where == "inside the sound") {
        const Packet p = packetNear(sourcePackets, 1, moov * 55 / 100);
        cut = p.pos + p.size / 2;
    }
    const QString cutPath = cutRecording(source, m_dir.filePath("cut" + suffix), cut);
    const QByteArray before = sha(cutPath);
    const QString fixed = m_dir.filePath("fixed" + suffix);
    // Rows with the same suffix share these names. An output left by an earlier row could
    // otherwise pass for this one's.
    QFile::remove(fixed);

    RecordingRepair repair(cutPath, reference, fixed);
    // Below any share that could be reported, so a handler that is not called shows up in the
    // comparison with 1.0. Returning true lets the repair go on.
    double lastProgress = -1.0;
    repair.setProgressHandler([&](double done) {
        lastProgress = done;
        return true;
    });
    const RepairResult result = repair.run();
    QVERIFY2(result.repaired, qPrintable(result.error));
    QCOMPARE(sha(cutPath), before);
    QCOMPARE(lastProgress, 1.0);

    int exitCode = -1;
    const QByteArray streams = run("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", fixed},
                                   &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(streams.trimmed().split('\n'),
             (QList<QByteArray>{base.isEmpty() ? "h264" : "hevc", mov ? "pcm_s16le" : "aac"}));

    int pictures = 0;
    // Each whole picture adds 1. One at 1000 with 500 bytes counts for a cut at 1500, but not at
    // 1499.
    for (const Packet &p : sourcePackets)
        pictures += p.stream == 0 && p.pos + p.size <= cut;
    // Pictures decoded before the cut are shown in the source's order; where
    // they are reordered, some of those shown before the cut are not among them.
    const QList<QByteArray> shown = checksums(fixed, true);
    // The count is checked along with the order, since a shorter list, even an empty one, would be
    // a subsequence too.
    if (base.isEmpty())
        QCOMPARE(shown, checksums(source, true).mid(0, pictures));
    else
        QVERIFY(shown.size() == pictures && isSubsequence(shown, checksums(source, true)));
    QCOMPARE(result.videoFrames, pictures);
    QVERIFY(VlcFrames::framesPlayed(fixed, qMin(pictures, 10), 320, 240) >= qMin(pictures, 10));

    // Sound: whole AAC frames, or whole PCM chunks (each closed by its GPS block).
    const QList<QByteArray> sound = checksums(fixed, false);
    const QList<QByteArray> sourceSound = checksums(source, false);
    if (mov) {
        // A PCM chunk is complete once the block behind it begins, so the block's start decides.
        // Twelve blocks begun before the cut mean 12 * 32768 = 393216 bytes of sound. Bytes are
        // compared because a reader may divide PCM into packets as it likes.
        const int chunks = int(std::count_if(blocks.begin(), blocks.end(), [&](qint64 b) { return b <= cut; }));
        qint64 soundBytes = 0;
        for (const Packet &p : packets(fixed))
            soundBytes += p.stream == 1 ? p.size : 0;
        QCOMPARE(soundBytes, qint64(chunks) * 32768);
    } else {
        int frames = 0;
        for (const Packet &p : sourcePackets)
            frames += p.stream == 1 && p.pos + p.size <= cut;
        QCOMPARE(sound.size(), frames);
    }
    QCOMPARE(sound, sourceSound.mid(0, sound.size()));

    // A fix needs its whole record before the cut. In the "inside a GPS block" rows the split
    // block therefore still closes its sound chunk above, but adds no fix here.
    const int fixes = int(std::count_if(blocks.begin(), blocks.end(),
                                        [&](qint64 b) { return b + recordEnd(bytes, int(b), options) <= cut; }));
    QCOMPARE(gpsLines(fixed), gpsLines(source).mid(0, fixes));
    QCOMPARE(result.gpsFixes, fixes);

    const QString note = QString::fromUtf8(readAll(result.notePath));
    // The note takes the output's name with its suffix replaced, and its figures must agree with
    // those counted from the source.
    QCOMPARE(result.notePath, m_dir.filePath("fixed.repair.txt"));
    QVERIFY2(note.contains("Reference: " + QFileInfo(reference).absoluteFilePath()), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("(%1 pictures)").arg(pictures)), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("%1 GPS fixes").arg(fixes)), qPrintable(note));
}

// Each row names a reference that cannot serve and a piece of text the error must contain, so that
// a refusal for another reason does not pass.
void TestRecordingRepair::wrongReferenceIsRefused_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("reason");

    QTest::newRow("other picture size")
        << otherCamera(m_dir.filePath("wide.MP4"), {"-c:v", "libx264", "-s", "640x360", "-preset", "ultrafast"})
        << "640×360";
    QTest::newRow("other codec") << otherCamera(m_dir.filePath("hevc.MP4"),
                                                {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=0"})
                                 << "H.265";
    // Cut where its index begins, this reference has all its media data but nothing that describes
    // it.
    const QString healthy = makeRecording(m_dir.filePath("cut-reference-source.MP4"), movingRecords(3));
    QTest::newRow("reference cut short itself")
        << cutRecording(healthy, m_dir.filePath("cut-reference.MP4"), readAll(healthy).lastIndexOf("moov") - 4)
        << "no complete recording";
    QTest::newRow("no reference at all") << m_dir.filePath("missing.MP4") << "cannot read the reference";
}

void TestRecordingRepair::wrongReferenceIsRefused()
{
    QFETCH(QString, reference);
    QFETCH(QString, reason);

    const QString source = makeRecording(m_dir.filePath("refused.MP4"), movingRecords(10));
    // Cut at the index like the recordings that are repaired elsewhere, so the reference alone is
    // the cause of the refusal.
    const QString cutPath = cutRecording(source, m_dir.filePath("refused-cut.MP4"), readAll(source).lastIndexOf("moov") - 4);
    const QByteArray before = sha(cutPath);
    const QString fixed = m_dir.filePath("refused-fixed.MP4");
    const RepairResult result = RecordingRepair(cutPath, reference, fixed).run();
    QVERIFY(!result.repaired);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY(!QFile::exists(fixed));
    QVERIFY(!QFile::exists(RecordingRepair::notePathFor(fixed)));
    QCOMPARE(sha(cutPath), before);
}

// Of the clips beside it, those cut short themselves or from another camera
// are passed over for the nearest healthy one of the same camera.
void TestRecordingRepair::proposesTheNearestClipOfTheCamera()
{
    // A folder of its own, because the proposal looks at the neighbours and the shared folder
    // holds recordings of other tests.
    QTemporaryDir folder;
    const QDateTime cutTime = QDateTime::currentDateTimeUtc().addDays(-1);
    // Sets a file's time in minutes relative to the cut recording. ReadWrite keeps the contents;
    // WriteOnly would empty the file.
    auto at = [&](const QString &path, int minutes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(cutTime.addSecs(60 * minutes), QFileDevice::FileModificationTime));
    };
    // Healthy and from the same camera, but its time remains the present, a day after the cut
    // recording and so far behind the clip three minutes away.
    const QString source = makeRecording(folder.filePath("source.tmp"), movingRecords(5));
    const QString cutPath = cutRecording(source, folder.filePath("2024_0101_100300.MP4"),
                                         readAll(source).lastIndexOf("moov") - 4);
    at(cutPath, 0);
    const QString otherCut = cutRecording(source, folder.filePath("2024_0101_100200.MP4"), 20000);
    at(otherCut, -1);
    const QString wide = otherCamera(folder.filePath("2024_0101_100400.MP4"),
                                     {"-c:v", "libx264", "-s", "640x360", "-preset", "ultrafast"});
    at(wide, 1);
    const QString good = makeRecording(folder.filePath("2024_0101_100000.MP4"), movingRecords(3));
    at(good, -3);
    const QString farther = makeRecording(folder.filePath("2024_0101_090000.MP4"), movingRecords(3));
    at(farther, -63);
    // One minute away lie a clip cut short and one with another picture size; the healthy ones are
    // 3 and 63 minutes away, so the first of these is due. A healthy recording gets an empty
    // proposal.
    QCOMPARE(proposeReference(cutPath), QFileInfo(good).absoluteFilePath());
    QCOMPARE(proposeReference(good), QString());
}

// The job reports its progress and its result on the thread that made it.
void TestRecordingRepair::inTheBackground()
{
    const QString source = makeRecording(m_dir.filePath("job.MP4"), movingRecords(10));
    const QString reference = makeRecording(m_dir.filePath("job-reference.MP4"), movingRecords(3));
    const QString cutPath = cutRecording(source, m_dir.filePath("job-cut.MP4"), readAll(source).lastIndexOf("moov") - 4);
    RepairJob job(cutPath, reference, m_dir.filePath("job-fixed.MP4"));
    QList<int> percents;
    QThread *progressThread = nullptr;
    // With this object as context, a signal sent from another thread is queued to the test's
    // thread. Without it, the function would run in the sending thread and the check below would
    // fail.
    connect(&job, &RepairJob::progressChanged, this, [&](int percent) {
        percents.append(percent);
        progressThread = QThread::currentThread();
    });
    // Set up before the start so that no signal is missed. Its wait runs the event loop, which
    // also delivers the queued progress.
    QSignalSpy finished(&job, &RepairJob::finished);
    job.start();
    QVERIFY(finished.wait(60000));
    const RepairResult result = finished.first().first().value<RepairResult>();
    QVERIFY2(result.repaired, qPrintable(result.error));
    QCOMPARE(result.gpsFixes, 10);
    QCOMPARE(progressThread, QThread::currentThread());
    // At least one report has to come before the final 100; equal values in a row are allowed.
    QVERIFY(percents.size() >= 2);
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(percents.last(), 100);
}

// Cancelled while it copies, the repair leaves neither file nor note, and
// a file already at the output's name as it was.
void TestRecordingRepair::cancelledLeavesNothing()
{
    const QString source = makeRecording(m_dir.filePath("cancel.MP4"), movingRecords(10));
    const QString reference = makeRecording(m_dir.filePath("cancel-reference.MP4"), movingRecords(3));
    const QString cutPath = cutRecording(source, m_dir.filePath("cancel-cut.MP4"), readAll(source).lastIndexOf("moov") - 4);
    const QString fixed = m_dir.filePath("cancel-fixed.MP4");
    writeFile(fixed, "an older file\n");
    RecordingRepair repair(cutPath, reference, fixed);
    // Reports below 0.6 let the repair continue and the first at or above it stops it, with part
    // of the work already done.
    repair.setProgressHandler([](double done) { return done < 0.6; });
    const RepairResult result = repair.run();
    QVERIFY(!result.repaired);
    QVERIFY(result.cancelled);
    QCOMPARE(readAll(fixed), QByteArray("an older file\n"));
    QVERIFY(!QFile::exists(RecordingRepair::notePathFor(fixed)));
    // Lists hidden files too, so a leftover whose name begins like the output's would appear as a
    // second entry.
    QCOMPARE(QDir(m_dir.path()).entryList({"cancel-fixed*"}, QDir::Files | QDir::Hidden), QStringList{"cancel-fixed.MP4"});
}

// pelmora-track --repair prints what it recovered; a healthy recording is
// refused, since it needs no repair.
void TestRecordingRepair::commandLine()
{
    const QString source = makeRecording(m_dir.filePath("tool.MP4"), movingRecords(10));
    const QString reference = makeRecording(m_dir.filePath("tool-reference.MP4"), movingRecords(3));
    const QString cutPath = cutRecording(source, m_dir.filePath("tool-cut.MP4"), readAll(source).lastIndexOf("moov") - 4);
    const QString fixed = m_dir.filePath("tool-fixed.MP4");
    int exitCode = -1;
    const QByteArray out = run(PELMORA_TRACK_TOOL, {"--repair", cutPath, "--reference", reference, "-o", fixed}, &exitCode);
    QCOMPARE(exitCode, 0);
    // Cut at the index, the recording keeps all 10 fixes. The tenths of the sound are left open,
    // since sound ends on a whole packet and not with the last picture.
    QVERIFY2(QRegularExpression("^Recovered 3\\.0 s of video, 3\\.\\d s of audio, 10 GPS fixes\\n")
                 .match(QString::fromUtf8(out))
                 .hasMatch(),
             out.constData());
    QVERIFY(QFile::exists(fixed));

    // Without a reference, the one it proposes.
    const QByteArray proposed = run(PELMORA_TRACK_TOOL, {"--repair", cutPath, "-o", m_dir.filePath("proposed.MP4")},
                                    &exitCode);
    QCOMPARE(exitCode, 0);
    // Only the folder is compared, as it also holds recordings of the other tests and one of those
    // may be the nearest.
    QVERIFY2(proposed.startsWith("Reference: " + QFile::encodeName(m_dir.path()) + "/"), proposed.constData());

    run(PELMORA_TRACK_TOOL, {"--repair", source, "--reference", reference, "-o", m_dir.filePath("healthy.MP4")},
        &exitCode);
    QCOMPARE(exitCode, 1);
    QVERIFY(!QFile::exists(m_dir.filePath("healthy.MP4")));
}

// Creates a QCoreApplication, whose event loop the job's signals need, without asking for a
// display.
QTEST_GUILESS_MAIN(TestRecordingRepair)
#include "tst_recordingrepair.moc"
