#include "mappages/kdmbtilespack.h"

#include "mappages/mappageslog.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("pelmora-mbtiles-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

KdMbTilesPack::KdMbTilesPack(QObject *parent)
    : QObject(parent)
    , m_connection(nextConnectionName())
{
}

KdMbTilesPack::~KdMbTilesPack()
{
    close();
}

KdMbTilesPack::Status KdMbTilesPack::check(const QString &path)
{
    KdMbTilesPack pack;
    return pack.open(path);
}

KdMbTilesPack::Status KdMbTilesPack::open(const QString &path)
{
    close();
    Status status = load(path);
    if (status == Ready) {
        m_tileQuery = QSqlQuery(QSqlDatabase::database(m_connection, false));
        if (!m_tileQuery.prepare(QStringLiteral(
                "SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ? AND tile_row = ?")))
            status = NotMbTiles;
    }
    if (status != Ready)
        close();
    m_status = status;
    return status;
}

void KdMbTilesPack::close()
{
    // The connection must be unused when it is removed.
    m_tileQuery = QSqlQuery();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_status = NoPack;
    m_mimeType.clear();
    m_attribution.clear();
    m_minZoom = 0;
    m_maxZoom = 19;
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

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(info.absoluteFilePath());
    // Read-only: a pack is never changed, and a path is never made into a file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        qCWarning(lcMapPages) << "offline map" << path << db.lastError().text();
        return Unreadable;
    }

    QSqlQuery meta(db);
    if (!meta.exec(QStringLiteral("SELECT name, value FROM metadata"))) {
        qCWarning(lcMapPages) << "offline map" << path << meta.lastError().text();
        // SQLite opens any file lazily: only the first read tells a pack
        // from another database or from some other file. 14 is
        // SQLITE_CANTOPEN.
        return meta.lastError().nativeErrorCode() == QLatin1String("14") ? Unreadable : NotMbTiles;
    }
    QString format;
    while (meta.next()) {
        const QString name = meta.value(0).toString().trimmed().toLower();
        const QString value = meta.value(1).toString().trimmed();
        if (name == QLatin1String("format"))
            format = value.toLower();
        else if (name == QLatin1String("attribution"))
            m_attribution = value;
        else if (name == QLatin1String("minzoom"))
            m_minZoom = qBound(0, value.toInt(), kMaxTileZoom);
        else if (name == QLatin1String("maxzoom"))
            m_maxZoom = qBound(0, value.toInt(), kMaxTileZoom);
    }
    if (format == QLatin1String("png"))
        m_mimeType = QByteArrayLiteral("image/png");
    else if (format == QLatin1String("jpg") || format == QLatin1String("jpeg"))
        m_mimeType = QByteArrayLiteral("image/jpeg");
    else
        return NotMbTiles; // vector tiles (pbf), webp or no format at all
    if (m_maxZoom < m_minZoom)
        m_maxZoom = m_minZoom;

    QSqlQuery tiles(db);
    if (!tiles.exec(QStringLiteral("SELECT zoom_level, tile_column, tile_row, tile_data FROM tiles LIMIT 1")))
        return NotMbTiles;
    return Ready;
}

QByteArray KdMbTilesPack::tile(const TileAddress &address) const
{
    if (m_status != Ready || !address.isValid())
        return {};
    m_tileQuery.bindValue(0, address.z);
    m_tileQuery.bindValue(1, address.x);
    m_tileQuery.bindValue(2, mbtilesRow(address.z, address.y));
    if (!m_tileQuery.exec() || !m_tileQuery.next())
        return {};
    const QByteArray picture = m_tileQuery.value(0).toByteArray();
    m_tileQuery.finish();
    return picture;
}
