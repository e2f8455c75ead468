/*
 * Writes recordings as GPX, KML or CSV, building the text in a buffer that is passed to the output
 * device in chunks. The constructor writes the head of the document, add and addTrip write the
 * samples as pieces, and finish closes the open elements and flushes the rest. A progress callback
 * can stop the work after a piece; from then on nothing more is added and finish returns false.
 * The save functions at the end run this sequence on a SafeFile and commit it only if finish
 * succeeds.
 */
#include "track/trackdocument.h"

#include "storage/safefile.h"
#include "track/tracktext.h"
#include "track/tracktime.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

#include <cstring>

#include <QIODevice>

namespace {

// Once the buffer reaches this size, the next flush writes it out, forced or not.
const int bufferLimit = 64 * 1024;
// QXmlStreamWriter's automatic formatting: four spaces a level.
const int indentWidth = 4;

void appendDegrees(QByteArray *out, double value)
{
    appendFixed(out, value, 6);
}

// The sample's time in ISO 8601; false when it logged none that is valid.
bool appendTime(QByteArray *out, const VoGPSModel &s)
{
    TrackTime time;
    if (!readTrackTime(s.m_timeText, &time))
        return false;
    appendIsoTime(out, time);
    return true;
}

// Quotes a field only when it holds a comma, a quote or a newline, and doubles inner quotes: a"b
// becomes "a""b".
QByteArray csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text.toUtf8();
    return '"' + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")).toUtf8() + '"';
}

} // namespace

// The samples firstSample up to endSample of one recording.
struct TrackDocument::Piece {
    // Borrowed: a piece is used only during the add or addTrip call that made it, while the
    // caller's recording is alive.
    const TrackSource *recording;
    int first;
    int end;

    const VoGPSModel &at(int i) const { return recording->samples.at(i); }
    bool isValid(int i) const { return at(i).m_status == 'A'; }
};

TrackSource::TrackSource(const VoFileInfoModel &model)
    : fileName(model.fileName())
    , filePath(model.filePath())
    , samples(model.samples())
{
}

QList<TrackSource> trackSources(const QList<const VoFileInfoModel *> &models)
{
    QList<TrackSource> sources;
    for (const VoFileInfoModel *model : models)
        sources << TrackSource(*model);
    return sources;
}

// Matches the bare suffix in any case, so "GPX" works and ".gpx" does not. Without a match *format
// is left as it was.
bool trackFormatFromName(const QString &name, TrackFormat *format)
{
    for (TrackFormat candidate : {TrackFormat::Gpx, TrackFormat::Kml, TrackFormat::Csv}) {
        if (name.compare(trackFormatSuffix(candidate), Qt::CaseInsensitive) == 0) {
            *format = candidate;
            return true;
        }
    }
    return false;
}

QString trackFormatSuffix(TrackFormat format)
{
    switch (format) {
    case TrackFormat::Gpx:
        return QStringLiteral("gpx");
    case TrackFormat::Kml:
        return QStringLiteral("kml");
    case TrackFormat::Csv:
        break;
    }
    return QStringLiteral("csv");
}

TrackDocument::TrackDocument(TrackFormat format, QIODevice *out)
    : m_format(format)
    , m_out(out)
{
    // The spare room is for text added after the limit is passed but before the next flush.
    m_buffer.reserve(bufferLimit + 4096);
    switch (m_format) {
    case TrackFormat::Gpx:
        m_buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        // Attributes are appended straight after the tag name, so the string must begin with its
        // own space. This element stays open until finish().
        open("gpx", " version=\"1.1\" creator=\"pelmora-track\" xmlns=\"http://www.topografix.com/GPX/1/1\""
                    " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"");
        break;
    case TrackFormat::Kml:
        m_buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        open("kml", " xmlns=\"http://www.opengis.net/kml/2.2\"");
        // Document and kml both stay open for the placemarks; only the style is closed here.
        open("Document");
        textElement("name", "pelmora-track");
        // The route colour of the map pages, #4a7feb, as KML's aabbggrr.
        open("Style", " id=\"route\"");
        open("LineStyle");
        textElement("color", "ffeb7f4a");
        textElement("width", "4");
        close("LineStyle");
        close("Style");
        break;
    case TrackFormat::Csv:
        m_buffer += "file,status,time,wgs_lat,wgs_lng,bd_lat,bd_lng,speed_knot,speed_kmh,heading,gx,gy,gz\n";
        break;
    }
}

// Leaves the start tag without its '>' so that close() can still turn an empty element into
// "<tag/>". Whatever is written next inside the element must first add the '>' and clear
// m_startTagOpen.
void TrackDocument::open(const char *tag, const char *attributes)
{
    if (m_startTagOpen)
        m_buffer += '>';
    m_buffer += '\n';
    m_buffer.append(m_depth * indentWidth, ' ');
    m_buffer += '<';
    m_buffer += tag;
    m_buffer += attributes;
    m_startTagOpen = true;
    ++m_depth;
}

// Ends its own start tag at once, since the text must follow on the same line without added white
// space. m_depth does not change, so this pairs with endText() and not with close().
void TrackDocument::startText(const char *tag)
{
    if (m_startTagOpen)
        m_buffer += '>';
    m_startTagOpen = false;
    m_buffer += '\n';
    m_buffer.append(m_depth * indentWidth, ' ');
    m_buffer += '<';
    m_buffer += tag;
    m_buffer += '>';
}

void TrackDocument::endText(const char *tag)
{
    m_buffer += "</";
    m_buffer += tag;
    m_buffer += '>';
}

// The text goes in as it is: a caller with free text must escape it first, as writeKmlPlacemark
// does with the name.
void TrackDocument::textElement(const char *tag, const QByteArray &text)
{
    startText(tag);
    m_buffer += text;
    endText(tag);
}

// No stack of names is kept, so the caller must pass the tag that was opened last. An element with
// no content, such as a segment without valid fixes, comes out as "<trkseg/>".
void TrackDocument::close(const char *tag)
{
    --m_depth;
    if (m_startTagOpen) {
        m_buffer += "/>";
        m_startTagOpen = false;
        return;
    }
    m_buffer += '\n';
    m_buffer.append(m_depth * indentWidth, ' ');
    m_buffer += "</";
    m_buffer += tag;
    m_buffer += '>';
}

void TrackDocument::flush(bool force)
{
    if (!force && m_buffer.size() < bufferLimit)
        return;
    // The write stands before m_ok in the condition so that it still runs after an earlier
    // failure. One short or failed write keeps m_ok false to the end, where finish() reports it.
    m_ok = m_out->write(m_buffer) == m_buffer.size() && m_ok;
    m_buffer.clear();
}

// Called once after each piece, including one without valid samples, so the count passed to the
// callback matches the recordings handled so far.
void TrackDocument::pieceWritten()
{
    flush(false);
    ++m_piecesWritten;
    if (m_progress && !m_progress(m_piecesWritten))
        m_stopped = true;
}

// Written in one piece, with the outline open() and close() would give it:
// this runs for every fix. Its values are floats, a few dozen characters
// at most, so the text stays far within its room.
void TrackDocument::writeGpxPoint(const VoGPSModel &s)
{
    char text[1024];
    char *const end = text + sizeof text;
    char *p = text;
    // The point bypasses open(), so it has to end the pending "<trkseg" itself.
    if (m_startTagOpen)
        *p++ = '>';
    m_startTagOpen = false;
    // Both helpers take string literals by reference to array: sizeof then gives the length with
    // its final zero, which is left out. A plain pointer would give the wrong size.
    const auto line = [&p](int depth, const auto &tag) {
        *p++ = '\n';
        memset(p, ' ', size_t(depth * indentWidth));
        p += depth * indentWidth;
        memcpy(p, tag, sizeof tag - 1);
        p += sizeof tag - 1;
    };
    const auto literal = [&p](const auto &bytes) {
        memcpy(p, bytes, sizeof bytes - 1);
        p += sizeof bytes - 1;
    };
    line(m_depth, "<trkpt lat=\"");
    p = writeFixed(p, end, s.wgsLat(), 6);
    literal("\" lon=\"");
    p = writeFixed(p, end, s.wgsLng(), 6);
    literal("\">");
    TrackTime time;
    if (readTrackTime(s.m_timeText, &time)) {
        line(m_depth + 1, "<time>");
        p = writeIsoTime(p, time);
        literal("</time>");
    }
    line(m_depth + 1, "<extensions>");
    line(m_depth + 2, "<gpxtpx:TrackPointExtension>");
    line(m_depth + 3, "<gpxtpx:speed>");
    // Knots to metres per second: 10 knots give 5.144.
    p = writeFixed(p, end, s.m_speedKnot * 1852.0 / 3600.0, 3);
    literal("</gpxtpx:speed>");
    line(m_depth + 3, "<gpxtpx:course>");
    p = writeFixed(p, end, s.m_heading, 2);
    literal("</gpxtpx:course>");
    line(m_depth + 2, "</gpxtpx:TrackPointExtension>");
    line(m_depth + 1, "</extensions>");
    line(m_depth, "</trkpt>");
    m_buffer.append(text, int(p - text));
}

// Writes one track with a segment for each piece, so that separate recordings are not joined by a
// line. Void samples are skipped without splitting the segment.
void TrackDocument::writeGpxTrack(const QString &name, const QList<Piece> &pieces)
{
    open("trk");
    startText("name");
    appendXmlText(&m_buffer, name);
    endText("name");
    for (const Piece &piece : pieces) {
        open("trkseg");
        for (int i = piece.first; i < piece.end; ++i) {
            if (!piece.isValid(i))
                continue;
            writeGpxPoint(piece.at(i));
            // Checked after each point, so a long recording does not pile up in memory.
            flush(false);
        }
        close("trkseg");
        pieceWritten();
        // The elements are left open: a stopped document is given up, and finish() does not
        // complete it.
        if (m_stopped)
            return;
    }
    close("trk");
}

// One placemark; the route of each of several recordings is one line of
// its MultiGeometry, so the gaps between them are not drawn over. A
// LineString needs two positions: a single fix is a Point, a recording
// without one writes nothing.
void TrackDocument::writeKmlPlacemark(const QString &name, const QList<Piece> &pieces)
{
    // The span runs from the first valid sample of the first recording
    // with one to the last of the last.
    QByteArray begin;
    QByteArray end;
    bool beginValid = false;
    bool endValid = false;
    for (const Piece &piece : pieces) {
        int first = piece.first;
        while (first < piece.end && !piece.isValid(first))
            ++first;
        if (first >= piece.end)
            continue;
        int last = piece.end - 1;
        // Needs no lower bound, because the sample at first is known to be valid.
        while (!piece.isValid(last))
            --last;
        // While no start time could be read, the next recording with a valid sample is tried. The
        // end time is instead replaced by each such recording, so an unreadable time in the last
        // one drops the whole span.
        if (!beginValid) {
            begin.clear();
            beginValid = appendTime(&begin, piece.at(first));
        }
        end.clear();
        endValid = appendTime(&end, piece.at(last));
    }
    QByteArray text;
    appendXmlText(&text, name);
    open("Placemark");
    textElement("name", text);
    if (beginValid && endValid) {
        open("TimeSpan");
        textElement("begin", begin);
        textElement("end", end);
        close("TimeSpan");
    }
    // Refers to the style with id "route" that the constructor wrote.
    textElement("styleUrl", "#route");
    // Depends on the number of pieces, not on how many have fixes; the same test closes the
    // element below.
    if (pieces.size() > 1)
        open("MultiGeometry");
    for (const Piece &piece : pieces) {
        int valid = 0;
        text.clear();
        for (int i = piece.first; i < piece.end; ++i) {
            if (!piece.isValid(i))
                continue;
            // Tests the count before raising it, so the space goes between positions only and
            // valid ends as the number of positions.
            if (valid++)
                text += ' ';
            // KML puts longitude before latitude, unlike the CSV columns.
            appendDegrees(&text, piece.at(i).wgsLng());
            text += ',';
            appendDegrees(&text, piece.at(i).wgsLat());
        }
        if (valid == 1) {
            open("Point");
            textElement("coordinates", text);
            close("Point");
        } else if (valid > 1) {
            open("LineString");
            textElement("tessellate", "1");
            textElement("coordinates", text);
            close("LineString");
        }
        pieceWritten();
        if (m_stopped)
            return;
    }
    if (pieces.size() > 1)
        close("MultiGeometry");
    close("Placemark");
}

// Writes a row for each sample, void ones included, unlike the GPX and KML writers. The order of
// the fields must match the header line from the constructor.
void TrackDocument::writeCsvRows(const Piece &piece)
{
    // Quoted once per piece, as the path is the same in all of its rows.
    const QByteArray file = csvField(piece.recording->filePath);
    for (int i = piece.first; i < piece.end; ++i) {
        const VoGPSModel &s = piece.at(i);
        m_buffer += file;
        m_buffer += ',';
        // The two usual states are written as their letter; any other goes in as text, which may
        // need quoting.
        if (s.m_status == 'A' || s.m_status == 'V')
            m_buffer += s.m_status;
        else
            m_buffer += csvField(s.statusText());
        m_buffer += ',';
        // ISO 8601 UTC, as other programs' CSV readers take it; empty
        // where the recorder logged no usable time.
        appendTime(&m_buffer, s);
        const VoGPSModel::Position bd = s.bdPosition();
        for (double degrees : {s.wgsLat(), s.wgsLng(), bd.lat, bd.lng}) {
            m_buffer += ',';
            appendDegrees(&m_buffer, degrees);
        }
        for (float value : {s.m_speedKnot, s.speedKmh(), s.m_heading}) {
            m_buffer += ',';
            appendSignificant(&m_buffer, value, 7);
        }
        for (int count : {int(s.m_gx), int(s.m_gy), int(s.m_gz)}) {
            m_buffer += ',';
            appendInteger(&m_buffer, count);
        }
        m_buffer += '\n';
        flush(false);
    }
    pieceWritten();
}

// Does nothing once stopped, so a caller may go on adding recordings without checking.
void TrackDocument::writePieces(const QString &name, const QList<Piece> &pieces)
{
    if (m_stopped)
        return;
    switch (m_format) {
    case TrackFormat::Gpx:
        writeGpxTrack(name, pieces);
        break;
    case TrackFormat::Kml:
        writeKmlPlacemark(name, pieces);
        break;
    case TrackFormat::Csv:
        for (const Piece &piece : pieces) {
            writeCsvRows(piece);
            if (m_stopped)
                return;
        }
        break;
    }
}

void TrackDocument::add(const TrackSource &recording, int firstSample, int endSample)
{
    const int size = recording.samples.size();
    // A negative endSample means up to the last sample, and both bounds are clamped: -5 and 250 on
    // 100 samples give 0 to 100. A start at or past the end gives an empty piece, which is still
    // counted as written.
    const int end = endSample < 0 ? size : qMin(endSample, size);
    writePieces(recording.fileName, {Piece{&recording, qMax(firstSample, 0), end}});
}

// All clips share one name and become one track or placemark, where separate add() calls would
// give one each.
void TrackDocument::addTrip(const QString &name, const QList<TrackSource> &clips)
{
    QList<Piece> pieces;
    for (const TrackSource &clip : clips)
        pieces << Piece{&clip, 0, int(clip.samples.size())};
    writePieces(name, pieces);
}

// Must come last. The text still in the buffer reaches the device only here, and the result covers
// all writes since the start.
bool TrackDocument::finish()
{
    if (m_stopped)
        return false;
    if (m_format != TrackFormat::Csv) {
        // Depth tells which tag is left: after complete pieces GPX stands at 1, while KML stands
        // at 2 and closes Document before kml.
        while (m_depth > 0)
            close(m_depth == 1 ? (m_format == TrackFormat::Gpx ? "gpx" : "kml") : "Document");
        m_buffer += '\n';
    }
    flush(true);
    return m_ok;
}

namespace {

bool save(const QString &path, TrackFormat format, const std::function<void(TrackDocument *)> &write,
          QString *error, const ExportProgress &progress)
{
    SafeFile file(path, SafeFile::ChosenFile);
    bool stopped = false;
    if (file.open(QIODevice::WriteOnly)) {
        TrackDocument document(format, &file);
        if (progress) {
            document.setProgress([&](int done) {
                // Remembered outside the document so that a stop can be told from a failed write
                // below.
                stopped = !progress(done);
                return !stopped;
            });
        }
        write(&document);
        // The order matters: finish() flushes the last text, and only a complete document may be
        // committed.
        if (document.finish() && file.commit())
            return true;
    }
    // Stopped, the file is removed unwritten: nothing went wrong.
    *error = stopped ? QString() : file.errorString();
    return false;
}

} // namespace

bool saveTrackFile(const QString &path, TrackFormat format, const QList<TrackSource> &recordings,
                   QString *error, const ExportProgress &progress)
{
    // The callback counts recordings across the separate add() calls, since they all go into one
    // document.
    return save(path, format, [&](TrackDocument *document) {
        for (const TrackSource &recording : recordings)
            document->add(recording);
    }, error, progress);
}

bool saveTripFile(const QString &path, TrackFormat format, const QString &name,
                  const QList<TrackSource> &clips, QString *error, const ExportProgress &progress)
{
    return save(path, format, [&](TrackDocument *document) { document->addTrip(name, clips); }, error, progress);
}
