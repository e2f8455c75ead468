// Reopening a card of 1,000 clips whose files have not changed: the
// catalogue opened, every file's size and time compared with what it keeps,
// the clips taken from it and grouped into trips. Goal: 0.5 s.
//
//   bench_tripcatalogue [CLIPS] [RUNS]
//
// The clips are small files with a dash camera's names (front and rear, one
// a minute); what the catalogue keeps for them is made up, as reading real
// recordings is the first opening's cost, not this one's.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "trips/tripcatalogue.h"
#include "trips/tripgrouping.h"

namespace {

struct Reopening {
    double ms = 0.0;
    int found = 0;
    int trips = 0;
};

Reopening reopen(const QString &catalogue, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    TripCatalogue kept(catalogue);
    QVector<TripClip> clips;
    clips.reserve(files.size());
    for (const QString &file : files) {
        TripClip clip;
        if (kept.find(QFileInfo(file), &clip))
            clips << clip;
    }
    const TripGrouping grouping = groupTrips(clips, TripRules());
    return Reopening{timer.nsecsElapsed() / 1e6, clips.size(), grouping.trips.size()};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? atoi(argv[2]) : 9;
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("DCIM"));
    QDir().mkpath(card);
    const QDateTime start(QDate(2023, 1, 15), QTime(6, 0), Qt::UTC);

    QStringList files;
    QVector<CatalogueEntry> entries;
    for (int i = 0; i < count; ++i) {
        // Half front, half rear; a pause of ten minutes after every 25 minutes.
        const bool rear = i % 2;
        const int minute = i / 2 + (i / 50) * 10;
        const QDateTime at = start.addSecs(minute * 60);
        const QString path = card + at.toString(QStringLiteral("/yyyyMMdd_HHmmss_")) + (rear ? "R.MP4" : "F.MP4");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, 'v')) != 4096)
            return 2;
        file.close();
        files << path;
        CatalogueEntry entry;
        entry.clip.path = QFileInfo(path).absoluteFilePath();
        entry.clip.channel = rear ? ClipChannel::Rear : ClipChannel::Front;
        entry.clip.firstFix = at;
        entry.clip.lastFix = at.addSecs(59);
        entry.clip.clockStart = at.addSecs(8 * 3600);
        entry.clip.durationMs = 60000;
        entry.clip.distanceM = 900.0;
        entry.clip.maxSpeedKnot = 40.0f;
        entry.clip.speedSumKnot = 60 * 29.0;
        entry.clip.speedSamples = 60;
        entry.stamp = FileStamp::of(QFileInfo(path));
        entries << entry;
    }
    const QString catalogue = dir.filePath(QStringLiteral("trips.sqlite"));
    QElapsedTimer timer;
    timer.start();
    {
        TripCatalogue first(catalogue);
        if (!first.store(entries))
            return 2;
    }
    printf("kept %d clips in %.1f ms (one transaction)\n", count, timer.nsecsElapsed() / 1e6);

    std::vector<double> times;
    Reopening last;
    for (int run = 0; run < runs; ++run) {
        last = reopen(catalogue, files);
        times.push_back(last.ms);
    }
    std::sort(times.begin(), times.end());
    printf("reopened %d clips (%d found, %d trips): median %.1f ms, best %.1f ms, worst %.1f ms over %d runs "
           "(goal 500 ms)\n",
           count, last.found, last.trips, times[times.size() / 2], times.front(), times.back(), runs);
    return last.found == count ? 0 : 1;
}
