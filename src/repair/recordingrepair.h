#ifndef RECORDINGREPAIR_H
#define RECORDINGREPAIR_H

#include <functional>

#include <QString>

// What a repair recovered, as decoded back; or why it was refused.
struct RepairResult {
    bool repaired = false;
    bool cancelled = false;
    // Why the repair was refused or failed, in English.
    QString error;
    double videoSeconds = 0.0;
    int videoFrames = 0;
    double audioSeconds = 0.0;
    int gpsFixes = 0;
    int gpsBlocks = 0;
    // Where the note beside the repaired file was written.
    QString notePath;
    // The note's text: rebuilt from which reference, recovered and dropped.
    QString note;
};

// Rebuilds a recording cut short into a new file from a healthy recording
// of the same camera. The recording itself is never written to; the new
// file appears under its name only when it is complete (written beside it
// and renamed), with a note beside it. Memory stays the same for any size.
class RecordingRepair
{
public:
    RecordingRepair(const QString &recording, const QString &reference, const QString &output);

    // Called with the share done (0 to 1); returning false cancels, and
    // nothing is left behind.
    void setProgressHandler(const std::function<bool(double)> &progress);

    RepairResult run();

    // The note's path for a repaired file: beside it, its suffix replaced.
    static QString notePathFor(const QString &output);
    // Where the viewer puts the repair of a recording: beside it, named
    // NAME_repaired.SUFFIX (then _repaired_2, _3... where that is taken).
    static QString repairedPathFor(const QString &recording);

private:
    QString m_recording;
    QString m_reference;
    QString m_output;
    std::function<bool(double)> m_progress;
};

#endif
