#pragma once

#include <QAbstractItemModel>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

#include "filelist/listrows.h"

class Playlist;
class TripBook;
class VoFileInfoModel;

// The playlist as the file list shows it: the clips of a trip below a row
// of the trip, the channels of a moment as one row of its main channel,
// every other entry a row of its own (see listRows), following
// the playlist's row signals and the trips' regrouping. A regrouping moves
// every persistent index to the row of the same file (a trip's row to the
// row now holding its first clip), so what the view selects, expands and
// plays stays where the user left it.
class KdPlaylistModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        FileRole = Qt::UserRole + 1, // VoFileInfoModel *, not owned; null on a trip's row
        CurrentRole,                 // bool: the entry selected for playback (a trip: it holds it)
        UnplayableRole,              // bool: the player failed on it
        FolderHintRole,              // QString: empty unless another entry has its name
        RowKindRole,                 // int: RowKind
        TripFilesRole,               // QList<VoFileInfoModel *>: a trip row's clips in list order
        EventRole,                   // bool: an event clip, or a trip holding one
        ClipCountRole,               // QString: "3 clips" on a trip's row
        RowFilesRole,                // QList<VoFileInfoModel *>: every file the row stands for
        ChannelsRole,                // QStringList: a moment row's channel marks, main first
        BytesRole,                   // qint64: the size of every file the row stands for, together
    };

    explicit KdPlaylistModel(Playlist *playlist, QObject *parent = nullptr);
    ~KdPlaylistModel() override;

    // The rows follow these trips from now on; null shows every entry alone.
    void setTrips(TripBook *trips);
    // A trip's distance in the unit in force.
    void setDistanceText(const std::function<QString(double metres)> &text);
    // Start times in this zone (an IANA id), the system's when empty.
    void setTimeZone(const QString &zoneId);

    // Every figure and time text of the rows changed (the language did).
    void textsChanged();

    // The row of file (a moment's row for any of its channels), at the top
    // or below its trip; invalid when not listed.
    QModelIndex indexOf(const VoFileInfoModel *file) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Node {
        RowKind kind = RowKind::Recording;
        int trip = -1;
        QList<VoFileInfoModel *> files;
        Node *parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Node>> children;
    };

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(const Node *node) const;
    std::unique_ptr<Node> makeNode(const ListRow &row, const QList<VoFileInfoModel *> &files, Node *parent);
    // The rows of parent's children from from on.
    static void renumber(Node *parent, size_t from = 0);
    void indexFiles(Node *node);
    bool sameShape(const Node *node, const ListRow &row, const QList<VoFileInfoModel *> &files) const;
    QVector<ListRow> currentRows(const QList<VoFileInfoModel *> &files) const;

    void entryAdded(int row);
    void entryAboutToBeRemoved(int row);
    void entryChanged(int row);
    void regroup();

    QVariant tripData(const Node *node, int role) const;
    QVariant recordingData(const Node *node, int role) const;
    // The files of node and of every row below it.
    static QList<VoFileInfoModel *> rowFiles(const Node *node);
    bool isEvent(const VoFileInfoModel *file) const;

    Playlist *m_playlist;
    TripBook *m_trips = nullptr;
    std::function<QString(double)> m_distanceText;
    QString m_zoneId;
    Node m_root;
    // Each listed file's own row.
    QHash<const VoFileInfoModel *, Node *> m_nodeOfFile;
    // Worked out again on the first look after the entries changed.
    mutable QHash<const VoFileInfoModel *, QString> m_folderHints;
    mutable bool m_folderHintsStale = true;
};
