#pragma once

#include <QStringList>

// For each path, the last folders of it that tell it apart from every other
// path of the same file name, as few as will do, in native separators:
// "a/DCIM" for /media/a/DCIM/FILE0001.MP4 beside /media/b/DCIM/FILE0001.MP4.
// Empty for a name that no other path has.
QStringList distinguishingFolders(const QStringList &paths);
