/*
 * Runs the fixture tool as a separate process and checks that its help text is true. The help must
 * name the record fields, and the example printed in it is cut out, saved and given to the tool's
 * convert command. The GPS lines read back from the resulting recording must be those of the
 * example.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "track/gpsextraction.h"
#include "trackfixtures.h"

using namespace TrackFixtures;

namespace {

// Returns standard output and sets exitCode to -1 when the tool does not start, crashes or runs
// longer than 60 seconds, so a check for 0 covers these too.
QByteArray runFixtureTool(const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(QStringLiteral(PELMORA_FIXTURE_TOOL), arguments);
    *exitCode = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

} // namespace

class TestFixtureHelp : public QObject
{
    Q_OBJECT

private slots:
    void helpDescribesTheRecordsFile_data();
    void helpDescribesTheRecordsFile();
};

void TestFixtureHelp::helpDescribesTheRecordsFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("pelmora-fixture --help") << QStringList{"--help"};
    QTest::newRow("convert --help") << QStringList{"convert", "--help"};
}

// The help names the fields, and its example is a records file that convert
// takes as it is.
void TestFixtureHelp::helpDescribesTheRecordsFile()
{
    QFETCH(QStringList, arguments);
    int exitCode = -1;
    const QByteArray help = runFixtureTool(arguments, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(help.contains("hour minute second year month day status N/S E/W lat lng knots course gx gy gz"),
             help.constData());
    const int example = help.indexOf("For example:\n");
    QVERIFY(example >= 0);
    QByteArray records;
    // mid(1) drops the "For example:" line itself; the example ends at the first line not indented
    // by two spaces, which keeps later help text out of the records.
    for (const QByteArray &line : help.mid(example).split('\n').mid(1)) {
        if (!line.startsWith("  "))
            break;
        // Trimming removes the indent and any carriage return, and one newline is put back.
        records += line.trimmed() + '\n';
    }

    QTemporaryDir dir;
    const QString recordsPath = dir.filePath("records.txt");
    writeFile(recordsPath, records);
    const QString out = dir.filePath("example.mp4");
    runFixtureTool({"convert", "--records", recordsPath, baseRecording(FixtureLayout::Mp4), out}, &exitCode);
    QCOMPARE(exitCode, 0);
    const GpsReadResult read = readGpsLog(QFile::encodeName(out).constData());
    QCOMPARE(QByteArray::fromStdString(read.lines),
             QByteArray("A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,12,-34,256\n"
                        "V20230115083046,0.000000,N,0.000000,E,0.00,0.00,0,0,256\n"));
}

QTEST_GUILESS_MAIN(TestFixtureHelp)
#include "tst_fixturehelp.moc"
