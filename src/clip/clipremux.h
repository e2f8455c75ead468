#ifndef CLIPREMUX_H
#define CLIPREMUX_H

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "clip/cliptimeline.h"

// Told how far the work is, 0 to 1; returns false to stop it.
using ClipProgress = std::function<bool(double fraction)>;

// What a copy holds: per recording its piece after the cut at key frames
// (from and to in the recording's own time), and its length.
struct ClipCut {
    QList<ClipPiece> pieces;
    QList<double> durations;
    // In trip time.
    double start() const;
    double end() const;
};

enum class ClipOutcome {
    Saved,
    Failed,
    Cancelled
};

// Copies [start, end) of the trip that the recordings make, in order, to
// outPath without re-encoding: the video and the sound streams, packet for
// packet, from the last key frame at or before start up to the first key
// frame at or after end (or the end of the recording), so that the whole
// range is inside. The container follows fileType ("mp4", "mov", …, as
// libavformat names them). On Failed, error says why; outPath may then hold
// a partial file, which the caller removes.
ClipOutcome remuxClip(const QStringList &recordings, double start, double end, const QString &outPath,
                      const QString &fileType, const ClipProgress &progress, ClipCut *cut, QString *error);

// The cut remuxClip would make, found by reading around the two ends only,
// for the note on how much wider the range becomes.
bool plannedRemuxCut(const QStringList &recordings, double start, double end, ClipCut *cut, QString *error);

// libavformat's name of the container for a clip file name, from its
// suffix; empty when it knows none.
QString clipFileType(const QString &fileName);

#endif
