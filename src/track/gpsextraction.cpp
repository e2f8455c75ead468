/*
 * Finds the GPS log of a recording and stores it as a track cache. The readers are asked in a
 * fixed order and the first that detects its layout decides the outcome; later ones are not tried,
 * even if it gives no lines. Only when none matches does the search go on to a recording cut
 * short, then to a log beside the file. A non-empty format in the result is what marks a log as
 * found.
 */
#include "track/gpsextraction.h"

#include <QFile>

#include "storage/safefile.h"
#include "track/cammreader.h"
#include "track/cutshortdetection.h"
#include "track/freeboxnmeareader.h"
#include "track/freegpsindexreader.h"
#include "track/freegpsmovreader.h"
#include "track/freegpstsreader.h"
#include "track/gdatreader.h"
#include "track/gpmfreader.h"
#include "track/gpssidecar.h"
#include "track/gpsboxreader.h"
#include "track/subtitlenmeareader.h"
#include "track/mdatgpsscan.h"
#include "track/nongpmftrackreader.h"
#include "track/pndmreader.h"
#include "track/tracklog.h"
#include "track/uuidgpsreader.h"

namespace {

// In the order they are asked: an explicit index before a layout found by
// its distances.
const GpsReader *const *readers()
{
    // Built once, on first use; the initialisation of local statics is thread-safe, and the
    // readers are only used through const methods.
    static const FreeGpsIndexReader freeGpsIndex;
    static const FreeGpsMovReader freeGpsMov;
    static const FreeGpsTsReader freeGpsTs;
    static const GpsBoxReader gpsBox;
    static const FreeBoxNmeaReader freeBoxNmea;
    static const SubtitleNmeaReader subtitleNmea;
    static const GpmfReader gpmf;
    static const CammReader camm;
    static const UuidGpsReader uuidGps;
    static const GdatReader gdat;
    static const PndmReader pndm;
    static const NonGpmfTrackReader nonGpmf;
    // The null at the end stops the loop in readGpsLog(), so a new reader goes before it.
    static const GpsReader *const all[] = {&freeGpsIndex, &freeGpsMov, &freeGpsTs, &gpsBox, &freeBoxNmea,
                                           &subtitleNmea, &gpmf, &camm, &uuidGps, &gdat,
                                           &pndm, &nonGpmf, nullptr};
    return all;
}

// One line with a fix is enough for Read; lines that are all void give NoFix.
TrackStatus statusOfLines(const std::string &lines)
{
    if (lines.empty())
        return TrackStatus::NoGpsData;
    // Every line starts with its status letter.
    if (lines[0] == 'A' || lines.find("\nA") != std::string::npos)
        return TrackStatus::Read;
    return TrackStatus::NoFix;
}

// A clip without a log of its own, or with one no reader decodes, may have
// one beside it; result is replaced by it when it has.
bool readLogBeside(const MediaFile &file, GpsReadResult *result)
{
    // Read into a result of its own, so the caller's stays untouched when there is no log beside
    // the file.
    GpsReadResult beside;
    if (!readGpsSidecar(file.path(), &beside))
        return false;
    beside.status = statusOfLines(beside.lines);
    *result = beside;
    return true;
}

} // namespace

GpsReadResult readGpsLog(const char *videoPath)
{
    GpsReadResult result;
    const MediaFile file(videoPath);
    if (!file.isOpen()) {
        result.status = TrackStatus::Unreadable;
        result.error = "cannot read the file";
        return result;
    }
    qCDebug(lcTrack, "Filesize:%ld", long(file.size()));
    for (const GpsReader *const *reader = readers(); *reader; ++reader) {
        if (!(*reader)->detect(file))
            continue;
        result.format = (*reader)->family();
        (*reader)->read(file, &result);
        // The status starts as NoGpsData, so UnknownFormat here was set by the reader. It stays,
        // along with the reader's format, unless a log beside the file replaces the result.
        if (!result.lines.empty() || result.status != TrackStatus::UnknownFormat)
            result.status = statusOfLines(result.lines);
        else
            readLogBeside(file, &result);
        return result;
    }
    // Without its index a recording's GPS blocks are found in its media data.
    QFile video(QFile::decodeName(videoPath));
    CutShortLayout layout;
    if (video.open(QIODevice::ReadOnly) && detectCutShort(&video, &layout)) {
        result.status = TrackStatus::CutShort;
        // The format is set only when blocks were found, so hasGpsLog() is false for a cut
        // recording without any. Either way the file beside it is not consulted.
        if (readCutShortGpsLog(&video, layout, &result.lines))
            result.format = FreeGpsIndexReader().family();
        return result;
    }
    // Asked after the cut-short check, so a damaged recording is not dismissed as some other kind
    // of file.
    if (!file.looksLikeBoxes() && !file.looksLikeTransportStream()) {
        result.status = TrackStatus::Unreadable;
        result.error = "not a recording";
        return result;
    }
    if (readLogBeside(file, &result))
        return result;
    result.error = "no GPS log found";
    return result;
}

bool hasGpsLog(const GpsReadResult &result)
{
    // Goes by the format and not the lines, so a log without a single fix still counts.
    return !result.format.empty();
}

bool writeTrackCache(const char *cachePath, const std::string &lines)
{
    QString error;
    // fromRawData() does not copy: the array borrows the string's bytes, which outlive this call.
    return SafeFile::save(QFile::decodeName(cachePath), SafeFile::OwnFile,
                          QByteArray::fromRawData(lines.data(), int(lines.size())), &error);
}

bool extractGpsTrack(const char *videoPath, const char *cachePath)
{
    const GpsReadResult result = readGpsLog(videoPath);
    // The && keeps the old cache file when no log was found.
    return hasGpsLog(result) && writeTrackCache(cachePath, result.lines);
}
