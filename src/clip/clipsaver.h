#ifndef CLIPSAVER_H
#define CLIPSAVER_H

#include <optional>

#include <QString>
#include <QStringList>

#include "clip/clipmanifest.h"
#include "clip/clipremux.h"
#include "clip/overlaycopy.h"

// A range of a trip to save: consecutive recordings in trip order (one
// recording is a trip of one), the range in seconds from the start of the
// first, and the clip's file name. Its GPX, CSV and manifest are named after
// it: "incident.mp4" gets "incident.gpx", "incident.csv" and
// "incident.manifest.txt".
struct ClipRequest {
    QStringList recordings;
    double start = 0.0;
    double end = 0.0;
    QString clipPath;
    // The overlay copy instead of the untouched one.
    std::optional<OverlayOptions> overlay;
};

// The names of the files saved with a clip, in the order the manifest lists them.
QStringList clipFilePaths(const QString &clipPath);

// Saves the untouched copy of the range with its tracks and manifest. Each
// file is written under a temporary name in the clip's folder and renamed
// once all are complete, so that a failure or a cancel leaves none of them
// (and any older files of those names as they were). On Saved, manifest
// holds what was written; on Failed, error says why.
ClipOutcome saveClip(const ClipRequest &request, const ClipProgress &progress, ClipManifest *manifest,
                     QString *error);

#endif
