#include "jsontrackwriter.h"
#include "track/routepoints.h"

#include <charconv>
#include <cstring>

#include <QIODevice>

#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace {

const int bufferLimit = 64 * 1024;

// Doubles in their shortest round-trip form, as QJsonDocument writes them.
char *writeNumber(char *out, char *end, double value)
{
    return std::to_chars(out, end, value).ptr;
}

// A G count as that double: whole and below 10^5 (where the exponent form
// would be shorter), so its digits, at a fraction of the cost.
char *writeNumber(char *out, char *end, qint16 count)
{
    return std::to_chars(out, end, int(count)).ptr;
}

// Floats as their shortest decimal, so 23.15 reads 23.15 and not 23.149999.
char *writeNumber(char *out, char *end, float value)
{
    return std::to_chars(out, end, value).ptr;
}

template <size_t N>
char *writeLiteral(char *out, const char (&text)[N])
{
    memcpy(out, text, N - 1);
    return out + N - 1;
}

// A sample's key after the comma and line break that end the field before.
template <size_t N>
char *writeSampleKey(char *out, const char (&name)[N])
{
    out = writeLiteral(out, ",\n                \"");
    out = writeLiteral(out, name);
    return writeLiteral(out, "\": ");
}

template <size_t N, typename Value>
char *writeSampleField(char *out, char *end, const char (&name)[N], Value value)
{
    return writeNumber(writeSampleKey(out, name), end, value);
}

// A number written once and copied for another field of the same value:
// outside China a sample's BD-09 position is the one recorded.
struct NumberText {
    double value;
    const char *begin;
    char *end;

    char *writeAs(char *out, char *last, double other) const
    {
        if (memcmp(&other, &value, sizeof value) != 0)
            return writeNumber(out, last, other);
        memcpy(out, begin, size_t(end - begin));
        return out + (end - begin);
    }
};

// A sample's status and time are Latin-1 text of a few characters; those
// that need neither an escape nor UTF-8 are copied as they are.
bool isPlainAscii(const char *text)
{
    for (const char *c = text; *c; ++c) {
        if (uchar(*c) < 0x20 || uchar(*c) >= 0x80 || *c == '"' || *c == '\\')
            return false;
    }
    return true;
}

} // namespace

JsonTrackWriter::JsonTrackWriter(QIODevice *out)
    : m_out(out)
{
    m_buffer.reserve(bufferLimit + 4096);
    m_buffer += "[\n";
}

// Made whole and appended once: a key is written thirteen times a sample.
// The keys are this writer's own short names, four levels deep at most.
void JsonTrackWriter::key(const char *name, int depth)
{
    char text[64];
    const size_t length = strlen(name);
    const int indent = 4 * depth;
    Q_ASSERT(length + size_t(indent) + 4 <= sizeof text);
    memset(text, ' ', size_t(indent));
    text[indent] = '"';
    memcpy(text + indent + 1, name, length);
    memcpy(text + indent + 1 + length, "\": ", 3);
    m_buffer.append(text, indent + int(length) + 4);
}

void JsonTrackWriter::string(const QString &text)
{
    utf8String(text.toUtf8());
}

// The letters of the record (status, time) are Latin-1: most are ASCII
// and need no conversion of their own.
void JsonTrackWriter::latin1String(const char *text)
{
    for (const char *c = text; *c; ++c) {
        if (uchar(*c) >= 0x80) {
            string(QString::fromLatin1(text));
            return;
        }
    }
    utf8String(QByteArray::fromRawData(text, int(strlen(text))));
}

void JsonTrackWriter::utf8String(const QByteArray &text)
{
    m_buffer += '"';
    // Bytes that need no escape go in runs: a route's point list is
    // megabytes of them.
    const char *run = text.constData();
    const char *end = run + text.size();
    for (const char *p = run; p < end; ++p) {
        const char c = *p;
        if (c != '"' && c != '\\' && uchar(c) >= 0x20)
            continue;
        m_buffer.append(run, int(p - run));
        run = p + 1;
        if (c == '"' || c == '\\') {
            m_buffer += '\\';
            m_buffer += c;
        } else {
            static const char hex[] = "0123456789abcdef";
            m_buffer += "\\u00";
            m_buffer += hex[uchar(c) >> 4];
            m_buffer += hex[uchar(c) & 15];
        }
    }
    m_buffer.append(run, int(end - run));
    m_buffer += '"';
}

void JsonTrackWriter::number(float value)
{
    char text[32];
    m_buffer.append(text, int(writeNumber(text, text + sizeof text, value) - text));
}

void JsonTrackWriter::shortString(const char *text)
{
    if (!isPlainAscii(text)) {
        latin1String(text);
        return;
    }
    m_buffer += '"';
    m_buffer += text;
    m_buffer += '"';
}

void JsonTrackWriter::flushBuffer(bool force)
{
    if (!force && m_buffer.size() < bufferLimit)
        return;
    m_ok = m_out->write(m_buffer) == m_buffer.size() && m_ok;
    m_buffer.clear();
}

void JsonTrackWriter::writeTrack(const VoFileInfoModel &model)
{
    if (!m_first)
        m_buffer += ",\n";
    m_first = false;
    m_buffer += "    {\n";
    const auto field = [this](const char *name, const QString &text) {
        key(name, 2);
        string(text);
        m_buffer += ",\n";
    };
    // A route's point list, megabytes of ASCII that needs no escape (digits,
    // letters and punctuation of its own): written as it is, past the buffer.
    const auto route = [this](const char *name, const QByteArray &points) {
        key(name, 2);
        m_buffer += '"';
        flushBuffer(true);
        m_ok = m_out->write(points) == points.size() && m_ok;
        m_buffer += "\",\n";
    };
    // Outside China the two lists are one.
    bool recordedToo = false;
    const QByteArray baidu = routePointBytes(model.samples(), RouteDatum::Baidu, &recordedToo);
    field("averageSpeedKmhText", model.averageSpeedKmhText());
    key("averageSpeedKnot", 2);
    number(model.averageSpeed());
    m_buffer += ",\n";
    field("averageSpeedKnotText", model.averageSpeedKnotText());
    route("baiduPointList", baidu);
    field("distanceKmText", model.distanceKmText());
    key("distanceMetres", 2);
    number(model.distance());
    m_buffer += ",\n";
    field("distanceMileText", model.distanceMileText());
    field("file", model.filePath());
    field("format", model.trackFormat());
    route("googlePointList", recordedToo ? baidu : routePointBytes(model.samples(), RouteDatum::Wgs84));
    key("hasGsensor", 2);
    m_buffer += model.m_hasGsensor ? "true,\n" : "false,\n";
    key("samples", 2);
    m_buffer += "[\n";
    const QVector<VoGPSModel> &samples = model.samples();
    for (const VoGPSModel &s : samples) {
        const VoGPSModel::Position bd = s.bdPosition();
        // Written in one piece: this runs for every sample, the text of
        // thirteen keys and values.
        char text[1024];
        char *const end = text + sizeof text;
        char *p = writeLiteral(text, "            {\n                \"bdLat\": ");
        const NumberText bdLat{bd.lat, p, writeNumber(p, end, bd.lat)};
        p = writeSampleKey(bdLat.end, "bdLng");
        const NumberText bdLng{bd.lng, p, writeNumber(p, end, bd.lng)};
        p = writeSampleField(bdLng.end, end, "gx", s.m_gx);
        p = writeSampleField(p, end, "gy", s.m_gy);
        p = writeSampleField(p, end, "gz", s.m_gz);
        p = writeSampleField(p, end, "heading", s.m_heading);
        p = writeSampleField(p, end, "speedKmh", s.speedKmh());
        p = writeSampleField(p, end, "speedKnot", s.m_speedKnot);
        p = writeSampleKey(p, "status");
        m_buffer.append(text, int(p - text));
        const char status[2] = {s.m_status, '\0'};
        shortString(status);
        // The rest goes after the text above, which keeps the BD-09 numbers.
        char *const rest = p;
        p = writeSampleKey(rest, "time");
        m_buffer.append(rest, int(p - rest));
        shortString(s.m_timeText);
        p = writeSampleKey(rest, "wgsLat");
        p = bdLat.writeAs(p, end, s.wgsLat());
        p = writeSampleKey(p, "wgsLng");
        p = bdLng.writeAs(p, end, s.wgsLng());
        p = &s == &samples.last() ? writeLiteral(p, "\n            }\n") : writeLiteral(p, "\n            },\n");
        m_buffer.append(rest, int(p - rest));
        flushBuffer(false);
    }
    m_buffer += "        ]\n    }";
    flushBuffer(true);
}

bool JsonTrackWriter::finish()
{
    m_buffer += m_first ? "]\n" : "\n]\n";
    flushBuffer(true);
    return m_ok;
}
