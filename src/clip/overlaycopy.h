#ifndef OVERLAYCOPY_H
#define OVERLAYCOPY_H

#include <functional>

#include <QString>
#include <QStringList>

#include "clip/clipremux.h"

class VoGPSModel;

struct OverlayOptions {
    // One of overlayPresets(): slower ones make smaller files.
    QString preset = QStringLiteral("veryfast");
    // The speed of a fix as the viewer shows it, in the unit in force.
    std::function<QString(const VoGPSModel &)> speedText;
};

// x264's presets, fastest first.
QStringList overlayPresets();

// The overlay copy of [start, end) of the trip: the pictures decoded, the
// speed, date and time (UTC), position and a sketch of the clip's route
// drawn on, and encoded again as H.264 by x264; the sound copied as it is.
// Cut at the pictures themselves: the first one shown at start and the
// last one shown before end. Paints text, so a QGuiApplication must exist.
ClipOutcome overlayClip(const OverlayOptions &options, const QStringList &recordings, double start, double end,
                        const QString &outPath, const QString &fileType, const ClipProgress &progress,
                        ClipCut *cut, QString *error);

#endif
