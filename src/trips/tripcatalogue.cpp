/*
 * Keeps one row per clip in an SQLite table, keyed by path and stamped with the file's size and
 * modification time. Construction opens the database already at the path or, failing that, clears
 * the way and creates a new one; m_open turns true only when one of the two has gone through, and
 * both find and store check it first. Each call fetches the connection again by name instead of
 * holding a handle, so that close() can remove it. find compares the kept stamp with one taken
 * afresh from the disk, while store writes the stamp its caller took.
 */
#include "trips/tripcatalogue.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "track/filetime.h"
#include "trips/tripslog.h"

namespace {

// "PLTR" in SQLite's application_id: this program's catalogue, not just
// any SQLite file that happens to have a table of the same name.
constexpr int kApplicationId = 0x504c5452;
// Raised whenever the clips table changes; an older catalogue is rebuilt.
constexpr int kSchemaVersion = 1;

// An invalid time is bound as a typed NULL, which keeps "no fix" apart from 0, the first
// millisecond of 1970.
QVariant timeValue(const QDateTime &time)
{
    return time.isValid() ? QVariant(time.toMSecsSinceEpoch()) : QVariant(QVariant::LongLong);
}

QDateTime timeOf(const QVariant &value)
{
    // Read back as UTC because clockStart is a camera's wall time carried as UTC: taken as local
    // time it would show another hour.
    return value.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

// ok runs through a chain of calls: once it is false, later calls execute nothing and return 0, so
// the caller tests it once at the end.
int pragma(QSqlDatabase db, const char *name, bool *ok)
{
    QSqlQuery query(db);
    *ok = *ok && query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && query.next();
    return *ok ? query.value(0).toInt() : 0;
}

// Storing the clips read runs on the window's thread at every regrouping:
// in write-ahead mode a commit does not wait for the disk. A catalogue that
// loses its last commits to a power cut reads those clips again.
void writeAhead(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        qCDebug(lcTrips).noquote() << "catalogue stays in rollback mode:" << query.lastError().text();
}

} // namespace

FileStamp FileStamp::of(const QFileInfo &file)
{
    // QFileInfo caches what it read, so a copy is refreshed to see the file as it is now. A
    // missing file keeps the -1 stamp, which TripBook::trackRead takes as a reason not to store
    // the clip.
    QFileInfo fresh(file);
    fresh.refresh();
    if (!fresh.exists())
        return FileStamp();
    return FileStamp{fresh.size(), fileModifiedMs(fresh)};
}

// Qt registers connections by name for the whole process; the object's address in the name keeps
// two living catalogues from sharing one.
TripCatalogue::TripCatalogue(const QString &path)
    : m_path(path)
    , m_connection(QStringLiteral("pelmora-trips-%1").arg(quintptr(this)))
{
    if (openExisting())
        return;
    // A failed openExisting() can leave the file open and its connection registered. Both must go
    // before the rename, which Windows refuses for an open file, and before create() registers the
    // same name.
    close();
    if (QFile::exists(m_path)) {
        const QString aside = m_path + QStringLiteral(".bad");
        // QFile::rename does not overwrite, so an earlier .bad file has to go first; only the
        // latest one is kept.
        QFile::remove(aside);
        if (!QFile::rename(m_path, aside) && !QFile::remove(m_path)) {
            qCWarning(lcTrips).noquote() << QStringLiteral("cannot move the catalogue %1 aside").arg(m_path);
            return;
        }
        qCWarning(lcTrips).noquote() << QStringLiteral("the catalogue %1 was not usable; moved to %2").arg(m_path, aside);
    }
    // A journal left by the old database must not lie beside the new one: SQLite finds it by name
    // and could try to replay it.
    for (const char *sidecar : {"-journal", "-wal", "-shm"})
        QFile::remove(m_path + QLatin1String(sidecar));
    m_rebuilt = true;
    if (!create()) {
        qCWarning(lcTrips).noquote() << QStringLiteral("cannot make the catalogue %1").arg(m_path);
        close();
    }
}

TripCatalogue::~TripCatalogue()
{
    close();
}

bool TripCatalogue::isOpen() const { return m_open; }
bool TripCatalogue::wasRebuilt() const { return m_rebuilt; }

QSqlDatabase TripCatalogue::connect()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // Another viewer writing its catalogue holds the file for a moment: wait
    // rather than take a busy database for a damaged one.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    return db;
}

void TripCatalogue::close()
{
    m_open = false;
    if (!QSqlDatabase::contains(m_connection))
        return;
    // The false keeps database() from opening a closed connection. The temporary handle is gone by
    // the end of this statement, as removeDatabase needs no handle left in use.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// Usable only when SQLite reads it as sound and it carries our mark and schema.
bool TripCatalogue::openExisting()
{
    // Checked first because SQLite's open creates a missing file, which would then look like an
    // unusable catalogue.
    if (!QFile::exists(m_path))
        return false;
    QSqlDatabase db = connect();
    if (!db.open())
        return false;
    bool ok = true;
    const int application = pragma(db, "application_id", &ok);
    const int version = pragma(db, "user_version", &ok);
    QSqlQuery check(db);
    // quick_check answers with the single row "ok" for a sound file and with descriptions of the
    // damage otherwise.
    ok = ok && check.exec(QStringLiteral("PRAGMA quick_check")) && check.next()
        && check.value(0).toString() == QLatin1String("ok");
    // Ends the read, since SQLite cannot switch to write-ahead mode while another statement is
    // still running.
    check.finish();
    if (!ok || application != kApplicationId || version != kSchemaVersion)
        return false;
    // Write-ahead mode is recorded in the file itself, so it is set only once the file is known to
    // be this program's.
    writeAhead(db);
    m_open = true;
    return true;
}

bool TripCatalogue::create()
{
    QSqlDatabase db = connect();
    if (!db.open())
        return false;
    // Must come before the transaction: SQLite changes neither setting inside one.
    writeAhead(db);
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    const bool made = query.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId))
        && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion))
        && query.exec(QStringLiteral(
            "CREATE TABLE clips (path TEXT PRIMARY KEY NOT NULL, size INTEGER NOT NULL, modified_ms INTEGER NOT NULL, "
            "channel TEXT NOT NULL, event_folder INTEGER NOT NULL, g_events INTEGER NOT NULL, first_fix_ms INTEGER, "
            "last_fix_ms INTEGER, clock_start_ms INTEGER, duration_ms INTEGER NOT NULL, distance_m REAL NOT NULL, "
            "max_speed_knot REAL NOT NULL, speed_sum_knot REAL NOT NULL, speed_samples INTEGER NOT NULL, "
            "first_lat REAL NOT NULL, first_lng REAL NOT NULL, last_lat REAL NOT NULL, last_lng REAL NOT NULL)"));
    if (!made || !db.commit()) {
        qCWarning(lcTrips).noquote() << query.lastError().text();
        db.rollback();
        return false;
    }
    m_open = true;
    return true;
}

// A batch of one, whose result always has one element; on a miss *clip is left as it was.
bool TripCatalogue::find(const QFileInfo &file, TripClip *clip)
{
    const std::optional<TripClip> kept = find(QVector<QFileInfo>{file}).constFirst();
    if (kept)
        *clip = *kept;
    return bool(kept);
}

QVector<std::optional<TripClip>> TripCatalogue::find(const QVector<QFileInfo> &files)
{
    // Starts out all null, so a miss below only has to skip its slot and the indexes keep matching
    // files.
    QVector<std::optional<TripClip>> clips(files.size());
    if (!m_open)
        return clips;
    // One statement and one read lock for all: listing a card looks up
    // every clip on it at once.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // If no transaction can be begun, the look-ups still run, each under its own lock, and the
    // commit is skipped.
    const bool inTransaction = db.transaction();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT size, modified_ms, channel, event_folder, g_events, first_fix_ms, last_fix_ms, clock_start_ms, "
        "duration_ms, distance_m, max_speed_knot, speed_sum_knot, speed_samples, first_lat, first_lng, last_lat, "
        "last_lng FROM clips WHERE path = ?"));
    for (int i = 0; i < files.size(); ++i) {
        // store() writes clip.path as given, so a row is found only when that path equals the
        // absolute path used here.
        const QString path = files.at(i).absoluteFilePath();
        query.addBindValue(path);
        if (!query.exec() || !query.next())
            continue;
        // Indexes follow the SELECT list, not the table: channel is value(2) here but the table's
        // fourth column.
        const FileStamp kept{query.value(0).toLongLong(), query.value(1).toLongLong()};
        // Same size but another modification time is a miss too. The stale row stays until store()
        // replaces it.
        if (!(kept == FileStamp::of(files.at(i))))
            continue;
        TripClip clip;
        clip.path = path;
        clip.channel = clipChannelFromName(query.value(2).toString());
        clip.eventFolder = query.value(3).toBool();
        clip.gEvents = query.value(4).toBool();
        clip.firstFix = timeOf(query.value(5));
        clip.lastFix = timeOf(query.value(6));
        clip.clockStart = timeOf(query.value(7));
        clip.durationMs = query.value(8).toLongLong();
        clip.distanceM = query.value(9).toDouble();
        clip.maxSpeedKnot = query.value(10).toFloat();
        clip.speedSumKnot = query.value(11).toDouble();
        clip.speedSamples = query.value(12).toInt();
        clip.firstLat = query.value(13).toDouble();
        clip.firstLng = query.value(14).toDouble();
        clip.lastLat = query.value(15).toDouble();
        clip.lastLng = query.value(16).toDouble();
        clips[i] = clip;
    }
    // A SELECT still open would hold its read lock beyond the commit.
    query.finish();
    if (inTransaction)
        db.commit();
    return clips;
}

bool TripCatalogue::store(const QVector<CatalogueEntry> &entries)
{
    if (!m_open)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    // Values go in by position, so the 18 bound below must keep the order of CREATE TABLE. A new
    // column means changing the table, this list, the SELECT in find and kSchemaVersion together.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO clips VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?)"));
    for (const CatalogueEntry &entry : entries) {
        const TripClip &c = entry.clip;
        for (const QVariant &value :
             {QVariant(c.path), QVariant(entry.stamp.size), QVariant(entry.stamp.modifiedMs),
              QVariant(clipChannelName(c.channel)), QVariant(int(c.eventFolder)), QVariant(int(c.gEvents)),
              timeValue(c.firstFix), timeValue(c.lastFix), timeValue(c.clockStart), QVariant(c.durationMs),
              QVariant(c.distanceM), QVariant(double(c.maxSpeedKnot)), QVariant(c.speedSumKnot),
              QVariant(c.speedSamples), QVariant(c.firstLat), QVariant(c.firstLng), QVariant(c.lastLat),
              QVariant(c.lastLng)})
            query.addBindValue(value);
        if (!query.exec()) {
            qCWarning(lcTrips).noquote() << QStringLiteral("cannot keep %1 in the catalogue: %2")
                                                .arg(c.path, query.lastError().text());
            // If the third of five entries fails, the two already inserted are undone as well.
            db.rollback();
            return false;
        }
    }
    return db.commit();
}
