#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file written whole or not at all. The data goes to a temporary file in
// the destination's folder, and commit() renames it into place; a failure,
// or closing or destroying the object before commit(), removes it and
// leaves the destination as it was. errorString() gives the system's reason
// ("No space left on device").
class SafeFile : public QIODevice
{
    Q_OBJECT

public:
    enum Destination {
        // A file the user named: a link there is followed, a device or pipe
        // there (/dev/stdout) is written in place and never replaced, an
        // existing file keeps its permissions, and the data reaches the
        // disk before the rename.
        ChosenFile,
        // A file of ours in a folder of ours: whatever is there, a link
        // included, is replaced and no link is followed. Not synced: such a
        // file is made anew whenever it is needed.
        OwnFile,
    };

    SafeFile(const QString &path, Destination destination, QObject *parent = nullptr);
    ~SafeFile() override;

    // Write-only.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override;
    bool commit();

    // The whole of data to path; on failure error says why.
    static bool save(const QString &path, Destination destination, const QByteArray &data, QString *error);
    // Creates a new file in folder named stem + suffix, or stem + "_2" +
    // suffix, "_3"… where the name is taken, and writes data to it. An
    // existing name, a link among them, is never opened, so nothing already
    // there changes; a failed write removes the new file. Returns the path
    // written, or an empty string with error saying why.
    static QString saveNew(const QString &folder, const QString &stem, const QString &suffix, const QByteArray &data,
                           QString *error);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(int code);
    void discard();

    QString m_path;
    Destination m_destination;
    // Empty while writing in place.
    QByteArray m_temporary;
    QByteArray m_target;
    int m_fd = -1;
    bool m_failed = false;
};
