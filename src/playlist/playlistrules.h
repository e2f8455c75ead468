#pragma once

#include "track/filetime.h"

#include <QList>
#include <QPair>
#include <QVector>

#include <algorithm>

class QString;

// A recording the viewer opens: a name ending in ".mp4", ".mov" or ".ts",
// in any letter case.
bool isVideoFile(const QString &path);

// Playlist order: oldest modification time first, from the QFileInfo that
// fileInfoOf gives for an item. The times are read once each: a sort would
// ask for thousands of them. Returns them in the new order.
template <typename T, typename FileInfoOf>
QVector<qint64> sortByModifiedTime(QList<T> &items, FileInfoOf fileInfoOf)
{
    QVector<QPair<qint64, T>> keyed;
    keyed.reserve(items.size());
    for (const T &item : qAsConst(items))
        keyed.append({fileModifiedMs(fileInfoOf(item)), item});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const QPair<qint64, T> &a, const QPair<qint64, T> &b) { return a.first < b.first; });
    QVector<qint64> times;
    times.reserve(keyed.size());
    for (int i = 0; i < keyed.size(); ++i) {
        items[i] = keyed.at(i).second;
        times << keyed.at(i).first;
    }
    return times;
}
