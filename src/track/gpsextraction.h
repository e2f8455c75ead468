#ifndef GPSEXTRACTION_H
#define GPSEXTRACTION_H

#include <cstdio>
#include <string>

// The container layout of a recording, derived from its file name.
enum FileKind {
    FileKindMov = 0,
    FileKindMp4 = 1,
    FileKindTs = 2
};

enum GpsLogStatus {
    // The video file cannot be opened.
    GpsLogUnreadable,
    // The walk ended before it reached GPS data.
    GpsLogMissing,
    // GPS data was reached; the lines are the whole log (possibly none).
    GpsLogFound
};

// Reads the GPS log of the recording at videoPath (local 8-bit encoding)
// into lines, one track cache line per accepted record. Reentrant: all
// state is the caller's.
GpsLogStatus readGpsLog(const char *videoPath, int fileKind, std::string *lines);

// Replaces the track cache file at cachePath with lines; false when it
// cannot be written.
bool writeTrackCache(const char *cachePath, const std::string &lines);

// Both steps: true when GPS data was reached and the cache file written; on
// false the cache file was not touched.
bool extractGpsTrack(const char *videoPath, const char *cachePath, int fileKind);

// Appends the line of one GPS block given from its box start, in the old
// form (status at 72) or else the new one (status at 40); bytes past size
// are never read. False when the block holds no record.
bool appendGpsBlockRecord(const unsigned char *block, size_t size, std::string *lines);

GpsLogStatus walkMp4Boxes(const char *videoPath, std::string *lines);
GpsLogStatus walkMovBoxes(const char *videoPath, std::string *lines);

// Each reads its box from the file's current position (the box's start).
// boxSize counts the whole box; the readers never use bytes past it or past
// what the file actually holds. The record readers replace lines.
void readGpsIndexBox(FILE *video, int boxSize, std::string *lines);
bool isVideoTrackHeader(FILE *video, int boxSize);
int gpsOffsetFromSoundDescription(FILE *video, int boxSize);
void readGpsChunksByChunkOffsets(FILE *video, int boxSize, int gpsOffset, std::string *lines);

#endif
