/*
 * Turns a flat playlist into a tree of rows and keeps it in step with the playlist and the trips.
 * A row is a Node on the heap whose address travels in the model index, and m_nodeOfFile leads
 * from a file to its own row. Single additions and removals edit the tree in place, while regroup
 * builds a fresh tree through listRows and carries the persistent indexes over to it. data reads
 * the nodes together with the live playlist and TripBook, so figures and states are worked out
 * when a view asks. The playlist or the trips may be destroyed before the model, which then clears
 * its pointers.
 */
#include "filelist/kdplaylistmodel.h"

#include "filelist/folderhints.h"
#include "playlist/playlist.h"
#include "track/trackstatus.h"
#include "track/vofileinfomodel.h"
#include "trips/channelpairing.h"
#include "trips/clipname.h"
#include "trips/tripbook.h"
#include "trips/tripclock.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Looked up at each call rather than once, so the text follows the language installed at that
// moment.
QString momentText(const char *text)
{
    return QCoreApplication::translate("MomentRows", text);
}

// A channel's mark on a moment's row and its word in the row's tool tip,
// untranslated.
struct ChannelTexts {
    const char *mark;
    const char *word;
};

ChannelTexts channelTexts(ClipChannel channel)
{
    switch (channel) {
    case ClipChannel::Front:
        return {"前", "前路"};
    case ClipChannel::Rear:
        return {"后", "后路"};
    case ClipChannel::Inside:
        return {"内", "车内"};
    case ClipChannel::Unknown:
        break;
    }
    return {"?", "?"};
}

} // namespace

KdPlaylistModel::KdPlaylistModel(Playlist *playlist, QObject *parent)
    : QAbstractItemModel(parent)
    , m_playlist(playlist)
{
    for (int row = 0; row < playlist->count(); ++row)
        entryAdded(row);
    connect(playlist, &Playlist::entryAdded, this, &KdPlaylistModel::entryAdded);
    connect(playlist, &Playlist::entryAboutToBeRemoved, this, &KdPlaylistModel::entryAboutToBeRemoved);
    connect(playlist, &Playlist::entryChanged, this, &KdPlaylistModel::entryChanged);
    // The window may let its playlist go before its widgets.
    connect(playlist, &QObject::destroyed, this, [this] {
        // The nodes hold pointers to the playlist's files, so all rows go at once. m_playlist is
        // cleared before the reset ends, and data and regroup test it, so a view's questions or a
        // late signal of the trips find nothing to work on.
        beginResetModel();
        m_playlist = nullptr;
        m_trips = nullptr;
        m_root.children.clear();
        m_nodeOfFile.clear();
        endResetModel();
    });
}

KdPlaylistModel::~KdPlaylistModel() = default;

void KdPlaylistModel::setTrips(TripBook *trips)
{
    // Drops both connections to the former trips, or their later changes and their end would still
    // act on this model.
    if (m_trips)
        disconnect(m_trips, nullptr, this, nullptr);
    m_trips = trips;
    if (trips) {
        connect(trips, &TripBook::tripsChanged, this, &KdPlaylistModel::regroup);
        connect(trips, &QObject::destroyed, this, [this] {
            // Cleared before regrouping, so that currentRows works without trips and does not
            // touch the dying object.
            m_trips = nullptr;
            regroup();
        });
    }
    regroup();
}

void KdPlaylistModel::setDistanceText(const std::function<QString(double)> &text)
{
    m_distanceText = text;
    textsChanged();
}

void KdPlaylistModel::setTimeZone(const QString &zoneId)
{
    m_zoneId = zoneId;
    textsChanged();
}

QModelIndex KdPlaylistModel::indexOf(const VoFileInfoModel *file) const
{
    const Node *node = m_nodeOfFile.value(file);
    return node ? indexOfNode(node) : QModelIndex();
}

QModelIndex KdPlaylistModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = parent.isValid() ? nodeOf(parent) : &m_root;
    if (column != 0 || row < 0 || !node || row >= int(node->children.size()))
        return {};
    // The node's address identifies the row. Nodes are separate heap objects, so the address holds
    // when siblings are inserted or erased in the vector.
    return createIndex(row, 0, node->children.at(row).get());
}

// A top row answers with the invalid index, since m_root stands for the invisible root and has no
// index of its own.
QModelIndex KdPlaylistModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeOf(child);
    return node && node->parent != &m_root ? indexOfNode(node->parent) : QModelIndex();
}

int KdPlaylistModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node *node = parent.isValid() ? nodeOf(parent) : &m_root;
    return node ? int(node->children.size()) : 0;
}

int KdPlaylistModel::columnCount(const QModelIndex &) const
{
    return 1;
}

KdPlaylistModel::Node *KdPlaylistModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

QModelIndex KdPlaylistModel::indexOfNode(const Node *node) const
{
    // Relies on node->row being current, which is why insertions and removals renumber the
    // siblings before they end.
    return node == &m_root ? QModelIndex() : createIndex(node->row, 0, const_cast<Node *>(node));
}

// Builds a row and everything below it. The entries of a row are positions in files, so files must
// be the list the rows were worked out from. parent is the node this one will finally hang from,
// which need not own it yet: regroup passes m_root while the new rows still sit in a local node.
std::unique_ptr<KdPlaylistModel::Node> KdPlaylistModel::makeNode(const ListRow &row,
                                                                 const QList<VoFileInfoModel *> &files, Node *parent)
{
    auto node = std::make_unique<Node>();
    node->kind = row.kind;
    node->trip = row.trip;
    node->parent = parent;
    for (int entry : row.entries)
        node->files << files.at(entry);
    for (const ListRow &child : row.children)
        node->children.push_back(makeNode(child, files, node.get()));
    renumber(node.get());
    return node;
}

// Rows before from keep their numbers. After the removal of row 2 out of five, a call with 2 turns
// the old 3 and 4 into 2 and 3.
void KdPlaylistModel::renumber(Node *parent, size_t from)
{
    for (size_t i = from; i < parent->children.size(); ++i)
        parent->children.at(i)->row = int(i);
}

// A file's own row is the Recording row that holds it alone, or the row of
// its moment.
void KdPlaylistModel::indexFiles(Node *node)
{
    if (node->kind != RowKind::Trip) {
        for (VoFileInfoModel *file : qAsConst(node->files))
            m_nodeOfFile.insert(file, node);
    }
    for (const auto &child : node->children)
        indexFiles(child.get());
}

// Compares kind, files in order and children, down the whole branch. The trip number does not
// count, so a trip that merely has another number in the grouping still matches; regroup then
// writes the new number into the node.
bool KdPlaylistModel::sameShape(const Node *node, const ListRow &row, const QList<VoFileInfoModel *> &files) const
{
    if (node->kind != row.kind || node->files.size() != row.entries.size()
        || node->children.size() != size_t(row.children.size()))
        return false;
    for (int i = 0; i < row.entries.size(); ++i) {
        if (node->files.at(i) != files.at(row.entries.at(i)))
            return false;
    }
    for (int i = 0; i < row.children.size(); ++i) {
        if (!sameShape(node->children.at(size_t(i)).get(), row.children.at(i), files))
            return false;
    }
    return true;
}

// Translates trips and moments, which lead to clips by path, into positions in files and hands
// them to listRows. Without trips both lists stay empty.
QVector<ListRow> KdPlaylistModel::currentRows(const QList<VoFileInfoModel *> &files) const
{
    QVector<QVector<int>> tripEntries;
    QVector<QVector<int>> momentEntries;
    if (m_trips) {
        QHash<QString, int> rowOfPath;
        for (int i = 0; i < files.size(); ++i)
            rowOfPath.insert(files.at(i)->identityPath(), i);
        for (const Trip &trip : m_trips->grouping().trips) {
            QVector<int> entries;
            for (const TripMember &member : trip.members) {
                // A member that is not listed is left out: with A, B and C at 0, 1 and 2, a trip
                // of B, C and an unlisted D becomes {1, 2}.
                const int row = rowOfPath.value(m_trips->clip(member.clip).path, -1);
                if (row >= 0)
                    entries << row;
            }
            // Added even when empty, so that positions here match those in the grouping, which
            // tripData indexes with a node's trip number.
            tripEntries << entries;
        }
        for (const ChannelMoment &moment : m_trips->moments()) {
            QVector<int> entries;
            for (const QString &path : moment.paths) {
                const int row = rowOfPath.value(path, -1);
                if (row >= 0)
                    entries << row;
            }
            momentEntries << entries;
        }
    }
    return listRows(files.size(), tripEntries, momentEntries);
}

// A new entry is on its own until the trips are regrouped: it goes among
// the top rows where its place in the list puts it.
void KdPlaylistModel::entryAdded(int row)
{
    VoFileInfoModel *file = m_playlist->at(row);
    // From the end: a batch of recordings is listed oldest first, so each
    // new row is nearly always the last.
    int at = int(m_root.children.size());
    // A trip or moment is placed by its first file. With first files at playlist rows 0, 3 and 5
    // and the new entry at 4, the last row is passed and the new one goes in at 2.
    while (at > 0 && m_playlist->rowOf(m_root.children.at(size_t(at) - 1)->files.constFirst()) > row)
        --at;
    auto node = std::make_unique<Node>();
    node->files << file;
    node->parent = &m_root;
    beginInsertRows({}, at, at);
    m_nodeOfFile.insert(file, node.get());
    m_root.children.insert(m_root.children.begin() + at, std::move(node));
    // The row numbers and the stale mark must be right before endInsertRows, as views may query
    // the model from within it.
    renumber(&m_root, size_t(at));
    m_folderHintsStale = true;
    endInsertRows();
}

// A trip's row goes with its last clip, a moment's with its last channel;
// a trip left with one clip keeps its row until the regrouping that
// follows, a moment's row the channels left.
void KdPlaylistModel::entryAboutToBeRemoved(int row)
{
    VoFileInfoModel *file = m_playlist->at(row);
    Node *node = m_nodeOfFile.value(file);
    if (!node)
        return;
    // Other channels of the moment remain, so the row stays and just loses the file, as does its
    // trip. If the front clip goes and the rear one is left, the rear becomes the first file and
    // so speaks for the row.
    if (node->files.size() > 1) {
        m_nodeOfFile.remove(file);
        for (Node *up = node; up != &m_root; up = up->parent)
            up->files.removeAll(file);
        m_folderHintsStale = true;
        entryChanged(m_playlist->rowOf(node->files.first()));
        return;
    }
    Node *parent = node->parent;
    // The last row below a trip takes the trip with it: the trip's own row is removed instead, and
    // the parent becomes m_root, so no file list above it needs trimming.
    if (parent != &m_root && parent->children.size() == 1) {
        node = parent;
        parent = node->parent;
    }
    beginRemoveRows(indexOfNode(parent), node->row, node->row);
    // Unmapped before the erase below destroys the node, so the map keeps no pointer to it.
    m_nodeOfFile.remove(file);
    for (Node *up = parent; up != &m_root; up = up->parent)
        up->files.removeAll(file);
    const int removed = node->row;
    parent->children.erase(parent->children.begin() + removed);
    renumber(parent, size_t(removed));
    m_folderHintsStale = true;
    endRemoveRows();
}

void KdPlaylistModel::entryChanged(int row)
{
    // A trip's row shows states of its clips, such as the current one and the event mark, so the
    // change is announced for each row up to the top. A file without a node announces nothing.
    const Node *node = m_nodeOfFile.value(m_playlist->at(row));
    for (; node && node != &m_root; node = node->parent) {
        const QModelIndex changed = indexOfNode(node);
        emit dataChanged(changed, changed);
    }
}

void KdPlaylistModel::regroup()
{
    if (!m_playlist)
        return;
    const QList<VoFileInfoModel *> files = m_playlist->files();
    const QVector<ListRow> rows = currentRows(files);
    // If the rows would come out the same, the nodes and the indexes to them are kept and just a
    // data change is announced.
    bool same = m_root.children.size() == size_t(rows.size());
    for (int i = 0; same && i < rows.size(); ++i)
        same = sameShape(m_root.children.at(size_t(i)).get(), rows.at(i), files);
    if (same) {
        // The trips' figures or their order in the grouping moved.
        for (int i = 0; i < rows.size(); ++i)
            m_root.children.at(size_t(i))->trip = rows.at(i).trip;
        textsChanged();
        return;
    }

    // Sent before anything is rebuilt, so that persistent indexes a view takes in answer refer to
    // the old rows and are in the list read below.
    emit layoutAboutToBeChanged();
    Node root;
    for (const ListRow &row : rows)
        root.children.push_back(makeNode(row, files, &m_root));
    renumber(&root);
    // From here to the swap the map names new nodes while m_root still owns the old ones, so
    // nothing in between may let a view query the model.
    m_nodeOfFile.clear();
    for (const auto &top : root.children)
        indexFiles(top.get());

    // Every row moves to the row of its file; a trip's row to the row that
    // holds its first clip now, a trip row if that clip is in one.
    const QModelIndexList from = persistentIndexList();
    // Gets one index for each old one, invalid where the row has no successor, because
    // changePersistentIndexList pairs the two lists by position.
    QModelIndexList to;
    for (const QModelIndex &old : from) {
        const Node *node = nodeOf(old);
        Node *now = node && !node->files.isEmpty() ? m_nodeOfFile.value(node->files.first()) : nullptr;
        if (now && node->kind == RowKind::Trip && now->parent != &m_root)
            now = now->parent;
        to << (now ? createIndex(now->row, 0, now) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    // The old nodes pass to the local root and live until the function returns, after the views
    // have heard layoutChanged.
    m_root.children.swap(root.children);
    emit layoutChanged();
}

void KdPlaylistModel::textsChanged()
{
    if (m_root.children.empty())
        return;
    emit dataChanged(index(0, 0), index(int(m_root.children.size()) - 1, 0));
}

bool KdPlaylistModel::isEvent(const VoFileInfoModel *file) const
{
    // What the trip book knows of a clip comes first; a file it does not know is judged by its
    // name.
    const TripClip *clip = m_trips ? m_trips->clipOf(file->identityPath()) : nullptr;
    return clip ? clip->isEvent() : recogniseClipName(file->filePath()).event;
}

QVariant KdPlaylistModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    if (!node || !m_playlist)
        return {};
    if (role == RowKindRole)
        return int(node->kind);
    switch (node->kind) {
    case RowKind::Trip:
        return tripData(node, role);
    case RowKind::Recording:
    case RowKind::Moment:
        return recordingData(node, role);
    }
    return {};
}

// Gathers the files from the lowest rows, so a trip's come in the order its rows show them, the
// channels of a moment together, whereas node->files keeps the order of the trip's entries.
QList<VoFileInfoModel *> KdPlaylistModel::rowFiles(const Node *node)
{
    if (node->children.empty())
        return node->files;
    QList<VoFileInfoModel *> files;
    for (const auto &child : node->children)
        files << rowFiles(child.get());
    return files;
}

QVariant KdPlaylistModel::tripData(const Node *node, int role) const
{
    // The number can lie past the end when the grouping has shrunk and the rows have not followed
    // yet. Roles answered from node->files work without a trip; the display text and tool tip come
    // back empty.
    const Trip *trip = m_trips && node->trip >= 0 && node->trip < m_trips->grouping().trips.size()
        ? &m_trips->grouping().trips.at(node->trip)
        : nullptr;
    switch (role) {
    case TripFilesRole:
        return QVariant::fromValue(node->files);
    case RowFilesRole:
        return QVariant::fromValue(rowFiles(node));
    case CurrentRole:
        return node->files.contains(m_playlist->current());
    case EventRole:
        return std::any_of(node->files.cbegin(), node->files.cend(),
                           [this](const VoFileInfoModel *file) { return isEvent(file); });
    case ClipCountRole:
        return tr("%n 个片段", nullptr, node->files.size());
    case Qt::DisplayRole: {
        if (!trip)
            return {};
        const QString start = tripLocalTime(trip->startUtc, m_zoneId).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QString text = QStringLiteral("%1   %2").arg(start, tripDurationText(trip->durationMs));
        if (m_distanceText)
            text += QStringLiteral("   ") + m_distanceText(trip->distanceM);
        return text;
    }
    case Qt::ToolTipRole: {
        if (!trip)
            return {};
        const QDateTime start = tripLocalTime(trip->startUtc, m_zoneId);
        const QDateTime end = tripLocalTime(trip->endUtc, m_zoneId);
        // A drive from 23:50 to 00:20 ends on another day, so its end shows the date too;
        // otherwise the time is enough. The days are those of the chosen zone, not of UTC.
        const QString endText = end.date() == start.date() ? end.toString(QStringLiteral("HH:mm:ss"))
                                                           : end.toString(kTimeFormat);
        QString tip = tr("行程 %1 – %2").arg(start.toString(kTimeFormat), endText);
        tip += QLatin1Char('\n') + tr("%n 个片段", nullptr, node->files.size());
        if (tripData(node, EventRole).toBool())
            tip += QLatin1Char('\n') + tr("含事件录像");
        return tip;
    }
    default:
        return {};
    }
}

QVariant KdPlaylistModel::recordingData(const Node *node, int role) const
{
    // The first file speaks for the row. There is one to take, as a node goes when its last file
    // does.
    VoFileInfoModel *file = node->files.first();
    switch (role) {
    case FileRole:
        return QVariant::fromValue(file);
    case RowFilesRole:
        return QVariant::fromValue(node->files);
    case BytesRole: {
        // A moment takes the room of all its channels on the card.
        qint64 bytes = 0;
        for (const VoFileInfoModel *channel : node->files)
            bytes += channel->fileInfo().size();
        return bytes;
    }
    case ChannelsRole: {
        if (node->kind != RowKind::Moment)
            return {};
        QStringList marks;
        for (const VoFileInfoModel *channel : node->files)
            marks << momentText(channelTexts(recogniseClipName(channel->filePath()).channel).mark);
        return marks;
    }
    case Qt::ToolTipRole: {
        // When it began, in local time, and whether it is an event clip;
        // the family of GPS layouts its log was read in, and why its map
        // stays empty, once its track is read: a moment's of the channel
        // whose track stands for it.
        QString tip = file->filePath();
        const VoFileInfoModel *track = channelWithTrack(node->files);
        const TripClip *clip = m_trips ? m_trips->clipOf(file->identityPath()) : nullptr;
        if (clip && clip->hasFix())
            tip += QLatin1Char('\n') + tr("开始：%1").arg(tripLocalTime(clip->firstFix, m_zoneId).toString(kTimeFormat));
        if (isEvent(file))
            tip += QLatin1Char('\n') + tr("事件录像");
        if (node->kind == RowKind::Moment) {
            QStringList channels;
            for (const VoFileInfoModel *channel : node->files)
                channels << momentText("%1：%2").arg(
                    momentText(channelTexts(recogniseClipName(channel->filePath()).channel).word), channel->fileName());
            tip += QLatin1Char('\n') + channels.join(QLatin1Char('\n'));
        }
        if (track->m_trackReady && !track->trackFormat().isEmpty())
            tip += QLatin1Char('\n') + track->trackFormat();
        if (track->m_trackReady && track->trackStatus() != TrackStatus::Read)
            tip += QLatin1Char('\n') + trackStatusText(track->trackStatus());
        return tip;
    }
    case CurrentRole:
        return file == m_playlist->current();
    case UnplayableRole:
        return m_playlist->isUnplayable(file);
    case EventRole:
        return isEvent(file);
    case FolderHintRole:
        // A hint depends on the other entries' paths, so all are worked out in one pass and kept
        // until the entries change, rather than at each repaint.
        if (m_folderHintsStale) {
            const QList<VoFileInfoModel *> files = m_playlist->files();
            QStringList paths;
            for (const VoFileInfoModel *listed : files)
                paths << listed->filePath();
            const QStringList hints = distinguishingFolders(paths);
            m_folderHints.clear();
            for (int i = 0; i < files.size(); ++i)
                m_folderHints.insert(files.at(i), hints.at(i));
            m_folderHintsStale = false;
        }
        return m_folderHints.value(file);
    default:
        return {};
    }
}
