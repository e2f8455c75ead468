// Reopening a card of 1,000 clips whose files have not changed: the
// catalogue opened, every file's size and time compared with what it keeps,
// the clips taken from it and grouped into trips. Goal: 0.5 s. Then the
// same through the file list: the clips listed, placed from the catalogue
// and shown as trip rows in the list view.
//
//   bench_tripcatalogue [CLIPS] [RUNS]
//
// The clips are small files with a dash camera's names (front and rear, one
// moment a minute); what the catalogue keeps for them is made up, as reading real
// recordings is the first opening's cost, not this one's.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "filelist/kddevicetreeview.h"
#include "filelist/kdplaylistmodel.h"
#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"
#include "trips/tripbook.h"
#include "trips/tripcatalogue.h"
#include "trips/tripgrouping.h"

namespace {

struct Reopening {
    double ms = 0.0;
    int found = 0;
    int trips = 0;
    // The list shows a moment as one row, in its main channel's trip.
    int frontTrips = 0;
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
    const int front = int(std::count_if(grouping.trips.cbegin(), grouping.trips.cend(),
                                        [](const Trip &trip) { return trip.channel == ClipChannel::Front; }));
    return Reopening{timer.nsecsElapsed() / 1e6, clips.size(), grouping.trips.size(), front};
}

// Until the list view shows every trip as its row.
double listWithRows(const QString &catalogue, const QStringList &files, int trips, const QString &cacheDir)
{
    QElapsedTimer timer;
    timer.start();
    TripCatalogue kept(catalogue);
    TripBook book(&kept);
    Playlist playlist(cacheDir);
    KdDeviceTreeView view(nullptr);
    view.resize(491, 251);
    view.setPlaylist(&playlist);
    view.playlistModel()->setTrips(&book);
    view.show();
    QObject::connect(&playlist, &Playlist::entryAdded, &book,
                     [&](int row) { book.add(playlist.at(row)->identityPath()); });
    playlist.add(files);
    while (view.model()->rowCount() != trips && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    view.doItemsLayout();
    view.repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    return view.model()->rowCount() == trips ? ms : -1.0;
}

} // namespace

int main(int argc, char *argv[])
{
    // No display needed: the list is laid out and painted offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The made-up clips are no recordings: their track reading says so for each.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.track.warning=false"));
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

    std::vector<double> listed;
    for (int run = 0; run < runs; ++run)
        listed.push_back(listWithRows(catalogue, files, last.frontTrips, dir.filePath(QStringLiteral("cache"))));
    std::sort(listed.begin(), listed.end());
    printf("listed %d clips as %d trip rows of moments in the list view: median %.1f ms, best %.1f ms, worst %.1f ms "
           "over %d runs (goal 500 ms)\n",
           count, last.frontTrips, listed[listed.size() / 2], listed.front(), listed.back(), runs);
    return last.found == count && listed.front() >= 0.0 ? 0 : 1;
}
