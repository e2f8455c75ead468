#include "filelist/listrows.h"

#include <algorithm>

namespace {

ListRow recordingRow(int entry)
{
    ListRow row;
    row.entries << entry;
    return row;
}

} // namespace

QVector<ListRow> listRows(int entryCount, const QVector<QVector<int>> &tripEntries)
{
    // Each entry's trip row, placed where the earliest entry of it is listed.
    QVector<int> tripAt(entryCount, -1);
    QVector<ListRow> tripRows;
    for (int t = 0; t < tripEntries.size(); ++t) {
        QVector<int> entries;
        for (int entry : tripEntries.at(t)) {
            if (entry >= 0 && entry < entryCount && tripAt.at(entry) < 0 && !entries.contains(entry))
                entries << entry;
        }
        if (entries.size() < 2)
            continue;
        std::sort(entries.begin(), entries.end());
        ListRow row;
        row.kind = RowKind::Trip;
        row.trip = t;
        row.entries = entries;
        for (int entry : entries) {
            row.children << recordingRow(entry);
            tripAt[entry] = tripRows.size();
        }
        tripRows << row;
    }

    QVector<ListRow> rows;
    QVector<bool> placed(tripRows.size(), false);
    for (int entry = 0; entry < entryCount; ++entry) {
        const int t = tripAt.at(entry);
        if (t < 0) {
            rows << recordingRow(entry);
        } else if (!placed.at(t)) {
            rows << tripRows.at(t);
            placed[t] = true;
        }
    }
    return rows;
}
