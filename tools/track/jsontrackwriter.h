#ifndef JSONTRACKWRITER_H
#define JSONTRACKWRITER_H

#include <QByteArray>

class QIODevice;
class VoFileInfoModel;

// The tracks as one JSON array of file objects, laid out as QJsonDocument
// indents them (keys in order), but written file by file and sample by
// sample: memory stays flat however long the recordings are.
class JsonTrackWriter
{
public:
    explicit JsonTrackWriter(QIODevice *out);

    void writeTrack(const VoFileInfoModel &model);
    // Closes the array; false when the device did not take everything.
    bool finish();

private:
    void key(const char *name, int depth);
    void string(const QString &text);
    void latin1String(const char *text);
    void utf8String(const QByteArray &text);
    void number(float value);
    // A string of a few Latin-1 characters.
    void shortString(const char *text);
    void flushBuffer(bool force);

    QIODevice *m_out;
    QByteArray m_buffer;
    bool m_first = true;
    bool m_ok = true;
};

#endif
