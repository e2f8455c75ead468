#pragma once

class VoFileInfoModel;

// Playlist order: oldest modification time first.
bool lessByModifiedTime(VoFileInfoModel *a, VoFileInfoModel *b);
