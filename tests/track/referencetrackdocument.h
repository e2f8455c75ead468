/*
 * Builds a whole GPX, KML or CSV track in memory from the samples of recordings. A Document writes
 * the head of its format when it is constructed, takes recordings through add or addTrip, and
 * closes the text and hands it over in finish. Both ways of adding gather sample pointers into
 * Pieces and pass them to writePieces, which picks the writer for the format. XML output goes
 * through a stream writer bound to the document's byte array, while CSV rows are appended to that
 * array directly. Samples are borrowed from their recordings and copied nowhere.
 */
#ifndef REFERENCETRACKDOCUMENT_H
#define REFERENCETRACKDOCUMENT_H

// The track files as they were written before they were streamed: through
// QXmlStreamWriter and QString::number, the whole text held, times parsed
// by QDateTime. Kept as the measure of the streamed writer's bytes.

#include <QDateTime>
#include <QStringList>
#include <QXmlStreamWriter>

#include "track/trackdocument.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace ReferenceTrack {

// The parsed date and time are taken over unchanged and only relabelled as UTC, so the local zone
// shifts nothing: 20240412011503 becomes 2024-04-12T01:15:03Z. Text that does not parse gives a
// null QDateTime, which callers test with isValid or print as an empty string.
inline QDateTime referenceUtcTime(const VoGPSModel &s)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(s.m_timeText), QStringLiteral("yyyyMMddHHmmss"));
    return time.isValid() ? QDateTime(time.date(), time.time(), Qt::UTC) : QDateTime();
}


// Fixed notation with six decimals, never an exponent: 35.0083333333 becomes 35.008333.
inline QString degrees(double value)
{
    return QString::number(value, 'f', 6);
}

// Keeps the order and returns the same pointers, so the recording must outlive the result. The GPX
// and KML writers filter through this; CSV rows do not.
inline QList<const VoGPSModel *> validSamples(const QList<const VoGPSModel *> &samples)
{
    QList<const VoGPSModel *> valid;
    for (const VoGPSModel *s : samples) {
        if (s->m_status == 'A')
            valid << s;
    }
    return valid;
}

// Leaves the gpx element open for the tracks that follow; writeEndDocument in finish closes it.
// Attributes and namespaces have to come before any child element, because they belong to the
// start tag.
inline void startGpx(QXmlStreamWriter *xml)
{
    xml->writeStartElement("gpx");
    xml->writeAttribute("version", "1.1");
    xml->writeAttribute("creator", "pelmora-track");
    xml->writeDefaultNamespace("http://www.topografix.com/GPX/1/1");
    // writeGpxSegment writes its gpxtpx: names as plain text, so the prefix has to be declared
    // here for them to resolve.
    xml->writeNamespace("http://www.garmin.com/xmlschemas/TrackPointExtension/v2", "gpxtpx");
}

// The samples of one recording that go into the document, in order.
struct Piece {
    // Only the CSV writer reads this, for the file path in each row.
    const VoFileInfoModel *recording;
    QList<const VoGPSModel *> samples;
};

// The trkseg element is written even if no sample has a fix, so a recording without a route still
// gives an empty segment.
inline void writeGpxSegment(QXmlStreamWriter *xml, const QList<const VoGPSModel *> &samples)
{
    xml->writeStartElement("trkseg");
    for (const VoGPSModel *s : validSamples(samples)) {
        xml->writeStartElement("trkpt");
        xml->writeAttribute("lat", degrees(s->wgsLat()));
        xml->writeAttribute("lon", degrees(s->wgsLng()));
        const QDateTime time = referenceUtcTime(*s);
        // A point without a usable time is kept and just lacks its time element.
        if (time.isValid())
            xml->writeTextElement("time", time.toString(Qt::ISODate));
        xml->writeStartElement("extensions");
        xml->writeStartElement("gpxtpx:TrackPointExtension");
        // Knots to metres per second, by 1852 metres a nautical mile and 3600 seconds an hour: 10
        // knots are written as 5.144.
        xml->writeTextElement("gpxtpx:speed", QString::number(s->m_speedKnot * 1852.0 / 3600.0, 'f', 3));
        xml->writeTextElement("gpxtpx:course", QString::number(s->m_heading, 'f', 2));
        // Closes TrackPointExtension, extensions and trkpt, in that order.
        xml->writeEndElement();
        xml->writeEndElement();
        xml->writeEndElement();
    }
    xml->writeEndElement();
}

// Each piece gets a segment of its own, so no line joins the end of one recording to the start of
// the next.
inline void writeGpxTrack(QXmlStreamWriter *xml, const QString &name, const QList<Piece> &pieces)
{
    xml->writeStartElement("trk");
    xml->writeTextElement("name", name);
    for (const Piece &piece : pieces)
        writeGpxSegment(xml, piece.samples);
    xml->writeEndElement();
}

// Leaves kml and Document open for the placemarks. The id given to the style is what each
// placemark's styleUrl, #route, points to.
inline void startKml(QXmlStreamWriter *xml)
{
    xml->writeStartElement("kml");
    xml->writeDefaultNamespace("http://www.opengis.net/kml/2.2");
    xml->writeStartElement("Document");
    xml->writeTextElement("name", "pelmora-track");
    // The route colour of the map pages, #4a7feb, as KML's aabbggrr.
    xml->writeStartElement("Style");
    xml->writeAttribute("id", "route");
    xml->writeStartElement("LineStyle");
    xml->writeTextElement("color", "ffeb7f4a");
    xml->writeTextElement("width", "4");
    xml->writeEndElement();
    xml->writeEndElement();
}

// A LineString needs two positions: a single fix is a Point, a recording
// without one writes nothing.
inline void writeKmlGeometry(QXmlStreamWriter *xml, const QList<const VoGPSModel *> &valid)
{
    // KML puts longitude first, the reverse of the CSV columns: 135.754167,35.008333.
    QStringList coordinates;
    for (const VoGPSModel *s : valid)
        coordinates << degrees(s->wgsLng()) + QLatin1Char(',') + degrees(s->wgsLat());
    if (coordinates.size() == 1) {
        xml->writeStartElement("Point");
        xml->writeTextElement("coordinates", coordinates.first());
        xml->writeEndElement();
    } else if (coordinates.size() > 1) {
        xml->writeStartElement("LineString");
        xml->writeTextElement("tessellate", "1");
        xml->writeTextElement("coordinates", coordinates.join(QLatin1Char(' ')));
        xml->writeEndElement();
    }
}

// One placemark; the route of each of several recordings is one line of
// its MultiGeometry, so the gaps between them are not drawn over.
inline void writeKmlPlacemark(QXmlStreamWriter *xml, const QString &name, const QList<Piece> &pieces)
{
    // Holds one entry for each piece, empty ones too, so the choice of MultiGeometry below depends
    // on the number of recordings and not on how many have a fix.
    QList<QList<const VoGPSModel *>> routes;
    QDateTime begin;
    QDateTime end;
    for (const Piece &piece : pieces) {
        routes << validSamples(piece.samples);
        if (routes.last().isEmpty())
            continue;
        // The begin comes from the first route whose first fix has a usable time. The end is
        // overwritten by every route that has fixes, so the last of them decides it, and if its
        // time is unusable the TimeSpan is left out.
        if (!begin.isValid())
            begin = referenceUtcTime(*routes.last().first());
        end = referenceUtcTime(*routes.last().last());
    }
    xml->writeStartElement("Placemark");
    xml->writeTextElement("name", name);
    if (begin.isValid() && end.isValid()) {
        xml->writeStartElement("TimeSpan");
        xml->writeTextElement("begin", begin.toString(Qt::ISODate));
        xml->writeTextElement("end", end.toString(Qt::ISODate));
        xml->writeEndElement();
    }
    xml->writeTextElement("styleUrl", "#route");
    if (routes.size() > 1)
        xml->writeStartElement("MultiGeometry");
    for (const QList<const VoGPSModel *> &route : qAsConst(routes))
        writeKmlGeometry(xml, route);
    if (routes.size() > 1)
        xml->writeEndElement();
    xml->writeEndElement();
}

// Quotes a field only if it holds a comma, a quote or a line feed, and doubles the quotes inside:
// a"b becomes "a""b". The copy is needed because replace changes the string it is called on.
inline QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

inline QByteArray csvRows(const VoFileInfoModel &recording, const QList<const VoGPSModel *> &samples)
{
    QByteArray csv;
    for (const VoGPSModel *s : samples) {
        const VoGPSModel::Position bd = s->bdPosition();
        // The order must match the header line written by the Document constructor. Speeds and
        // heading use seven significant digits without trailing zeros.
        const QStringList row{
            csvField(recording.filePath()),
            csvField(s->statusText()),
            // ISO 8601 UTC, as other programs' CSV readers take it; empty
            // where the recorder logged no usable time.
            referenceUtcTime(*s).toString(Qt::ISODate),
            degrees(s->wgsLat()),
            degrees(s->wgsLng()),
            degrees(bd.lat),
            degrees(bd.lng),
            QString::number(s->m_speedKnot, 'g', 7),
            QString::number(s->speedKmh(), 'g', 7),
            QString::number(s->m_heading, 'g', 7),
            QString::number(s->m_gx),
            QString::number(s->m_gy),
            QString::number(s->m_gz),
        };
        csv += row.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    return csv;
}

// Both pointers lead to the same document's buffer, and each format uses just one of them. The
// name has no place in CSV.
inline void writePieces(TrackFormat format, QXmlStreamWriter *xml, QByteArray *text, const QString &name,
                 const QList<Piece> &pieces)
{
    switch (format) {
    case TrackFormat::Gpx:
        writeGpxTrack(xml, name, pieces);
        break;
    case TrackFormat::Kml:
        writeKmlPlacemark(xml, name, pieces);
        break;
    case TrackFormat::Csv:
        for (const Piece &piece : pieces)
            *text += csvRows(*piece.recording, piece.samples);
        break;
    }
}


class Document
{
public:
    explicit Document(TrackFormat format)
        : m_format(format)
        , m_xml(&m_text)
    {
        // Set before the first element, so that the whole document is indented alike.
        m_xml.setAutoFormatting(true);
        switch (m_format) {
        case TrackFormat::Gpx:
            m_xml.writeStartDocument();
            startGpx(&m_xml);
            break;
        case TrackFormat::Kml:
            m_xml.writeStartDocument();
            startKml(&m_xml);
            break;
        case TrackFormat::Csv:
            m_text = "file,status,time,wgs_lat,wgs_lng,bd_lat,bd_lng,speed_knot,speed_kmh,heading,gx,gy,gz\n";
            break;
        }
    }

    // Takes the samples from firstSample up to but not including endSample; a negative end means
    // all the rest. Both bounds are clamped: of 100 samples, 90 to 200 gives 90 to 99. An empty
    // range still writes a track or placemark with the file name.
    void add(const VoFileInfoModel &recording, int firstSample = 0, int endSample = -1)
    {
        const QVector<VoGPSModel> &all = recording.samples();
        const int end = endSample < 0 ? all.size() : qMin(endSample, all.size());
        Piece piece{&recording, {}};
        for (int i = qMax(firstSample, 0); i < end; ++i)
            piece.samples << &all.at(i);
        writePieces(m_format, &m_xml, &m_text, recording.fileName(), {piece});
    }

    // Writes the clips as one track or placemark under the given name, one piece for each clip in
    // list order.
    void addTrip(const QString &name, const QList<const VoFileInfoModel *> &clips)
    {
        QList<Piece> pieces;
        for (const VoFileInfoModel *clip : clips) {
            pieces << Piece{clip, {}};
            for (const VoGPSModel &s : clip->samples())
                pieces.last().samples << &s;
        }
        writePieces(m_format, &m_xml, &m_text, name, pieces);
    }

    // To be called once, after the last recording: writeEndDocument closes every element still
    // open, and anything added later would fall outside the root.
    QByteArray finish()
    {
        if (m_format != TrackFormat::Csv)
            m_xml.writeEndDocument();
        return m_text;
    }

private:
    TrackFormat m_format;
    // Declared before m_xml, which is constructed with its address and writes into it.
    QByteArray m_text;
    QXmlStreamWriter m_xml;
};

} // namespace ReferenceTrack

#endif
