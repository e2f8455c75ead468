#include "clip/clipsaver.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sys/stat.h>

#include "clip/cliplog.h"
#include "track/trackdocument.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace {

// A file written under a hidden temporary name beside the name it gets.
struct PendingFile {
    QString finalPath;
    std::unique_ptr<QTemporaryFile> temporary;
};

// What a file created by open(2) gets: 0666 less the umask, which only
// /proc tells without changing it.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    mode_t mask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                mask = mode_t(line.mid(6).trimmed().toInt(nullptr, 8));
        }
    }
    return 0666 & ~mask;
}

bool createPending(const QString &finalPath, PendingFile *pending, QString *error)
{
    const QFileInfo info(finalPath);
    pending->finalPath = info.absoluteFilePath();
    pending->temporary = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.")
                                                          + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!pending->temporary->open()) {
        *error = QStringLiteral("%1: %2").arg(info.absolutePath(), pending->temporary->errorString());
        return false;
    }
    // A temporary file is private; the clip is the user's like any other file.
    fchmod(pending->temporary->handle(), newFileMode());
    return true;
}

bool writeText(PendingFile *pending, const QByteArray &text, QString *error)
{
    QTemporaryFile *file = pending->temporary.get();
    if (file->write(text) != text.size() || !file->flush()) {
        *error = QStringLiteral("%1: %2").arg(pending->finalPath, file->errorString());
        return false;
    }
    return true;
}

// All or nothing: a rename that fails takes back the ones before it.
bool renameAll(std::vector<PendingFile> *files, QString *error)
{
    std::vector<QString> renamed;
    for (PendingFile &file : *files) {
        file.temporary->close();
        if (std::rename(QFile::encodeName(file.temporary->fileName()).constData(),
                        QFile::encodeName(file.finalPath).constData())
            != 0) {
            *error = QStringLiteral("%1: %2").arg(file.finalPath, QString::fromLocal8Bit(strerror(errno)));
            for (const QString &path : renamed)
                QFile::remove(path);
            return false;
        }
        file.temporary->setAutoRemove(false);
        renamed.push_back(file.finalPath);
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

QStringList clipFilePaths(const QString &clipPath)
{
    const QFileInfo info(clipPath);
    const QString stem = info.dir().filePath(info.completeBaseName());
    return {clipPath, stem + QStringLiteral(".gpx"), stem + QStringLiteral(".csv"),
            stem + QStringLiteral(".manifest.txt")};
}

ClipOutcome saveClip(const ClipRequest &request, const ClipProgress &progress, ClipManifest *manifest,
                     QString *error)
{
    if (request.recordings.isEmpty()) {
        *error = QStringLiteral("no recording given");
        return ClipOutcome::Failed;
    }
    if (!(request.start >= 0.0 && request.end > request.start)) {
        *error = QStringLiteral("the range %1–%2 s is empty").arg(request.start).arg(request.end);
        return ClipOutcome::Failed;
    }
    const QString fileType = clipFileType(request.clipPath);
    if (fileType.isEmpty()) {
        *error = QStringLiteral("%1: unknown kind of video file (name it .mp4 or .mov)").arg(request.clipPath);
        return ClipOutcome::Failed;
    }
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

    std::vector<PendingFile> files(size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        if (!createPending(paths.at(i), &files[size_t(i)], error))
            return ClipOutcome::Failed;
    }

    // The copy is most of the work; the checksums of the recordings and of
    // what was written share the rest by the bytes they read.
    qint64 sourceBytes = 0;
    for (const QString &source : sourcePaths)
        sourceBytes += QFileInfo(source).size();
    double done = 0.0;
    double share = 0.5;
    const auto phase = [&](double fraction) { return progress(done + share * fraction); };

    ClipCut cut;
    const QString copyPath = files[0].temporary->fileName();
    ClipOutcome outcome = request.overlay
        ? overlayClip(*request.overlay, sourcePaths, request.start, request.end, copyPath, fileType, phase, &cut, error)
        : remuxClip(sourcePaths, request.start, request.end, copyPath, fileType, phase, &cut, error);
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
    manifest->savedStart = cut.start();
    manifest->savedEnd = cut.end();

    TrackDocument gpx(TrackFormat::Gpx);
    TrackDocument csv(TrackFormat::Csv);
    const QTemporaryDir cacheDir;
    QList<ManifestFile> sources;
    for (const ClipPiece &piece : qAsConst(cut.pieces)) {
        const QFileInfo info(sourcePaths.at(piece.recording));
        const VoFileInfoModel model(info.fileName(), info.absoluteFilePath(), cacheDir.path());
        const SampleSpan span
            = samplesInRange(model.samples().size(), cut.durations.at(piece.recording), piece.from, piece.to);
        gpx.add(model, span.first, span.end);
        csv.add(model, span.first, span.end);
        for (int i = span.first; i < span.end; ++i) {
            const QDateTime time = model.samples().at(i)->utcTime();
            if (!time.isValid())
                continue;
            if (!manifest->utcStart.isValid())
                manifest->utcStart = time;
            manifest->utcEnd = time;
        }
        ManifestFile source;
        source.path = info.absoluteFilePath();
        source.gpsFormat = gpsFormatOf(model);
        source.from = piece.from;
        source.to = piece.to;
        sources.append(source);
    }
    if (!writeText(&files[1], gpx.finish(), error) || !writeText(&files[2], csv.finish(), error))
        return ClipOutcome::Failed;

    qint64 savedBytes = 0;
    for (int i = 0; i < 3; ++i)
        savedBytes += files[size_t(i)].temporary->size();
    const double perByte = (1.0 - done) / double(qMax<qint64>(1, sourceBytes + savedBytes));
    for (ManifestFile &source : sources) {
        const double before = done;
        const auto read = [&](qint64 bytes) { return progress(before + perByte * double(bytes)); };
        const QString path = source.path;
        ManifestFile described;
        outcome = describeFile(path, read, &described, error);
        if (outcome != ClipOutcome::Saved)
            return outcome;
        source.size = described.size;
        source.modified = described.modified;
        source.sha256 = described.sha256;
        done += perByte * double(described.size);
    }
    manifest->sources = sources;
    for (int i = 0; i < 3; ++i) {
        const double before = done;
        const auto read = [&](qint64 bytes) { return progress(before + perByte * double(bytes)); };
        ManifestFile written;
        outcome = describeFile(files[size_t(i)].temporary->fileName(), read, &written, error);
        if (outcome != ClipOutcome::Saved)
            return outcome;
        written.path = QFileInfo(paths.at(i)).fileName();
        manifest->saved.append(written);
        done += perByte * double(written.size);
    }
    if (!writeText(&files[3], manifest->toText(), error))
        return ClipOutcome::Failed;
    if (!progress(1.0))
        return ClipOutcome::Cancelled;
    if (!renameAll(&files, error))
        return ClipOutcome::Failed;
    qCDebug(lcClip) << "saved" << paths.first() << manifest->savedStart << manifest->savedEnd;
    return ClipOutcome::Saved;
}
