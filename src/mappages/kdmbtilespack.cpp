/*
 * Opens an SQLite tile pack, works out which zoom levels and area it covers, and then serves
 * single tiles from it. Opening runs from open() through load() to readZoomRange(), which fill
 * m_summary step by step; the tile query is prepared last, and tile() answers only once the status
 * is Ready. One deadline member is shared by the queries: it is set before the work starts, and
 * SQLite's progress handler polls it and aborts a statement that overruns. A failed step returns a
 * status, and open() then closes the connection.
 */
#include "mappages/kdmbtilespack.h"

#include "mappages/mappageslog.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// SQLite calls the progress handler every this many steps of its virtual
// machine, well under a millisecond apart.
constexpr int kProgressSteps = 1000;
// A pack's metadata has a dozen names; a view may yield rows without end.
constexpr int kMaxMetadataRows = 1000;

QString nextConnectionName()
{
    static QAtomicInt counter;
    // Qt keeps connections in one process-wide table by name, so two packs alive at once need
    // different names. The counter is atomic because packs may be made on different threads.
    return QStringLiteral("pelmora-mbtiles-%1").arg(counter.fetchAndAddRelaxed(1));
}

int interruptWhenLate(void *deadline)
{
    // A nonzero result makes SQLite abort the running statement, which the query then reports as
    // an error.
    return static_cast<const QDeadlineTimer *>(deadline)->hasExpired() ? 1 : 0;
}

bool limitQueryTime(const QSqlDatabase &db, const QDeadlineTimer *deadline)
{
    // The handle exists only once the database is open, so this must follow db.open(). SQLite
    // keeps the bare deadline pointer, so the deadline must outlive the connection.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return false;
    sqlite3_progress_handler(connection, kProgressSteps, interruptWhenLate, const_cast<QDeadlineTimer *>(deadline));
    return true;
}

} // namespace

KdMbTilesPack::KdMbTilesPack(QObject *parent)
    : QObject(parent)
    , m_connection(nextConnectionName())
{
    // A signal queued to another thread can carry a Summary only if its type is registered at run
    // time.
    qRegisterMetaType<KdMbTilesPack::Summary>();
}

KdMbTilesPack::~KdMbTilesPack()
{
    close();
}

KdMbTilesPack::Status KdMbTilesPack::check(const QString &path)
{
    // The temporary pack has a connection of its own, so one already open elsewhere is
    // undisturbed; its destructor closes it.
    KdMbTilesPack pack;
    return pack.open(path);
}

KdMbTilesPack::Status KdMbTilesPack::open(const QString &path)
{
    close();
    // Set once for the whole opening: the queries of load() and readZoomRange() share these 2000
    // ms.
    m_deadline.setRemainingTime(kQueryBudgetMs);
    Status status = load(path);
    if (status == Ready) {
        m_tileQuery = QSqlQuery(QSqlDatabase::database(m_connection, false));
        m_tileQuery.setForwardOnly(true);
        // load() never touches tile_data, so a tiles table lacking that column is first noticed
        // here.
        if (!m_tileQuery.prepare(QStringLiteral("SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ?"
                                                " AND tile_row = ? LIMIT 1")))
            status = NotMbTiles;
    }
    if (status != Ready) {
        if (status == TooSlow)
            qCWarning(lcMapPages) << "offline map" << path << "refused: its queries take longer than"
                                  << kQueryBudgetMs << "ms";
        close();
    }
    // close() has reset the summary, so a refused pack keeps nothing but its status.
    m_summary.status = status;
    return status;
}

void KdMbTilesPack::close()
{
    // The connection must be unused when it is removed.
    m_tileQuery = QSqlQuery();
    if (QSqlDatabase::contains(m_connection)) {
        // The handle is a temporary, gone before the next statement removes the name.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_summary = Summary();
}

KdMbTilesPack::Status KdMbTilesPack::firstRow(QSqlQuery &query, const QString &sql) const
{
    const bool ran = query.exec(sql) && query.next();
    if (ran)
        return Ready;
    // An interrupted query also leaves an error, so the deadline is asked first; otherwise a slow
    // pack would pass for NotMbTiles.
    if (m_deadline.hasExpired())
        return TooSlow;
    return query.lastError().isValid() ? NotMbTiles : NoTiles;
}

KdMbTilesPack::Status KdMbTilesPack::load(const QString &path)
{
    if (path.isEmpty())
        return NoPack;
    const QFileInfo info(path);
    if (!info.exists())
        return Missing;
    if (!info.isFile() || !info.isReadable())
        return Unreadable;

    // The early returns below leave the connection registered. open() removes it after this
    // function has returned, when db and meta no longer use it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(info.absoluteFilePath());
    // Read-only: a pack is never changed, and a path is never made into a file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        qCWarning(lcMapPages) << "offline map" << path << db.lastError().text();
        return Unreadable;
    }
    if (!limitQueryTime(db, &m_deadline)) {
        qCWarning(lcMapPages) << "offline map" << path << "cannot be read within a time budget";
        return Unreadable;
    }

    QSqlQuery meta(db);
    meta.setForwardOnly(true);
    if (!meta.exec(QStringLiteral("SELECT name, value FROM metadata LIMIT %1").arg(kMaxMetadataRows))) {
        if (m_deadline.hasExpired())
            return TooSlow;
        qCWarning(lcMapPages) << "offline map" << path << meta.lastError().text();
        // SQLite opens any file lazily: only the first read tells a pack
        // from another database or from some other file. 14 is
        // SQLITE_CANTOPEN.
        return meta.lastError().nativeErrorCode() == QLatin1String("14") ? Unreadable : NotMbTiles;
    }
    QString format;
    bool hasMin = false;
    bool hasMax = false;
    while (meta.next()) {
        const QString name = meta.value(0).toString().trimmed().toLower();
        const QString value = meta.value(1).toString().trimmed();
        if (name == QLatin1String("format")) {
            format = value.toLower();
        } else if (name == QLatin1String("attribution")) {
            m_summary.attribution = value;
        } else if (name == QLatin1String("minzoom")) {
            // A value that is not a number leaves hasMin false, and readZoomRange() then goes by
            // the tiles alone.
            m_summary.minZoom = qBound(0, value.toInt(&hasMin), kMaxTileZoom);
        } else if (name == QLatin1String("maxzoom")) {
            m_summary.maxZoom = qBound(0, value.toInt(&hasMax), kMaxTileZoom);
        }
    }
    // next() returns false both at the end of the rows and on an error, so a loop cut short is
    // told apart here.
    if (meta.lastError().isValid())
        return m_deadline.hasExpired() ? TooSlow : NotMbTiles;
    if (format == QLatin1String("png"))
        m_summary.mimeType = QByteArrayLiteral("image/png");
    else if (format == QLatin1String("jpg") || format == QLatin1String("jpeg"))
        m_summary.mimeType = QByteArrayLiteral("image/jpeg");
    else
        return NotMbTiles; // vector tiles (pbf), webp or no format at all
    return readZoomRange(hasMin, hasMax);
}

// The metadata's zoom range is often missing or wider than the tiles; the
// map must not start (or enlarge tiles) at levels the pack does not hold.
KdMbTilesPack::Status KdMbTilesPack::readZoomRange(bool hasMin, bool hasMax)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // Each is one step along the tiles' index, also through a view.
    const QString levels = QStringLiteral("SELECT zoom_level FROM tiles WHERE zoom_level BETWEEN 0 AND %1"
                                          " ORDER BY zoom_level %2 LIMIT 1");
    Status status = firstRow(query, levels.arg(kMaxTileZoom).arg(QLatin1String("ASC")));
    if (status != Ready)
        return status;
    const int lowest = query.value(0).toInt();
    status = firstRow(query, levels.arg(kMaxTileZoom).arg(QLatin1String("DESC")));
    if (status != Ready)
        return status;
    const int highest = query.value(0).toInt();

    // With tiles at 3 to 12, metadata of 0 to 14 gives 3 to 12, and 5 to 10 gives 5 to 10.
    // Metadata of 14 to 16 gives 14 to 12, which is crossed, so the tiles' own 3 to 12 is used.
    int minZoom = hasMin ? qMax(lowest, m_summary.minZoom) : lowest;
    int maxZoom = hasMax ? qMin(highest, m_summary.maxZoom) : highest;
    if (minZoom > maxZoom) {
        minZoom = lowest;
        maxZoom = highest;
    }
    m_summary.minZoom = minZoom;
    m_summary.maxZoom = maxZoom;

    status = firstRow(query, QStringLiteral("SELECT MIN(tile_column), MAX(tile_column), MIN(tile_row), MAX(tile_row)"
                                            " FROM tiles WHERE zoom_level = %1")
                                 .arg(minZoom));
    if (status != Ready)
        return status;
    const int x0 = query.value(0).toInt();
    const int x1 = query.value(1).toInt();
    // MBTiles counts rows from the south, the map from the north, so the highest stored row
    // becomes the first. At zoom 3, stored rows 1 to 5 become 2 to 6.
    m_summary.bounds = tileBounds(minZoom, x0, x1, mbtilesRow(minZoom, query.value(3).toInt()),
                                  mbtilesRow(minZoom, query.value(2).toInt()));
    return Ready;
}

QByteArray KdMbTilesPack::tile(const TileAddress &address) const
{
    // Without a Ready pack m_tileQuery is not prepared.
    if (m_summary.status != Ready || !address.isValid())
        return {};
    // Each tile gets a fresh budget; the handler installed at opening reads this same object.
    m_deadline.setRemainingTime(kQueryBudgetMs);
    m_tileQuery.bindValue(0, address.z);
    m_tileQuery.bindValue(1, address.x);
    m_tileQuery.bindValue(2, mbtilesRow(address.z, address.y));
    if (!m_tileQuery.exec() || !m_tileQuery.next()) {
        if (m_deadline.hasExpired())
            qCWarning(lcMapPages) << "offline tile" << address.z << address.x << address.y << "took too long";
        return {};
    }
    const QByteArray picture = m_tileQuery.value(0).toByteArray();
    // Ends the read but keeps the statement prepared for the next tile.
    m_tileQuery.finish();
    return picture;
}
