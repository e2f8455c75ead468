#pragma once

class QString;
class VoFileInfoModel;

// A recording the viewer opens: a name ending in ".mp4", ".mov" or ".ts",
// in any letter case.
bool isVideoFile(const QString &path);

// Playlist order: oldest modification time first.
bool lessByModifiedTime(VoFileInfoModel *a, VoFileInfoModel *b);
