#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

#include "track/vogpsmodel.h"

class QIODevice;
class VoFileInfoModel;

enum class TrackFormat {
    // GPX 1.1: one track per recording, speed (m/s) and course in Garmin's
    // TrackPointExtension.
    Gpx,
    // KML 2.2: one placemark per recording with a LineString of its route.
    Kml,
    // One row per sample, with a header row.
    Csv,
};

// "gpx", "kml" or "csv" to the format; false for anything else.
bool trackFormatFromName(const QString &name, TrackFormat *format);
// The file name extension of a format, without the dot.
QString trackFormatSuffix(TrackFormat format);

// What a track file takes of a recording: its names and samples. A copy
// shares the samples, so a worker may write from one while the window lets
// the model go.
struct TrackSource {
    TrackSource(const VoFileInfoModel &model);
    QString fileName;
    QString filePath;
    QVector<VoGPSModel> samples;
};

QList<TrackSource> trackSources(const QList<const VoFileInfoModel *> &models);

// A track file of several recordings, added in the order they are to
// appear. Positions are the recorded WGS-84 ones; GPX and KML hold the valid
// ('A') samples only, CSV every sample; times are UTC. The one writer of
// each format, for the track tool and the viewer's exports alike. The text
// goes to the device as it is made, so memory does not grow with the
// document.
class TrackDocument
{
public:
    // out stays the caller's and open for writing until finish().
    TrackDocument(TrackFormat format, QIODevice *out);

    // Told after each recording written how many are written; once it
    // returns false nothing more is written and finish() fails.
    void setProgress(const std::function<bool(int done)> &progress) { m_progress = progress; }

    // The samples firstSample up to (not including) endSample; -1 for the
    // end, so that by default the whole recording is added.
    void add(const TrackSource &recording, int firstSample = 0, int endSample = -1);
    // Several clips as one track named name: in GPX one segment per clip,
    // in KML one line per clip, in CSV the rows of each.
    void addTrip(const QString &name, const QList<TrackSource> &clips);
    // Ends the document; nothing can be added afterwards. False when the
    // device did not take all of it.
    bool finish();

    struct Piece;

private:
    void writePieces(const QString &name, const QList<Piece> &pieces);
    void writeGpxTrack(const QString &name, const QList<Piece> &pieces);
    void writeGpxPoint(const VoGPSModel &sample);
    void writeKmlPlacemark(const QString &name, const QList<Piece> &pieces);
    void writeCsvRows(const Piece &piece);
    // A start tag; attributes may be appended to the buffer right after.
    void open(const char *tag, const char *attributes = "");
    void startText(const char *tag);
    void endText(const char *tag);
    void textElement(const char *tag, const QByteArray &text);
    void close(const char *tag);
    void pieceWritten();
    void flush(bool force);

    TrackFormat m_format;
    QIODevice *m_out;
    QByteArray m_buffer;
    // The XML outline: elements open, and whether the last start tag
    // still waits for its '>' (an element without content ends as "/>").
    int m_depth = 0;
    bool m_startTagOpen = false;
    bool m_ok = true;
    std::function<bool(int)> m_progress;
    int m_piecesWritten = 0;
    bool m_stopped = false;
};

// Called after each recording written with how many are done; an export
// stops when it returns false.
using ExportProgress = std::function<bool(int done)>;

// Writes the recordings' tracks to path through a temporary file renamed
// into place, so that a failed or stopped export leaves no file behind and
// an existing one as it was. On failure error says why (empty when progress
// stopped it).
bool saveTrackFile(const QString &path, TrackFormat format, const QList<TrackSource> &recordings,
                   QString *error, const ExportProgress &progress = ExportProgress());
// The same for the clips of one trip, as one track named name.
bool saveTripFile(const QString &path, TrackFormat format, const QString &name,
                  const QList<TrackSource> &clips, QString *error,
                  const ExportProgress &progress = ExportProgress());
