#ifndef MOOVBUILDER_H
#define MOOVBUILDER_H

#include "repair/mp4box.h"

class RepairReference;
struct MdatWalk;

// The index of a repaired recording: the reference's boxes and sample
// descriptions, with sample tables, durations, edit lists and the GPS index
// made for what the walk recognised. shift moves every source offset to
// its place in the new file; largeOffsets writes 64-bit chunk offsets. The
// GPS index lists the blocks that gpsShift keeps within 32 bits (every
// block when it is negative), so that its size need not follow shift.
struct RepairedIndex {
    Mp4Box moov;
    bool hasAudio = false;
    // GPS blocks past 4 GiB, which the 32-bit GPS index cannot list.
    int unlistedGpsBlocks = 0;
    // Tracks of the reference with nothing recognised for them.
    int droppedTracks = 0;
    // Seconds of each track in the new index.
    double videoSeconds = 0.0;
    double audioSeconds = 0.0;
};

RepairedIndex buildRepairedIndex(const RepairReference &reference, const MdatWalk &walk, qint64 shift,
                                 bool largeOffsets, qint64 gpsShift);

#endif
