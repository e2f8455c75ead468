#ifndef CLIPNAME_H
#define CLIPNAME_H

#include <QDateTime>
#include <QString>

// The camera channel a clip was recorded by.
enum class ClipChannel {
    Unknown,
    Front,
    Rear,
    Inside,
};

// What a clip's path tells about it, without opening the file.
struct ClipName {
    ClipChannel channel = ClipChannel::Unknown;
    // Recorded into an event (locked, emergency, protected) folder, or
    // named as such by the camera.
    bool event = false;
    // The time written into the name, as the camera's own clock showed it
    // (its zone unknown; carried as UTC for arithmetic); invalid without one.
    QDateTime clockTime;
    // The file name without its extension and without the channel marker,
    // folded to lower case: the clips of one moment's channels share it.
    QString momentKey;
    // The clip's folder without a channel folder among its three nearest,
    // folded to lower case: "Front/x.mp4" and "Rear/x.mp4" share it.
    QString momentFolder;
};

// Reads the channel from a trailing F/R/I (or A/B for front/rear) before
// the extension, an _F/_R style suffix, or a Front/Rear/Inside (or F/R)
// folder among the clip's three nearest folders; the name wins over the
// folders. The time from YYYYMMDD?HHMMSS or YYMMDD-HHMMSS in the name, with
// any of "-_ T" between the fields.
ClipName recogniseClipName(const QString &path);

// "front", "rear", "inside" or "" for the tool's output and the catalogue.
QString clipChannelName(ClipChannel channel);
ClipChannel clipChannelFromName(const QString &name);

#endif
