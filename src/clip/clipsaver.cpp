/*
 * Saves a clip together with its GPX track, CSV track and manifest as one set. saveClip checks the
 * request, opens temporary outputs for the four files, makes the copy, collects the GPS samples of
 * the range actually cut, computes the checksums and finally gives the files their names. The
 * order is forced by the data: the tracks need the cut, and the manifest needs the checksums of
 * the finished clip and tracks. Progress gives the copy the first half and the checksums the
 * second.
 */
#include "clip/clipsaver.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include "clip/cliplog.h"
#include "storage/safefile.h"
#include "track/trackdocument.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace {

// What a file created by open(2) gets: 0666 less the umask, which only
// /proc tells without changing it.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Used when the status file cannot be read or has no such line.
    mode_t mask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        // A line such as "Umask:", a tab and "0022" is cut after the colon, trimmed and read as
        // octal.
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                mask = mode_t(line.mid(6).trimmed().toInt(nullptr, 8));
        }
    }
    // A umask of 022 gives 0644, one of 077 gives 0600.
    return 0666 & ~mask;
}

// The clip under a hidden temporary name beside its own, where libavformat
// writes it; it gets its name once everything beside it is in place.
class PendingClip
{
public:
    // The temporary file lies in the clip's own folder because a rename cannot cross file systems.
    // For "incident.mp4" the template is ".incident.mp4.XXXXXX", whose X's QTemporaryFile
    // replaces.
    explicit PendingClip(const QString &finalPath)
        : m_finalPath(finalPath)
        , m_temporary(QFileInfo(finalPath).absolutePath() + QStringLiteral("/.") + QFileInfo(finalPath).fileName()
                      + QStringLiteral(".XXXXXX"))
    {
    }

    bool open(QString *error)
    {
        // This handle stays open while the muxer opens the same path for itself; commit needs it
        // for the fsync.
        if (!m_temporary.open()) {
            *error = QStringLiteral("%1: %2").arg(QFileInfo(m_finalPath).absolutePath(), m_temporary.errorString());
            return false;
        }
        // A temporary file is private; the clip is the user's like any other file.
        fchmod(m_temporary.handle(), newFileMode());
        return true;
    }
    QString temporaryPath() const { return m_temporary.fileName(); }

    // On the disk before it takes the name, as an evidence copy should be.
    bool commit(QString *error)
    {
        // The fsync comes first, and the rename is skipped when it fails, so the final name does
        // not end up on data that may not have reached the disk. The rename replaces an older file
        // of that name in one step.
        if (::fsync(m_temporary.handle()) != 0
            || std::rename(QFile::encodeName(m_temporary.fileName()).constData(),
                           QFile::encodeName(m_finalPath).constData())
                != 0) {
            *error = QStringLiteral("%1: %2").arg(m_finalPath, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        // The temporary name is gone after the rename. Until then the destructor removes the file,
        // which is how the early returns of saveClip get rid of a partial clip.
        m_temporary.setAutoRemove(false);
        return true;
    }

private:
    QString m_finalPath;
    QTemporaryFile m_temporary;
};

// Relies on the object name holding the target path, which saveClip sets, to say which file
// failed. A short write counts as a failure.
bool writeAll(SafeFile *file, const QByteArray &text, QString *error)
{
    if (file->write(text) != text.size()) {
        *error = QStringLiteral("%1: %2").arg(file->objectName(), file->errorString());
        return false;
    }
    return true;
}

QString gpsFormatOf(const VoFileInfoModel &model)
{
    if (!model.hasGpsLog())
        return QStringLiteral("none found");
    return QStringLiteral("%1, %2 samples").arg(model.trackFormat()).arg(model.samples().size());
}

bool hasLineBreak(const QString &path)
{
    return path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'));
}

} // namespace

// Only the last suffix is replaced: "trip.1.mp4" gets "trip.1.gpx". saveClip addresses the entries
// by position, so the order here must not change without it.
QStringList clipFilePaths(const QString &clipPath)
{
    const QFileInfo info(clipPath);
    const QString stem = info.dir().filePath(info.completeBaseName());
    return {clipPath, stem + QStringLiteral(".gpx"), stem + QStringLiteral(".csv"),
            stem + QStringLiteral(".manifest.txt")};
}

// manifest is not touched until the copy has succeeded; a failure or cancel after that leaves it
// partly filled, so callers should use it on Saved alone.
ClipOutcome saveClip(const ClipRequest &request, const ClipProgress &progress, ClipManifest *manifest,
                     QString *error)
{
    if (request.recordings.isEmpty()) {
        *error = QStringLiteral("no recording given");
        return ClipOutcome::Failed;
    }
    // Written as a negated condition so that NaN, for which each comparison is false, is refused
    // as well.
    if (!(request.start >= 0.0 && request.end > request.start)) {
        *error = QStringLiteral("the range %1–%2 s is empty").arg(request.start).arg(request.end);
        return ClipOutcome::Failed;
    }
    const QString fileType = clipFileType(request.clipPath);
    if (fileType.isEmpty()) {
        *error = QStringLiteral("%1: unknown kind of video file (name it .mp4 or .mov)").arg(request.clipPath);
        return ClipOutcome::Failed;
    }
    // Made absolute so that a recording and a clip given in different ways, one relative and one
    // in full, still compare equal below, and so that the manifest holds full paths.
    QStringList sourcePaths;
    for (const QString &recording : request.recordings)
        sourcePaths << QFileInfo(recording).absoluteFilePath();
    const QStringList paths = clipFilePaths(QFileInfo(request.clipPath).absoluteFilePath());
    for (const QString &path : sourcePaths + paths) {
        if (hasLineBreak(path)) {
            *error = QStringLiteral("%1: a name with a line break cannot be listed in the manifest").arg(path);
            return ClipOutcome::Failed;
        }
    }
    if (sourcePaths.contains(paths.first())) {
        *error = QStringLiteral("%1: the clip would replace a recording it is cut from").arg(paths.first());
        return ClipOutcome::Failed;
    }

    // All outputs are opened before the long copy, so a folder that cannot be written to is
    // reported at once.
    PendingClip clip(paths.at(0));
    if (!clip.open(error))
        return ClipOutcome::Failed;
    // The tracks and the manifest: written whole or not at all, and kept
    // from their names until the clip is complete.
    std::vector<std::unique_ptr<SafeFile>> texts;
    for (int i = 1; i < paths.size(); ++i) {
        texts.push_back(std::make_unique<SafeFile>(paths.at(i), SafeFile::ChosenFile));
        // Kept for the error messages and for the list of files to take back.
        texts.back()->setObjectName(paths.at(i));
        if (!texts.back()->open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("%1: %2").arg(paths.at(i), texts.back()->errorString());
            return ClipOutcome::Failed;
        }
    }

    // The copy is most of the work; the checksums of the recordings and of
    // the clip share the rest by the bytes they read.
    qint64 sourceBytes = 0;
    // Counts each recording of the request, though only those with a piece are read for a
    // checksum. If some have none, the fraction stays below 1 until the final call.
    for (const QString &source : sourcePaths)
        sourceBytes += QFileInfo(source).size();
    double done = 0.0;
    const double share = 0.5;
    // done is still 0 while the copy runs, so a fraction of 0.6 is passed on as 0.3.
    const auto phase = [&](double fraction) { return progress(done + share * fraction); };

    ClipCut cut;
    ClipOutcome outcome = request.overlay
        ? overlayClip(*request.overlay, sourcePaths, request.start, request.end, clip.temporaryPath(), fileType,
                      phase, &cut, error)
        : remuxClip(sourcePaths, request.start, request.end, clip.temporaryPath(), fileType, phase, &cut, error);
    if (outcome != ClipOutcome::Saved)
        return outcome;
    done = share;

    *manifest = ClipManifest();
    manifest->program = QCoreApplication::applicationName() + QStringLiteral(" ") + QStringLiteral(PELMORA_VERSION);
    manifest->created = QDateTime::currentDateTimeUtc();
    manifest->copy = request.overlay
        ? QStringLiteral("overlay, H.264 by x264 with preset %1, sound as recorded").arg(request.overlay->preset)
        : QStringLiteral("untouched");
    manifest->askedStart = request.start;
    manifest->askedEnd = request.end;
    // Taken from the cut that was made, which can be wider than the range asked for.
    manifest->savedStart = cut.start();
    manifest->savedEnd = cut.end();

    // Small enough to be held until the clip is ready.
    QByteArray tracks[2];
    // The checksums are computed from these buffers and the same bytes are written to the files,
    // so the two agree.
    QBuffer gpxText(&tracks[0]);
    QBuffer csvText(&tracks[1]);
    gpxText.open(QIODevice::WriteOnly);
    csvText.open(QIODevice::WriteOnly);
    TrackDocument gpx(TrackFormat::Gpx, &gpxText);
    TrackDocument csv(TrackFormat::Csv, &csvText);
    // Scratch space for the models below, deleted with its contents when saveClip returns.
    const QTemporaryDir cacheDir;
    for (const ClipPiece &piece : qAsConst(cut.pieces)) {
        const QFileInfo info(sourcePaths.at(piece.recording));
        const VoFileInfoModel model(info.fileName(), info.absoluteFilePath(), cacheDir.path());
        // Uses the piece's times after the cut, so the tracks cover the pictures in the clip and
        // not just the asked range. The index span serves both tracks and the search for UTC
        // times.
        const SampleSpan span
            = samplesInRange(model.samples().size(), cut.durations.at(piece.recording), piece.from, piece.to);
        gpx.add(model, span.first, span.end);
        csv.add(model, span.first, span.end);
        for (int i = span.first; i < span.end; ++i) {
            const QDateTime time = model.samples().at(i).utcTime();
            if (!time.isValid())
                continue;
            // The first valid time is kept and the end moves with each later one, across pieces
            // too; samples without a time leave both alone.
            if (!manifest->utcStart.isValid())
                manifest->utcStart = time;
            manifest->utcEnd = time;
        }
        // Size, modification time and checksum are still open here and filled in by describe.
        ManifestFile source;
        source.path = info.absoluteFilePath();
        source.gpsFormat = gpsFormatOf(model);
        source.from = piece.from;
        source.to = piece.to;
        manifest->sources.append(source);
    }
    // Both documents have to be finished before their buffers are hashed and written.
    gpx.finish();
    csv.finish();

    const qint64 clipBytes = QFileInfo(clip.temporaryPath()).size();
    // Spreads what is left of the progress over the bytes to read: with 900 MB of recordings and a
    // 100 MB clip, 100 MB move it by 0.05. The minimum of 1 prevents a division by zero.
    const double perByte = (1.0 - done) / double(qMax<qint64>(1, sourceBytes + clipBytes));
    const auto describe = [&](const QString &path, ManifestFile *file) {
        // The byte count starts anew for each file, so it is added to the progress reached before
        // this one.
        const double before = done;
        ManifestFile described;
        const ClipOutcome result = describeFile(
            path, [&](qint64 bytes) { return progress(before + perByte * double(bytes)); }, &described, error);
        // Copied field by field, because the path, GPS format and times already set for a
        // recording must stay.
        file->size = described.size;
        file->modified = described.modified;
        file->sha256 = described.sha256;
        done += perByte * double(described.size);
        return result;
    };
    for (ManifestFile &source : manifest->sources) {
        outcome = describe(source.path, &source);
        if (outcome != ClipOutcome::Saved)
            return outcome;
    }
    ManifestFile written;
    // Read under its temporary name, once the copy has closed it. The later rename changes neither
    // contents nor modification time, so only the path is replaced below.
    outcome = describe(clip.temporaryPath(), &written);
    if (outcome != ClipOutcome::Saved)
        return outcome;
    written.path = QFileInfo(paths.at(0)).fileName();
    manifest->saved.append(written);
    // tracks[0] belongs to paths[1] and tracks[1] to paths[2], as the clip itself comes first in
    // the list.
    for (int i = 0; i < 2; ++i)
        manifest->saved.append(describeBytes(QFileInfo(paths.at(i + 1)).fileName(), tracks[i]));

    // The manifest comes last because its text contains the checksums of the clip and both tracks;
    // it does not list itself.
    if (!writeAll(texts[0].get(), tracks[0], error) || !writeAll(texts[1].get(), tracks[1], error)
        || !writeAll(texts[2].get(), manifest->toText(), error))
        return ClipOutcome::Failed;
    // The last point where the user can cancel; after it the files start to take their names.
    if (!progress(1.0))
        return ClipOutcome::Cancelled;
    // All or nothing: what took its name goes again when a later one fails.
    QStringList placed;
    for (const std::unique_ptr<SafeFile> &text : texts) {
        if (!text->commit()) {
            *error = QStringLiteral("%1: %2").arg(text->objectName(), text->errorString());
            for (const QString &path : qAsConst(placed))
                QFile::remove(path);
            return ClipOutcome::Failed;
        }
        placed << text->objectName();
    }
    if (!clip.commit(error)) {
        for (const QString &path : qAsConst(placed))
            QFile::remove(path);
        return ClipOutcome::Failed;
    }
    qCDebug(lcClip) << "saved" << paths.first() << manifest->savedStart << manifest->savedEnd;
    return ClipOutcome::Saved;
}
