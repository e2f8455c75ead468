// Building the per-file model of a long recording: wall time and peak memory.
//
//   bench_trackmodel [WORK_DIR]
//
// The extraction's diagnostics (standard output and the Qt message log) go
// to /dev/null, as they would cost nothing on a user's console.

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "dashcamfixture.h"
#include "track/vofileinfomodel.h"

namespace {

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A drive round a 2 km loop near Kyoto at the given log rate.
QVector<FixtureRecord> drive(int count, double hz)
{
    QVector<FixtureRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = i / hz;
        const double angle = t / 180.0;
        FixtureRecord r;
        const int clock = 8 * 3600 + int(t);
        r.hour = clock / 3600 % 24;
        r.minute = clock / 60 % 60;
        r.second = clock % 60;
        r.year = 2024;
        r.month = 4;
        r.day = 12;
        r.lat = float(3500.0 + 0.3 * std::sin(angle));
        r.lng = float(13545.0 + 0.4 * std::cos(angle));
        r.speedKnot = float(20.0 + 5.0 * std::sin(t / 30.0));
        r.course = float(std::fmod(angle * 57.29578 + 90.0, 360.0));
        r.gx = int(20 * std::sin(t));
        r.gy = int(15 * std::cos(t / 3.0));
        r.gz = 256 + (i % 17 == 0 ? 60 : 0);
        records.append(r);
    }
    return records;
}

void measure(FILE *out, const QString &dir, const char *label, int count, double hz)
{
    const QString path = dir + QStringLiteral("/bench_%1.mp4").arg(count);
    QString error;
    if (!writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), path, drive(count, hz),
                               FixtureOptions(), &error)) {
        fprintf(out, "%s: cannot make the recording: %s\n", label, qPrintable(error));
        return;
    }
    const long rssBefore = peakRssKb();
    double best = 1e9;
    int samples = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        VoFileInfoModel model(QStringLiteral("bench.mp4"), path, dir);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        samples = model.samples().size();
    }
    const long rssGrowth = peakRssKb() - rssBefore;
    fprintf(out, "%-34s %6d samples  %8.2f ms  peak memory +%.1f MB\n", label, samples, best,
            rssGrowth / 1024.0);
    fflush(out);
}

} // namespace

int main(int argc, char *argv[])
{
    fflush(stdout);
    FILE *out = fdopen(dup(fileno(stdout)), "w");
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, fileno(stdout));
    dup2(devNull, fileno(stderr));

    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    fprintf(out, "peak memory: growth of the process's maximum resident set while the model is built\n");
    measure(out, dir, "3-minute recording at 1 Hz", 180, 1.0);
    measure(out, dir, "1-hour recording at 10 Hz", 36000, 10.0);
    return 0;
}
