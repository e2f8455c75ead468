/*
 * Looks for files near a recording that may hold its GPS log, and reads the first whose content a
 * reader recognises. gpsSidecarsOf collects candidates by name and place alone; readGpsSidecar
 * then walks them in that order, asking a reader's detect before its read. A non-empty clipOnCard
 * marks a card log. Those are set aside during the walk and joined by readCardLogs only if no file
 * of the clip's own name was recognised.
 */
#include "track/gpssidecar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "track/gpsdatalogreader.h"
#include "track/gpxlogreader.h"
#include "track/nmealogreader.h"
#include "track/srtlogreader.h"
#include "track/timednmeafilesreader.h"
#include "track/tracklog.h"

namespace {

// Where the file system ignores case, both spellings can list the same file. That does no harm:
// the walk stops at the first recognised file, so its lines are not read twice.
const char *const sidecarSuffixes[] = {".nmea", ".NMEA", ".gpx", ".GPX", ".srt", ".SRT", ".gps", ".GPS"};
// Cards keep their clips a folder or two below the root (DCIM/Movie).
const int cardRootLevels = 3;

// In the order they are asked: the XML, the cue structure and the time
// prefixes are told apart before the NMEA sentences that each may hold.
const GpsReader *const *sidecarReaders()
{
    static const GpxLogReader gpx;
    static const SrtLogReader srt;
    static const TimedNmeaFilesReader timedNmea;
    static const NmeaLogReader nmea;
    // The null entry ends the loop in readGpsSidecar. The readers are static, so the pointers stay
    // valid after the return.
    static const GpsReader *const all[] = {&gpx, &srt, &timedNmea, &nmea, nullptr};
    return all;
}

std::string encoded(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The card-root logs of the card that holds the clip.
void addCardLogs(const QFileInfo &clip, std::vector<GpsSidecar> *sidecars)
{
    QDir dir = clip.absoluteDir();
    // Level 0 is the clip's own folder, so up to four are searched: for /card/DCIM/Movie/a.mp4
    // they are Movie, DCIM, card and the root.
    for (int level = 0; level <= cardRootLevels; ++level) {
        const QFileInfoList logs = dir.entryInfoList({QStringLiteral("GPSData*.txt")}, QDir::Files, QDir::Name);
        if (!logs.isEmpty()) {
            // With the log in /card, the clip /card/DCIM/Movie/a.mp4 becomes DCIM/Movie/a.mp4.
            const QString clipOnCard = dir.relativeFilePath(clip.absoluteFilePath());
            for (const QFileInfo &log : logs)
                sidecars->push_back(GpsSidecar{encoded(log.absoluteFilePath()), clipOnCard});
            return;
        }
        if (!dir.cdUp())
            return;
    }
}

bool readCardLogs(const std::vector<GpsSidecar> &logs, GpsReadResult *result)
{
    bool read = false;
    for (const GpsSidecar &log : logs) {
        const MediaFile file(log.path.c_str());
        const GpsDataLogReader reader(log.clipOnCard);
        if (!file.isOpen() || !reader.detect(file))
            continue;
        // Each log gets a result of its own, since a reader may clear the lines it is given, as
        // GpxLogReader does, and the earlier logs' lines would be lost.
        GpsReadResult part;
        reader.read(file, &part);
        qCDebug(lcTrack, "card log %s: %d bytes of lines", log.path.c_str(), int(part.lines.size()));
        result->format = reader.family();
        result->lines += part.lines;
        // The first error is kept; later logs still add their lines.
        if (result->error.empty())
            result->error = part.error;
        read = true;
    }
    return read;
}

} // namespace

std::vector<GpsSidecar> gpsSidecarsOf(const std::string &videoPath)
{
    std::vector<GpsSidecar> sidecars;
    const QFileInfo clip(QFile::decodeName(videoPath.c_str()));
    QStringList folders{clip.absolutePath()};
    // One brand keeps them in a GPS folder beside the clips' (DCIM/203gps).
    QDir parent = clip.absoluteDir();
    if (parent.cdUp()) {
        for (const QFileInfo &folder : parent.entryInfoList({QStringLiteral("*gps")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                             QDir::Name)) {
            // The clip's own folder may itself end in "gps"; it heads the list already.
            if (folder.absoluteFilePath() != clip.absolutePath())
                folders << folder.absoluteFilePath();
        }
    }
    for (const QString &folder : qAsConst(folders)) {
        const QString base = folder + QLatin1Char('/') + clip.completeBaseName();
        for (const char *suffix : sidecarSuffixes) {
            const QFileInfo sidecar(base + QLatin1String(suffix));
            // A recording that itself ends in one of the suffixes must not become its own sidecar.
            if (sidecar.isFile() && sidecar.absoluteFilePath() != clip.absoluteFilePath())
                sidecars.push_back(GpsSidecar{encoded(sidecar.absoluteFilePath()), QString()});
        }
    }
    addCardLogs(clip, &sidecars);
    return sidecars;
}

bool readGpsSidecar(const std::string &videoPath, GpsReadResult *result)
{
    std::vector<GpsSidecar> cardLogs;
    for (const GpsSidecar &sidecar : gpsSidecarsOf(videoPath)) {
        if (!sidecar.clipOnCard.isEmpty()) {
            cardLogs.push_back(sidecar);
            continue;
        }
        const MediaFile file(sidecar.path.c_str());
        for (const GpsReader *const *reader = sidecarReaders(); file.isOpen() && *reader; ++reader) {
            if (!(*reader)->detect(file))
                continue;
            qCDebug(lcTrack, "sidecar %s", sidecar.path.c_str());
            result->format = (*reader)->family();
            (*reader)->read(file, result);
            // A recognised file settles the search even if reading it set an error or gave no
            // lines.
            return true;
        }
    }
    return readCardLogs(cardLogs, result);
}
