// The per-file model of a long recording against its yardsticks, in one run:
// wall time and added memory of the model with its tracing off and on, the
// reading of the track cache alone, ExifTool reading the same file, and
// pelmora-track against an independent Python reading of the same records.
//
//   bench_trackmodel [WORK_DIR]
//
// Diagnostics of the code measured (standard error, the Qt message log) go to
// /dev/null, as a console would take them at no cost.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "dashcamfixture.h"
#include "gpssidecarfixture.h"
#include "loopdrive.h"
#include "track/gpsextraction.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace {

// Where the report goes. main() reopens it on a duplicate of the original standard output before
// descriptors 1 and 2 turn to /dev/null, so print results here and not with printf().
FILE *g_out = stdout;

// The shortest of several runs, because other work on the machine can only lengthen one. Whatever
// the action builds and destroys inside its call is timed too.
template <typename Action>
double bestMs(int runs, Action action)
{
    double best = 1e99;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        action();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// A value in kB from this process's status, or -1 when the file or the field is missing. The field
// includes its colon: for "VmRSS:", a line "VmRSS:    5120 kB" is cut to "5120 kB" after trimming,
// and the first word gives 5120.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Prints the peak resident memory that building the model adds, measured in
// a forked copy of this process so that nothing built before counts.
void printModelMemory(const QString &path, const QString &dir)
{
    // Text still buffered at the fork would be copied into the child and printed twice, as the
    // child flushes the same stream.
    fflush(g_out);
    const pid_t child = fork();
    if (child == 0) {
        // On Linux, writing 5 here sets the VmHWM high-water mark back to the current resident
        // size, so the peak read below comes from building the model and not from earlier work.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long before = statusKb("VmRSS:");
        {
            VoFileInfoModel model(QStringLiteral("bench.mp4"), path, dir);
            // VmHWM is a peak, so it still counts temporary memory that the constructor has
            // already given back.
            const long peak = statusKb("VmHWM:");
            fprintf(g_out, "%.1f", (peak - before) / 1024.0);
        }
        // _exit() does not flush stdio buffers; without this the number would be lost.
        fflush(g_out);
        _exit(0);
    }
    // Waiting keeps the report in order: the child's number lands in the middle of a line that the
    // caller has begun and finishes afterwards.
    waitpid(child, nullptr, 0);
}

struct ChildRun {
    double ms = 0;
    // Taken from ru_maxrss, which Linux gives in kB.
    long maxRssKb = 0;
    // True only for a normal exit with status 0; a signal or a failed exec leaves it false.
    bool ok = false;
};

// Runs a program with its standard output to outPath; wall time, peak memory.
ChildRun runProgram(const QStringList &arguments, const QString &outPath)
{
    // These arrays own the text that argv points into, so they are filled completely before any
    // pointer is taken and must live until the exec.
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    // execvp() finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const QByteArray out = QFile::encodeName(outPath);
    fflush(g_out);
    // Started before the fork, so the time includes starting the program and its exit, as a user
    // would wait for it.
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        // Each run truncates the file, so it holds the output of the latest run only. Standard
        // error is inherited, and main() has already sent that to /dev/null.
        const int file = open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4() gives the usage of this one child; getrusage() with RUSAGE_CHILDREN would mix in the
    // peak of every child waited for earlier.
    wait4(child, &status, 0, &usage);
    ChildRun run;
    run.ms = timer.nsecsElapsed() / 1e6;
    run.maxRssKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Keeps the fastest run as a whole, so its time, memory and exit result belong together. The
// output file, however, is that of the last run.
ChildRun bestRun(int runs, const QStringList &arguments, const QString &outPath)
{
    ChildRun best;
    best.ms = 1e99;
    for (int i = 0; i < runs; ++i) {
        const ChildRun run = runProgram(arguments, outPath);
        if (run.ms < best.ms)
            best = run;
    }
    return best;
}

// A file that cannot be opened reads as empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a loop drive of count fixes at hz and reports on it: 36000 fixes at 10 Hz last 3600 s, one
// hour. The time with tracing off is the base for the ExifTool ratio further down.
void model(const QString &dir, const char *label, int count, double hz)
{
    const QString path = dir + QStringLiteral("/bench_%1.mp4").arg(count);
    QString error;
    if (!writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), path, loopDrive(count, hz),
                               FixtureOptions(), &error)) {
        fprintf(g_out, "%s: cannot make the recording: %s\n", label, qPrintable(error));
        return;
    }
    int samples = 0;
    QString cachePath;
    // The runs also hand out the sample count and the cache path, which the steps below need.
    const double off = bestMs(5, [&] {
        VoFileInfoModel m(QStringLiteral("bench.mp4"), path, dir);
        samples = m.samples().size();
        cachePath = m.cachePath();
    });
    // The debug messages end in /dev/null, so the difference from the first figure is the cost of
    // producing them, not of showing them.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.track.debug=true"));
    const double on = bestMs(3, [&] { VoFileInfoModel m(QStringLiteral("bench.mp4"), path, dir); });
    // Taken back before the next measurements, the memory child among them, which belongs to the
    // line with tracing off.
    QLoggingCategory::setFilterRules(QString());
    // The track cache read back into samples, as the model once did after
    // the extraction: the cost of the text alone.
    const QByteArray cache = readAll(cachePath);
    // The file is already in memory, so no disk reading is timed. A closing newline leaves an
    // empty last piece after the split, which is skipped.
    const double cacheOnly = bestMs(5, [&] {
        QVector<VoGPSModel> parsed;
        for (const QByteArray &line : cache.split('\n')) {
            if (!line.isEmpty())
                parsed.append(VoGPSModel(line.constData()));
        }
    });
    fprintf(g_out, "%s, %d samples\n", label, samples);
    fprintf(g_out, "  model, tracing off        %8.1f ms  peak memory +", off);
    printModelMemory(path, dir);
    fprintf(g_out, " MB\n  model, tracing on         %8.1f ms\n", on);
    fprintf(g_out, "  track cache read alone    %8.1f ms\n", cacheOnly);
    fflush(g_out);

    // Of the two recordings main() asks for, the one with 180 fixes stops here and the one with
    // 36,000 goes on to the external programs.
    if (count < 10000)
        return;
    const QString sink = dir + QStringLiteral("/out");
    // Stays 0 without ExifTool, and the ExifTool column of the formats below then shows 0 x.
    double exifMs = 0;
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) {
        fprintf(g_out, "  exiftool -ee -n           not installed\n");
    } else {
        const ChildRun exif = runProgram({QStringLiteral("exiftool"), QStringLiteral("-ee"), QStringLiteral("-n"), path}, sink);
        exifMs = exif.ms;
        fprintf(g_out, "  exiftool -ee -n           %8.1f ms  (%.0f times the model)\n", exif.ms, exif.ms / off);
    }
    const ChildRun python = bestRun(3, {QStringLiteral("python3"), QStringLiteral(PELMORA_READ_RECORDS), path}, sink);
    // Read at once, because the pelmora-track runs below write over the same file.
    const QByteArray pythonLines = readAll(sink);
    fprintf(g_out, "  Python reading            %8.1f ms  %6.1f MB\n", python.ms, python.maxRssKb / 1024.0);
    // Every output format against both anchors of this run. Best of five:
    // on a shared machine a run of 60 ms is often held up by another's work.
    for (const char *format : {"cache", "json", "gpx", "kml", "csv"}) {
        const ChildRun tool = bestRun(
            5, {QStringLiteral(PELMORA_TRACK_TOOL), QStringLiteral("--format"), QString::fromLatin1(format), path}, sink);
        // The ratios say how many times longer the other program took: Python at 900 ms against 60
        // ms prints 15.0 x. Only the cache format is compared byte for byte with the Python lines,
        // and a failed run of either program also prints "differ".
        fprintf(g_out, "  pelmora-track --format %-5s %6.1f ms  %6.1f MB  ExifTool %5.0f x, Python %4.1f x%s\n", format,
                tool.ms, tool.maxRssKb / 1024.0, exifMs / tool.ms, python.ms / tool.ms,
                strcmp(format, "cache") != 0 ? ""
                    : python.ok && tool.ok && readAll(sink) == pythonLines ? "  (the Python lines: same)"
                                                                            : "  (the Python lines: differ)");
    }
    fflush(g_out);
}

// Each family's reader on a 1-hour 10 Hz recording: the whole reading,
// from opening the file to the cache lines, against the common freeGPS form.
void families(const QString &dir)
{
    // One row of the table below. The defaults let a row stop after its layout and form.
    struct Family {
        const char *name;
        FixtureLayout layout;
        RecordForm form;
        bool commaCues = false;
        // The log beside a clip of the Plain layout, and its file name.
        SidecarForm sidecar = SidecarForm::Nmea;
        // Null means that the position data is in the recording itself and no log is written.
        const char *sidecarName = nullptr;
    };
    const Family all[] = {
        {"freeGPS (new form, the anchor)", FixtureLayout::Mp4, RecordForm::New},
        {"freeGPS, old form with doubles", FixtureLayout::Mp4, RecordForm::OldWithDoubles},
        {"freeGPS, NMEA text blocks", FixtureLayout::Mp4, RecordForm::NmeaText},
        {"GPS box", FixtureLayout::GpsBox, RecordForm::New},
        {"NMEA subtitles", FixtureLayout::SubtitleNmea, RecordForm::New},
        {"comma-text subtitles", FixtureLayout::SubtitleNmea, RecordForm::New, true},
        {"GPMF", FixtureLayout::Gpmf, RecordForm::New},
        {"camm", FixtureLayout::Camm, RecordForm::New},
        {"free box NMEA", FixtureLayout::FreeBox, RecordForm::New},
        {"freeGPS/TS", FixtureLayout::TransportStream, RecordForm::New},
        {"gdat", FixtureLayout::Gdat, RecordForm::New},
        {"PNDM", FixtureLayout::Pndm, RecordForm::New},
        {"NMEA sidecar", FixtureLayout::Plain, RecordForm::New, false, SidecarForm::Nmea, "family.nmea"},
        {"GPX sidecar", FixtureLayout::Plain, RecordForm::New, false, SidecarForm::Gpx, "family.gpx"},
        {"SRT sidecar", FixtureLayout::Plain, RecordForm::New, false, SidecarForm::Srt, "family.srt"},
        {"gps/3gf files", FixtureLayout::Plain, RecordForm::New, false, SidecarForm::TimedNmea, "family.gps"},
        {"GPSData card log", FixtureLayout::Plain, RecordForm::New, false, SidecarForm::GpsData, "GPSData000001.txt"},
    };
    // Every family gets these same records, so the rows differ by format and not by the drive.
    const QVector<FixtureRecord> records = loopDrive(36000, 10.0);
    fprintf(g_out, "reading a 1-hour 10 Hz recording (36,000 fixes), best of 5:\n");
    for (const Family &family : all) {
        FixtureOptions options;
        options.layout = family.layout;
        options.form = family.form;
        options.commaCues = family.commaCues;
        const QString path = dir + QStringLiteral("/family.mp4");
        const QString sidecar = family.sidecarName ? dir + '/' + QLatin1String(family.sidecarName) : QString();
        if (!sidecar.isEmpty()) {
            // Leaving this block closes the log, which puts its buffered data on disk before the
            // reading is timed.
            QFile log(sidecar);
            if (!log.open(QIODevice::WriteOnly) || !log.write(gpsSidecar(records, family.sidecar, options, "family.mp4")))
                fprintf(g_out, "  %-32s cannot write the log\n", family.name);
        }
        QString error;
        // The base clip has to match the container being written, though the result is named
        // family.mp4 in both cases.
        const bool stream = family.layout == FixtureLayout::TransportStream;
        const QString base = QStringLiteral(PELMORA_FIXTURE_DIR) + (stream ? "/base.ts" : "/base.mp4");
        if (!writeDashcamRecording(base, path, records, options, &error)) {
            fprintf(g_out, "  %-32s cannot make the recording: %s\n", family.name, qPrintable(error));
            continue;
        }
        size_t lines = 0;
        const double ms = bestMs(5, [&] {
            // The encoded name is a temporary that lives until the end of this statement, long
            // enough for the call.
            const GpsReadResult read = readGpsLog(QFile::encodeName(path).constData());
            lines = size_t(std::count(read.lines.begin(), read.lines.end(), '\n'));
        });
        // Microseconds for one fix: 180 ms * 1000 / 36000 gives 5.00. The line count shows how
        // much of the drive the reader returned.
        fprintf(g_out, "  %-32s %8.1f ms  %5.2f us a fix  (%zu lines)\n", family.name, ms, ms * 1000.0 / 36000, lines);
        fflush(g_out);
        // Removed so that the next family does not find this one's log beside its clip.
        if (!sidecar.isEmpty())
            QFile::remove(sidecar);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The order matters: flush what is pending, duplicate the real output, and only then replace
    // descriptors 1 and 2. Replacing the descriptors themselves also covers Qt's messages and the
    // child processes.
    fflush(stdout);
    g_out = fdopen(dup(fileno(stdout)), "w");
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, fileno(stdout));
    dup2(devNull, fileno(stderr));

    QCoreApplication app(argc, argv);
    // Deleted with its contents when main() returns; files made in a WORK_DIR given by the caller
    // stay there.
    QTemporaryDir temporary;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    fprintf(g_out, "best of 5 runs (3 for tracing and the Python reading, 1 for ExifTool); peak memory: the resident set the model adds\n");
    model(dir, "3-minute recording at 1 Hz", 180, 1.0);
    model(dir, "1-hour recording at 10 Hz", 36000, 10.0);
    families(dir);
    return 0;
}
