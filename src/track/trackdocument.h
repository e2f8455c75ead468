#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamWriter>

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

// A track file of several recordings, added in the order they are to
// appear. Positions are the recorded WGS-84 ones; GPX and KML hold the valid
// ('A') samples only, CSV every sample. The one writer of each format, for
// the track tool and the viewer's exports alike.
class TrackDocument
{
public:
    explicit TrackDocument(TrackFormat format);

    // The samples firstSample up to (not including) endSample; -1 for the
    // end, so that by default the whole recording is added.
    void add(const VoFileInfoModel &recording, int firstSample = 0, int endSample = -1);
    // Several clips as one track named name: in GPX one segment per clip,
    // in KML one line per clip, in CSV the rows of each.
    void addTrip(const QString &name, const QList<const VoFileInfoModel *> &clips);
    // The whole document; nothing can be added afterwards.
    QByteArray finish();

private:
    TrackFormat m_format;
    QByteArray m_text;
    QXmlStreamWriter m_xml;
};

// Writes the recordings' tracks to path through a temporary file renamed
// into place, so that a failed export leaves no file behind and an existing
// one as it was. On failure error says why.
bool saveTrackFile(const QString &path, TrackFormat format, const QList<const VoFileInfoModel *> &recordings,
                   QString *error);
// The same for the clips of one trip, as one track named name.
bool saveTripFile(const QString &path, TrackFormat format, const QString &name,
                  const QList<const VoFileInfoModel *> &clips, QString *error);
