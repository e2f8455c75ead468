/*
 * Keeps the recordings in order of modification time, along with the current one and those marked
 * unplayable. Paths come in through openPaths or add, are checked against the listed identities,
 * and insert has the loader make the model and puts it in its row. m_entries holds the order,
 * while m_byIdentity and m_modified index the same files, so insert and remove must change all
 * three together. Rows are looked up afresh through rowOf, since insertions and removals shift
 * them.
 */
#include "playlist/playlist.h"

#include "playlist/playlistrules.h"
#include "playlist/recordingfolder.h"
#include "track/filetime.h"
#include "track/kdtrackloader.h"
#include "track/vofileinfomodel.h"

#include <QFileInfo>

#include <algorithm>

Playlist::Playlist(const QString &cacheDir, QObject *parent)
    : QObject(parent)
    , m_loader(new KdTrackLoader(cacheDir, this))
{
    connect(m_loader, &KdTrackLoader::trackLoaded, this,
            [this](VoFileInfoModel *file, TrackStatus status, const QString &error) {
                // Does nothing if the file is no longer listed, but the signal below is still
                // passed on.
                changed(file);
                emit trackLoaded(file, status, error);
            });
}

Playlist::~Playlist()
{
    // The loader is a child object and is destroyed only after this body, so it must be stopped
    // before the models it works on are deleted.
    m_loader->shutDown();
    for (const Entry &entry : qAsConst(m_entries))
        delete entry.file;
}

int Playlist::rowOf(const VoFileInfoModel *file) const
{
    if (!file)
        return -1;
    const auto known = m_modified.constFind(file);
    if (known == m_modified.cend())
        return -1;
    // Recordings rarely share a modification time: the search narrows to
    // the few entries of file's time.
    const qint64 modified = *known;
    // Relies on m_entries being sorted by modified. With times 10, 20, 20, 30 and a file of time
    // 20, the search starts at row 1 and looks at rows 1 and 2 only.
    auto first = std::lower_bound(m_entries.cbegin(), m_entries.cend(), modified,
                                  [](const Entry &e, qint64 t) { return e.modified < t; });
    for (auto it = first; it != m_entries.cend() && it->modified == modified; ++it) {
        if (it->file == file)
            return int(it - m_entries.cbegin());
    }
    return -1;
}

QList<VoFileInfoModel *> Playlist::files() const
{
    QList<VoFileInfoModel *> list;
    list.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        list << entry.file;
    return list;
}

VoFileInfoModel *Playlist::find(const QString &path) const
{
    return m_byIdentity.value(VoFileInfoModel::identityPathOf(QFileInfo(path).absoluteFilePath()));
}

VoFileInfoModel *Playlist::add(const QString &path)
{
    if (VoFileInfoModel *listed = find(path))
        return listed;
    return insert(path, fileModifiedMs(QFileInfo(path)));
}

void Playlist::add(const QStringList &paths)
{
    QStringList byTime = paths;
    const QVector<qint64> times = sortByModifiedTime(byTime, [](const QString &path) { return QFileInfo(path); });
    for (int i = 0; i < byTime.size(); ++i) {
        // Checked right before each insertion, so a recording given twice in one call is listed
        // once.
        if (!find(byTime.at(i)))
            insert(byTime.at(i), times.at(i));
    }
}

VoFileInfoModel *Playlist::insert(const QString &path, qint64 modified)
{
    VoFileInfoModel *file = m_loader->load(path);
    // After the entries of the same time: the order they came in is kept.
    const int row = int(std::upper_bound(m_entries.cbegin(), m_entries.cend(), modified,
                                         [](qint64 t, const Entry &e) { return t < e.modified; })
                        - m_entries.cbegin());
    emit entryAboutToBeAdded(row);
    m_entries.insert(row, Entry{file, modified, false});
    // Both indexes are filled before entryAdded, so its receivers can already use find and rowOf.
    m_byIdentity.insert(file->identityPath(), file);
    m_modified.insert(file, modified);
    emit entryAdded(row);
    return file;
}

void Playlist::remove(VoFileInfoModel *file)
{
    const int row = rowOf(file);
    if (row < 0)
        return;
    // Done while the entry is still listed, so that its row is reported as changed. It leaves
    // m_last alone, which is why that is cleared separately.
    if (file == m_current)
        setCurrent(nullptr);
    if (file == m_last)
        m_last = nullptr;
    emit entryAboutToBeRemoved(row);
    m_entries.removeAt(row);
    m_byIdentity.remove(file->identityPath());
    m_modified.remove(file);
    emit entryRemoved(row);
    // Handed over last: the lines above still read the file, and receivers of the removal signals
    // may too.
    m_loader->discard(file);
}

Playlist::Opening Playlist::openPaths(const QStringList &paths)
{
    Opening opening;
    for (const QString &path : paths) {
        const QFileInfo fi(path);
        if (fi.isDir()) {
            const FolderRecordings found = collectRecordings(path);
            opening.recordings << found.recordings;
            opening.skipped += found.skipped;
            opening.folders = true;
        } else if (!fi.exists()) {
            opening.missing << path;
        } else if (!fi.isFile() || !isVideoFile(path)) {
            opening.notRecordings << path;
        } else {
            opening.recordings << path;
        }
    }
    const int before = m_entries.size();
    add(opening.recordings);
    // Counted by the growth of the list, as add passes over known recordings: three found with one
    // already listed gives 2.
    opening.added = m_entries.size() - before;
    return opening;
}

void Playlist::setCurrent(VoFileInfoModel *file)
{
    if (file == m_current)
        return;
    VoFileInfoModel *previous = m_current;
    // Set before the signals, so their receivers see the new current file. m_last keeps the
    // previous file when the current one becomes null.
    m_current = file;
    if (file)
        m_last = file;
    changed(previous);
    changed(file);
    emit currentChanged(file);
}

VoFileInfoModel *Playlist::next() const
{
    const int row = rowOf(m_current);
    // Without the test for row >= 0, having no current file (row -1) would yield the first entry.
    return row >= 0 && row + 1 < m_entries.size() ? m_entries.at(row + 1).file : nullptr;
}

bool Playlist::isUnplayable(const VoFileInfoModel *file) const
{
    const int row = rowOf(file);
    return row >= 0 && m_entries.at(row).unplayable;
}

void Playlist::setUnplayable(VoFileInfoModel *file)
{
    const int row = rowOf(file);
    // Marking a file again sends no second entryChanged.
    if (row < 0 || m_entries.at(row).unplayable)
        return;
    m_entries[row].unplayable = true;
    emit entryChanged(row);
}

void Playlist::changed(const VoFileInfoModel *file)
{
    // Null and unlisted files give row -1, so setCurrent can pass either of its files unchecked.
    const int row = rowOf(file);
    if (row >= 0)
        emit entryChanged(row);
}
