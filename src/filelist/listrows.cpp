/*
 * Folds a flat list of entries into rows in three passes. Moments first gather their channels
 * under one entry, then trips gather the rows still free, and a last walk emits the rows in list
 * order. Moments must come first, because a trip copies finished moment rows as its children and
 * skips absorbed entries.
 */
#include "filelist/listrows.h"

#include <algorithm>

QVector<ListRow> listRows(int entryCount, const QVector<QVector<int>> &tripEntries,
                          const QVector<QVector<int>> &momentEntries)
{
    const auto listed = [entryCount](int entry) { return entry >= 0 && entry < entryCount; };

    // Each entry's own row: its moment's where it is the main channel, none
    // where it is another channel.
    QVector<ListRow> own(entryCount);
    QVector<bool> absorbed(entryCount, false);
    for (int entry = 0; entry < entryCount; ++entry)
        own[entry].entries << entry;
    for (const QVector<int> &moment : momentEntries) {
        QVector<int> channels;
        for (int entry : moment) {
            // An entry that already leads a moment or was absorbed by one cannot join another, so
            // the earlier moment wins.
            if (listed(entry) && !absorbed.at(entry) && own.at(entry).kind == RowKind::Recording
                && !channels.contains(entry))
                channels << entry;
        }
        if (channels.size() < 2)
            continue;
        // The first usable channel leads: with 5 entries, a moment {7, 1, 3} becomes a row at 1
        // over {1, 3}, and 3 is absorbed.
        ListRow &row = own[channels.first()];
        row.kind = RowKind::Moment;
        row.entries = channels;
        for (int c = 1; c < channels.size(); ++c)
            absorbed[channels.at(c)] = true;
    }

    // Each entry's trip row, placed where the earliest entry of it is listed.
    QVector<int> tripAt(entryCount, -1);
    QVector<ListRow> tripRows;
    for (int t = 0; t < tripEntries.size(); ++t) {
        QVector<int> entries;
        for (int entry : tripEntries.at(t)) {
            if (listed(entry) && !absorbed.at(entry) && tripAt.at(entry) < 0 && !entries.contains(entry))
                entries << entry;
        }
        if (entries.size() < 2)
            continue;
        // Entries {5, 2} become {2, 5}, the order of both entries and children.
        std::sort(entries.begin(), entries.end());
        ListRow row;
        row.kind = RowKind::Trip;
        row.trip = t;
        row.entries = entries;
        for (int entry : entries) {
            row.children << own.at(entry);
            // The size before the append below is the index this trip row will get.
            tripAt[entry] = tripRows.size();
        }
        tripRows << row;
    }

    QVector<ListRow> rows;
    QVector<bool> placed(tripRows.size(), false);
    for (int entry = 0; entry < entryCount; ++entry) {
        const int t = tripAt.at(entry);
        if (absorbed.at(entry))
            continue;
        if (t < 0) {
            rows << own.at(entry);
        } else if (!placed.at(t)) {
            rows << tripRows.at(t);
            placed[t] = true;
        }
    }
    return rows;
}
