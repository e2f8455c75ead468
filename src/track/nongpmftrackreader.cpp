/*
 * Claims a clip when gpmdTrack, called with false, returns a track, and answers a read with
 * UnknownFormat and no lines.
 */
#include "track/nongpmftrackreader.h"

#include "track/gpmfreader.h"
#include "track/tracklog.h"

bool NonGpmfTrackReader::detect(const MediaFile &file) const
{
    return gpmdTrack(file, findMovieTracks(file), false) != nullptr;
}

void NonGpmfTrackReader::read(const MediaFile &, GpsReadResult *result) const
{
    result->lines.clear();
    qCDebug(lcTrack, "gpmd track without GPMF");
    result->status = TrackStatus::UnknownFormat;
}
