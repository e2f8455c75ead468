/*
 * Walks a folder tree depth first, gathering readable recordings and a count of rejected entries
 * in one shared Walk, then orders the finds by time. Canonical paths serve only to recognise what
 * was already met through a link; the result keeps the absolute path by which each recording was
 * first reached.
 */
#include "playlist/recordingfolder.h"

#include "playlist/playlistrules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

struct Walk {
    QSet<QString> folders;
    QSet<QString> files;
    QList<QFileInfo> found;
    int skipped = 0;
};

bool readable(const QFileInfo &file)
{
    // Special files (a FIFO would block the reader) and broken links are not
    // files; opening tells what the permission bits alone do not.
    if (!file.isFile())
        return false;
    QFile probe(file.absoluteFilePath());
    return probe.open(QIODevice::ReadOnly);
}

void walkFolder(const QString &path, Walk *walk)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty when the folder no longer exists. Neither that nor a repeated
    // folder counts as skipped.
    if (canonical.isEmpty() || walk->folders.contains(canonical))
        return;
    // Noted before the recursion below, or a link back to this folder would recurse without end.
    walk->folders.insert(canonical);
    const QDir dir(path);
    if (!dir.isReadable()) {
        ++walk->skipped;
        return;
    }
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (!entry.isHidden())
                walkFolder(entry.absoluteFilePath(), walk);
            // A hidden folder leaves skipped as it is, unlike a hidden file.
            continue;
        }
        if (entry.isHidden() || !isVideoFile(entry.fileName()) || !readable(entry)) {
            ++walk->skipped;
            continue;
        }
        // Two links to one recording share this path, so only the first in name order within a
        // folder is kept.
        const QString file = entry.canonicalFilePath();
        if (walk->files.contains(file)) {
            ++walk->skipped;
            continue;
        }
        walk->files.insert(file);
        walk->found << entry;
    }
}

} // namespace

FolderRecordings collectRecordings(const QString &folder)
{
    Walk walk;
    if (QFileInfo(folder).isDir())
        walkFolder(folder, &walk);
    // By path first: the stable sort by time keeps that order among equal times.
    std::sort(walk.found.begin(), walk.found.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.absoluteFilePath() < b.absoluteFilePath(); });
    sortByModifiedTime(walk.found, [](const QFileInfo &file) { return file; });
    FolderRecordings result;
    result.skipped = walk.skipped;
    for (const QFileInfo &file : qAsConst(walk.found))
        result.recordings << file.absoluteFilePath();
    return result;
}
