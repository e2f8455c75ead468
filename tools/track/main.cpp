// pelmora-track: writes the tracks of dash-cam recordings in other formats.
//
//   pelmora-track [--format cache|json|gpx|kml|csv] [-o FILE] [--verbose] RECORDING...
//   pelmora-track --clip START-END -o OUT.mp4 RECORDING...
//   pelmora-track --verify MANIFEST
//   pelmora-track --trips [--gap SECONDS] [--format json|gpx|kml|csv] [-o FILE] RECORDING...
//   pelmora-track --repair CUT [--reference GOOD] -o FIXED
//
// A folder stands for the recordings below it, as the viewer opens one.
// Each recording is read exactly as the viewer reads it; the cache text is
// its track cache, made in a temporary folder, so the viewer's own cache is
// never touched. Standard
// error gets one line per recording that gives no track or was cut short,
// and the extraction's tracing with --verbose.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "jsontrackwriter.h"
#include "playlist/recordingfolder.h"
#include "storage/safefile.h"
#include "trackoptions.h"
#include "tripsoutput.h"
#include "track/trackdocument.h"
#include "track/trackstatus.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace {

bool hasValidSample(const VoFileInfoModel &model)
{
    const QVector<VoGPSModel> &samples = model.samples();
    return std::any_of(samples.cbegin(), samples.cend(), [](const VoGPSModel &s) { return s.m_status == 'A'; });
}

// A folder stands for the recordings below it, in the order the viewer
// lists them; a folder without any is reported and counted.
QStringList recordingsOf(const QStringList &arguments, int *emptyFolders)
{
    QStringList recordings;
    for (const QString &argument : arguments) {
        if (!QFileInfo(argument).isDir()) {
            recordings << argument;
            continue;
        }
        const QStringList found = collectRecordings(argument).recordings;
        if (found.isEmpty()) {
            fprintf(stderr, "pelmora-track: %s: no recordings in this folder\n", qPrintable(argument));
            ++*emptyFolders;
        }
        recordings << found;
    }
    return recordings;
}

// The clip, verify and repair commands are programs of their own: the
// media libraries they need would otherwise be loaded by every track
// conversion, at a cost of tens of milliseconds. The repair has one to
// itself (Qt Core and libavcodec), so its memory is its own: the clip's
// libraries (Qt Gui, libavformat, libcrypto) hold 14 MB more. Each takes
// the same arguments and answers in place of this process.
int runMediaTool(const char *tool, char *argv[])
{
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString &folder : {dir, dir + QStringLiteral("/" PELMORA_MEDIA_TOOL_FROM_BINDIR)}) {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/") + QLatin1String(tool));
        execv(path.constData(), argv);
    }
    fprintf(stderr, "pelmora-track: cannot run %s: %s\n", tool, strerror(errno));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    processTrackToolArguments(app, &parser);
    if (parser.isSet("repair"))
        return runMediaTool("pelmora-repair", argv);
    if (parser.isSet("verify"))
        return runMediaTool("pelmora-track-media", argv);

    const bool trips = parser.isSet("trips");
    const QString format = trips && !parser.isSet("format") ? QStringLiteral("json") : parser.value("format");
    TrackFormat trackFormat = TrackFormat::Gpx;
    const bool isTrackFormat = trackFormatFromName(format, &trackFormat);
    bool gapRead = false;
    const int gap = parser.value("gap").toInt(&gapRead);
    if (trips && (!gapRead || gap < 0)) {
        fprintf(stderr, "pelmora-track: --gap takes a number of seconds\n");
        return 2;
    }
    if ((!isTrackFormat && format != "cache" && format != "json") || (trips && format == "cache")) {
        fprintf(stderr, "pelmora-track: unknown format \"%s\"\n", qPrintable(format));
        return 2;
    }
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        fprintf(stderr, "pelmora-track: no recording given\n");
        return 2;
    }
    if (parser.isSet("clip"))
        return runMediaTool("pelmora-track-media", argv);
    int emptyFolders = 0;
    const QStringList recordings = recordingsOf(arguments, &emptyFolders);
    // A file is replaced only once all of it is written: a full disk leaves
    // the old one as it was.
    const bool toFile = parser.isSet("output");
    const QString outputName = toFile ? parser.value("output") : QStringLiteral("the output");
    SafeFile file(parser.value("output"), SafeFile::ChosenFile);
    QFile standardOutput;
    QIODevice &output = toFile ? static_cast<QIODevice &>(file) : standardOutput;
    if (!(toFile ? file.open(QIODevice::WriteOnly) : standardOutput.open(stdout, QIODevice::WriteOnly))) {
        fprintf(stderr, "pelmora-track: cannot write %s: %s\n", qPrintable(outputName), qPrintable(output.errorString()));
        return 2;
    }
    auto finishOutput = [&](bool written) {
        if (written && (toFile ? file.commit() : standardOutput.flush()))
            return true;
        fprintf(stderr, "pelmora-track: cannot write %s: %s\n", qPrintable(outputName), qPrintable(output.errorString()));
        return false;
    };

    if (trips) {
        const int result = writeTrips(recordings, format, gap, &output);
        return finishOutput(result != 2) ? (emptyFolders ? qMax(result, 1) : result) : 2;
    }

    // Every format goes out as it is made, so memory does not grow with it.
    bool written = true;
    JsonTrackWriter json(&output);
    TrackDocument document(trackFormat, &output);

    int failures = emptyFolders;
    for (const QString &recording : recordings) {
        const QFileInfo info(recording);
        QFile probe(recording);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "pelmora-track: %s: cannot read the file\n", qPrintable(recording));
            ++failures;
            continue;
        }
        probe.close();
        // The other formats are made from the samples: no cache file for them.
        std::unique_ptr<QTemporaryDir> cacheDir;
        if (format == "cache")
            cacheDir = std::make_unique<QTemporaryDir>();
        const VoFileInfoModel model(info.fileName(), info.absoluteFilePath(), cacheDir ? cacheDir->path() : QString());
        // The window's texts for an empty map. A recording cut short still
        // has its route written when its GPS blocks were found.
        const bool valid = hasValidSample(model);
        TrackStatus status = model.trackStatus();
        if (status == TrackStatus::Read && !valid)
            status = TrackStatus::NoFix;
        if (status != TrackStatus::Read)
            fprintf(stderr, "pelmora-track: %s: %s\n", qPrintable(recording), trackStatusSourceText(status));
        if (!valid) {
            ++failures;
            continue;
        }
        QFile cache(model.cachePath());
        if (format == "cache" && !cache.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "pelmora-track: %s: cannot write the track cache\n", qPrintable(recording));
            ++failures;
            continue;
        }
        if (format == "cache") {
            const QByteArray text = cache.readAll();
            written = output.write(text) == text.size() && written;
        } else if (format == "json") {
            json.writeTrack(model);
        } else {
            document.add(model);
        }
    }

    if (format == "json")
        written = json.finish() && written;
    if (isTrackFormat)
        written = document.finish() && written;
    if (!finishOutput(written))
        return 2;
    return failures ? 1 : 0;
}
