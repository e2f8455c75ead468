/*
 * Runs the command line tool as a separate process and judges it by its exit code, its output and
 * the files it leaves. One test saves a clip across two recordings and then verifies its manifest
 * while the recordings are removed and altered step by step. The other feeds the tool bad
 * arguments and expects a telling message and an untouched folder.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "clipfixtures.h"
#include "track/trackfixtures.h"

using namespace ClipFixtures;
using namespace TrackFixtures;

class TestClipCommands : public QObject
{
    Q_OBJECT

private slots:
    void clipAndVerify();
    void badArguments_data();
    void badArguments();
};

void TestClipCommands::clipAndVerify()
{
    QTemporaryDir dir;
    const QStringList trip = makeTrip(dir.path(), 2);
    const QString clip = dir.filePath("out/incident.mp4");
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const Run saved = runTool(QStringList{"--clip", "3.5-4.5", "-o", clip} + trip);
    QVERIFY2(saved.exitCode == 0, saved.err.constData());
    // The asked range 3.5-4.5 is widened to the key frames around it, one a second, so 3 to 5 is
    // saved. That makes 2 × 15 = 30 pictures, half from each recording.
    QVERIFY2(saved.err.contains("saved 3.000-5.000 s"), saved.err.constData());
    QCOMPARE(entries(dir.filePath("out")),
             QStringList({"incident.csv", "incident.gpx", "incident.manifest.txt", "incident.mp4"}));
    QCOMPARE(frameHashes(clip).size(), 2 * kFramesPerSecond);

    const QString manifest = dir.filePath("out/incident.manifest.txt");
    const Run verified = runTool({"--verify", manifest});
    QCOMPARE(verified.exitCode, 0);
    // Five lines: the clip, its GPX and CSV files, and the two recordings.
    QCOMPARE(verified.out.count(": OK\n"), 5);
    QVERIFY(verified.out.contains(trip.at(1).toUtf8() + ": OK\n"));

    QVERIFY(QFile::remove(trip.at(0)));
    const Run partly = runTool({"--verify", manifest});
    // A recording that is merely absent does not fail the verification; only a changed file turns
    // the exit code to 1.
    QCOMPARE(partly.exitCode, 0);
    QVERIFY(partly.out.contains(trip.at(0).toUtf8() + ": NOT FOUND\n"));

    QFile file(trip.at(1));
    QVERIFY(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    const Run changed = runTool({"--verify", manifest});
    QCOMPARE(changed.exitCode, 1);
    QVERIFY(changed.out.contains(trip.at(1).toUtf8() + ": CHANGED\n"));
}

void TestClipCommands::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    // Code 2 stands for arguments or a manifest the tool cannot use, code 1 for a well formed
    // request that cannot be saved.
    QTest::newRow("range without an end") << QStringList{"--clip", "12", "-o", "x.mp4", "a.MP4"} << 2
                                          << QByteArray("START-END");
    QTest::newRow("negative start") << QStringList{"--clip", "-3-4", "-o", "x.mp4", "a.MP4"} << 2
                                    << QByteArray("START-END");
    QTest::newRow("no output") << QStringList{"--clip", "1-2", "a.MP4"} << 2 << QByteArray("-o OUT.mp4");
    // a.MP4 does not exist either, yet the message must be about the empty range.
    QTest::newRow("end before start") << QStringList{"--clip", "5-2", "-o", "x.mp4", "a.MP4"} << 1
                                      << QByteArray("is empty");
    QTest::newRow("recording missing") << QStringList{"--clip", "1-2", "-o", "x.mp4", "missing.MP4"} << 1
                                       << QByteArray("missing.MP4");
    QTest::newRow("manifest missing") << QStringList{"--verify", "missing.manifest.txt"} << 2
                                      << QByteArray("missing.manifest.txt");
}

void TestClipCommands::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QProcess process;
    // Relative names in the rows resolve inside this empty folder, so a stray x.mp4 would show up
    // in the last check.
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(PELMORA_TRACK_TOOL), arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains(message), err.constData());
    QCOMPARE(entries(dir.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestClipCommands)
#include "tst_clipcommands.moc"
