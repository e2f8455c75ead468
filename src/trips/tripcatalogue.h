#ifndef TRIPCATALOGUE_H
#define TRIPCATALOGUE_H

#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

#include "trips/tripclip.h"

// A file as it was when its clip was read: a change of either means it is
// read again.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedMs = -1;

    static FileStamp of(const QFileInfo &file);
    bool operator==(const FileStamp &other) const
    {
        return size == other.size && modifiedMs == other.modifiedMs;
    }
};

struct CatalogueEntry {
    TripClip clip;
    FileStamp stamp;
};

// The clips read so far, kept in an SQLite database between runs so that a
// card opened again shows its trips without reading its files. Only this
// program's own database of this schema is used: anything else at the path
// (a damaged file, another program's database, an older schema) is moved
// aside to path + ".bad" and a new one made. Used by one thread.
class TripCatalogue
{
public:
    explicit TripCatalogue(const QString &path);
    ~TripCatalogue();
    TripCatalogue(const TripCatalogue &) = delete;
    TripCatalogue &operator=(const TripCatalogue &) = delete;

    // False when no database could be opened or made there; the catalogue
    // then finds nothing and keeps nothing.
    bool isOpen() const;
    // The database was made anew when it was opened (none there, or what
    // was there moved aside).
    bool wasRebuilt() const;

    // The clip kept for file, when the file's size and modification time
    // are still those it was read with.
    bool find(const QFileInfo &file, TripClip *clip);
    // The clips kept for files, as find, in one read of the database: the
    // clip of files[i] at i, null where none is kept.
    QVector<std::optional<TripClip>> find(const QVector<QFileInfo> &files);
    // Keeps the entries, replacing what was kept for their paths, in one
    // transaction: all or none.
    bool store(const QVector<CatalogueEntry> &entries);

private:
    QSqlDatabase connect();
    bool openExisting();
    bool create();
    void close();

    QString m_path;
    QString m_connection;
    bool m_open = false;
    bool m_rebuilt = false;
};

#endif
