#include "jsontrackwriter.h"
#include "track/routepoints.h"

#include <charconv>
#include <cstring>

#include <QIODevice>

#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

namespace {

const int bufferLimit = 64 * 1024;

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

// Doubles in their shortest round-trip form, as QJsonDocument writes them.
void JsonTrackWriter::number(double value)
{
    char text[32];
    m_buffer.append(text, int(std::to_chars(text, text + sizeof text, value).ptr - text));
}

// Floats as their shortest decimal, so 23.15 reads 23.15 and not 23.149999.
void JsonTrackWriter::number(float value)
{
    char text[32];
    m_buffer.append(text, int(std::to_chars(text, text + sizeof text, value).ptr - text));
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
    // A route's point list, megabytes of ASCII: no round trip through QString.
    const auto route = [this, &model](const char *name, RouteDatum datum) {
        key(name, 2);
        utf8String(routePointBytes(model.samples(), datum));
        m_buffer += ",\n";
    };
    field("averageSpeedKmhText", model.averageSpeedKmhText());
    key("averageSpeedKnot", 2);
    number(model.averageSpeed());
    m_buffer += ",\n";
    field("averageSpeedKnotText", model.averageSpeedKnotText());
    route("baiduPointList", RouteDatum::Baidu);
    field("distanceKmText", model.distanceKmText());
    key("distanceMetres", 2);
    number(model.distance());
    m_buffer += ",\n";
    field("distanceMileText", model.distanceMileText());
    field("file", model.filePath());
    field("format", model.trackFormat());
    route("googlePointList", RouteDatum::Wgs84);
    key("hasGsensor", 2);
    m_buffer += model.m_hasGsensor ? "true,\n" : "false,\n";
    key("samples", 2);
    m_buffer += "[\n";
    const QVector<VoGPSModel> &samples = model.samples();
    for (const VoGPSModel &s : samples) {
        const VoGPSModel::Position bd = s.bdPosition();
        m_buffer += "            {\n";
        const auto real = [this](const char *name, auto value) {
            key(name, 4);
            number(value);
            m_buffer += ",\n";
        };
        real("bdLat", bd.lat);
        real("bdLng", bd.lng);
        real("gx", double(s.m_gx));
        real("gy", double(s.m_gy));
        real("gz", double(s.m_gz));
        real("heading", s.m_heading);
        real("speedKmh", s.speedKmh());
        real("speedKnot", s.m_speedKnot);
        key("status", 4);
        const char status[2] = {s.m_status, '\0'};
        latin1String(status);
        m_buffer += ",\n";
        key("time", 4);
        latin1String(s.m_timeText);
        m_buffer += ",\n";
        real("wgsLat", s.wgsLat());
        key("wgsLng", 4);
        number(s.wgsLng());
        m_buffer += &s == &samples.last() ? "\n            }\n" : "\n            },\n";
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
