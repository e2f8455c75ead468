#pragma once

#include <QVector>

// What a row of the file list stands for. New kinds join at the end; the
// model and the delegate switch on them.
enum class RowKind {
    // One recording.
    Recording,
    // A drive of several clips, its clips below it.
    Trip,
    // The channels of one moment (front, rear, inside), as one recording.
    Moment,
};

struct ListRow {
    RowKind kind = RowKind::Recording;
    // Index into the trip grouping, for a Trip row; -1 otherwise.
    int trip = -1;
    // Playlist rows: the recording of a Recording row, every clip of a
    // Trip row in list order (a moment's main channel), a Moment row's
    // channels main first.
    QVector<int> entries;
    QVector<ListRow> children;
};

// The rows of a list of entryCount entries, given the listed entries of
// each trip and of each moment (main channel first). A moment of two listed
// channels or more is a Moment row where its main is listed; its other
// channels are rows of none, neither alone nor in a trip. A trip of two
// rows or more is a Trip row over them; every other entry (a trip of one
// clip, a clip not placed yet) is a row of its own. Rows keep the list's
// order (a trip's row where its first clip is listed, its clips in list
// order), so grouping folds rows together but never reorders them.
QVector<ListRow> listRows(int entryCount, const QVector<QVector<int>> &tripEntries,
                          const QVector<QVector<int>> &momentEntries = {});
