/*
 * Finds, for paths sharing a file name, the shortest run of trailing folders that no other path of
 * the group has. Paths are grouped by name first, then each member of a group tries longer and
 * longer runs against the others. Folders are compared cleaned and with forward slashes, and hints
 * go back to the input's order by index.
 */
#include "filelist/folderhints.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// The last count folders of a path's folder; all of it when it has fewer.
QString lastFolders(const QStringList &folders, const QString &whole, int count)
{
    // The whole path keeps the leading slash that the joined folders lack.
    if (count > folders.size())
        return whole;
    return QStringList(folders.mid(folders.size() - count)).join(QLatin1Char('/'));
}

} // namespace

QStringList distinguishingFolders(const QStringList &paths)
{
    QHash<QString, QList<int>> byName;
    for (int i = 0; i < paths.size(); ++i)
        byName[QFileInfo(paths.at(i)).fileName()].append(i);

    QStringList hints;
    hints.reserve(paths.size());
    for (int i = 0; i < paths.size(); ++i)
        hints.append(QString());
    for (const QList<int> &group : qAsConst(byName)) {
        if (group.size() < 2)
            continue;
        QStringList wholes;
        QList<QStringList> folders;
        int deepest = 0;
        for (int i : group) {
            wholes << QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(paths.at(i)).path()));
            folders << wholes.last().split(QLatin1Char('/'), Qt::SkipEmptyParts);
            deepest = qMax(deepest, int(folders.last().size()));
        }
        for (int member = 0; member < group.size(); ++member) {
            // Stands when no run is unique, as for the same path given twice.
            QString hint = wholes.at(member);
            // One step past the deepest compares whole folders: /a/b and a/b are alike at count 2
            // and differ at 3.
            for (int count = 1; count <= deepest + 1; ++count) {
                const QString candidate = lastFolders(folders.at(member), wholes.at(member), count);
                bool unique = true;
                for (int other = 0; other < group.size() && unique; ++other)
                    unique = other == member || lastFolders(folders.at(other), wholes.at(other), count) != candidate;
                if (unique) {
                    hint = candidate;
                    break;
                }
            }
            hints[group.at(member)] = QDir::toNativeSeparators(hint);
        }
    }
    return hints;
}
