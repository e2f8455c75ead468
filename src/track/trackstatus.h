#ifndef TRACKSTATUS_H
#define TRACKSTATUS_H

#include <QString>
#include <QtGlobal>

// What reading a recording's GPS log gave, for whoever tells the user why a
// map stays empty: the window (over the map and in the row's tool tip) and
// pelmora-track print the same texts.
enum class TrackStatus {
    // Samples were read and at least one has a fix.
    Read,
    // The file cannot be opened or is not a recording at all.
    Unreadable,
    // A recording without any GPS log the readers know of.
    NoGpsData,
    // A GPS log whose samples all lack a fix.
    NoFix,
    // GPS data in a layout no reader decodes (obfuscated or unknown).
    UnknownFormat,
    // A recording whose index was never written (power lost while recording).
    CutShort
};

// The status line in English, marked for translation in the "TrackStatus"
// context; empty for TrackStatus::Read.
const char *trackStatusSourceText(TrackStatus status);
// The same text translated by the installed translators.
QString trackStatusText(TrackStatus status);

#endif
