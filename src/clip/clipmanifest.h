#ifndef CLIPMANIFEST_H
#define CLIPMANIFEST_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "clip/clipremux.h"

// A file a manifest vouches for: a recording the clip was cut from, or one
// of the files saved (the clip and its tracks, named relative to the
// manifest's folder).
struct ManifestFile {
    QString path;
    qint64 size = 0;
    // Recordings and the clip; invalid for what is saved from memory.
    QDateTime modified;
    QByteArray sha256;
    // Recordings only: the GPS log read from it, and the part in the clip
    // in its own time, seconds.
    QString gpsFormat;
    double from = 0.0;
    double to = 0.0;
};

// The text note saved beside a clip: where it came from, which range it
// holds, and the checksums to check it and its sources against later.
struct ClipManifest {
    QString program;
    QDateTime created;
    // "untouched", or how the pictures were encoded again.
    QString copy;
    // Trip time, seconds from the start of the first recording: asked for,
    // and as saved after the cut at key frames.
    double askedStart = 0.0;
    double askedEnd = 0.0;
    double savedStart = 0.0;
    double savedEnd = 0.0;
    // The GPS times of the first and last fixes inside; invalid without any.
    QDateTime utcStart;
    QDateTime utcEnd;
    QList<ManifestFile> saved;
    QList<ManifestFile> sources;

    QByteArray toText() const;
    // False (error says why) for a text that is no manifest.
    static bool fromText(const QByteArray &text, ClipManifest *manifest, QString *error);
};

// Size, modification time and SHA-256 of the file at path; progress gets
// the bytes read so far and may stop the reading. Cancelled or Failed
// (error says why) leave file as it was.
ClipOutcome describeFile(const QString &path, const std::function<bool(qint64 bytesRead)> &progress,
                         ManifestFile *file, QString *error);

// The name, size and SHA-256 of data about to be saved as name.
ManifestFile describeBytes(const QString &name, const QByteArray &data);

enum class VerifiedState {
    Ok,
    Changed,
    Missing
};

struct VerifiedFile {
    // Where the file was checked, or where it was looked for.
    QString path;
    VerifiedState state = VerifiedState::Missing;
};

// Checks every file of the manifest at manifestPath against its checksum.
// A recording is looked for at its recorded path, then by name beside the
// manifest (a card copied next to the clip). False when the manifest cannot
// be read.
bool verifyManifest(const QString &manifestPath, QList<VerifiedFile> *files, QString *error);

#endif
