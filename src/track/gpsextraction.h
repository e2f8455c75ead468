#ifndef GPSEXTRACTION_H
#define GPSEXTRACTION_H

#include <cstdio>

// The container layout of a recording, derived from its file name.
enum FileKind {
    FileKindMov = 0,
    FileKindMp4 = 1,
    FileKindTs = 2
};

// Output path of the extraction in progress on the calling thread: files are
// extracted on several threads at once.
extern thread_local const char *g_trackCachePath;

// Writes the GPS log of the recording at videoPath to the track cache file at
// cachePath, one line per record. Both paths are in the local 8-bit encoding.
// Returns true when GPS data was reached, that is when the cache file was
// (re)written by this call; on false the cache file was not touched.
bool extractGpsTrack(const char *videoPath, const char *cachePath, int fileKind);

bool walkMp4Boxes(const char *videoPath);
bool walkMovBoxes(const char *videoPath);

// Each reads its box from the file's current position (the box's start).
// boxSize counts the whole box; the readers never use bytes past it or past
// what the file actually holds.
bool readGpsIndexBox(FILE *video, int boxSize);
bool isVideoTrackHeader(FILE *video, int boxSize);
int gpsOffsetFromSoundDescription(FILE *video, int boxSize);
bool readGpsChunksByChunkOffsets(FILE *video, int boxSize, int gpsOffset);

#endif
