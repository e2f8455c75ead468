#pragma once

#include <QString>
#include <QStringList>

// What a folder of a camera's card holds for the playlist.
struct FolderRecordings {
    // Absolute paths of the recordings, oldest modification time first
    // (ties by path): the order the playlist shows them in.
    QStringList recordings;
    // Hidden files, files that are not recordings, and entries that cannot
    // be read (broken links, special files, unreadable files or folders,
    // a second link to a recording already found).
    int skipped = 0;
};

// Every recording (.mp4, .mov, .ts in any case) below folder, recursively.
// Links are followed, but each folder is walked once, so link loops end;
// hidden folders are not entered.
FolderRecordings collectRecordings(const QString &folder);
