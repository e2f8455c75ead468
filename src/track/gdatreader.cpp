/*
 * Finds a "gdat" box, decodes its base64 payload to JSON and turns the entries of the "gpsData"
 * list into text lines. A single JsonScan cursor is handed down from the outer object to the list
 * and to each entry, so every function must leave it just behind what it consumed. Strings are
 * views into the decoded text, which therefore has to outlive the scan. Entries are written as
 * they are completed, so a payload that breaks off still yields the lines before the break.
 */
#include "track/gdatreader.h"

#include <algorithm>
#include <cmath>

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "track/gpsrecord.h"
#include "track/tracklog.h"

namespace {

// Metres in a mile over metres in a nautical mile, about 0.869: a speed of 60 becomes 52.1 knots.
const double knotsPerMph = 1609.344 / 1852.0;

// Looks at the file level, then directly in "moov", then in its "udta"; the first hit wins and
// fills box. Returns the offset of the box, or -1.
int64_t findGdat(const MediaFile &file, BoxHeader *box)
{
    const int64_t top = file.findBox(0, file.size(), "gdat", box);
    if (top >= 0)
        return top;
    BoxHeader moov;
    const int64_t moovAt = file.findBox(0, file.size(), "moov", &moov);
    if (moovAt < 0)
        return -1;
    // A box may declare more than the file holds, so the search range is clamped to the file; the
    // "udta" range below is clamped to this end in turn.
    const int64_t moovEnd = std::min(moovAt + moov.size, file.size());
    const int64_t inMoov = file.findBox(moovAt + moov.headerLength, moovEnd, "gdat", box);
    if (inMoov >= 0)
        return inMoov;
    BoxHeader udta;
    const int64_t udtaAt = file.findBox(moovAt + moov.headerLength, moovEnd, "udta", &udta);
    if (udtaAt < 0)
        return -1;
    return file.findBox(udtaAt + udta.headerLength, std::min(udtaAt + udta.size, moovEnd), "gdat", box);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "yyyy-MM-ddTHH:mm:ss", then nothing, "Z" or a fraction and "Z": the form
// recorders write, read without QDateTime's general parser.
bool readUtcTime(std::string_view text, int64_t *unixSeconds)
{
    static const char pattern[] = "dddd-dd-ddTdd:dd:dd";
    const size_t length = sizeof pattern - 1;
    if (text.size() < length)
        return false;
    // One slot for each 'd' of the pattern: 4 for the year and 2 for each of the five other
    // fields.
    int digits[14];
    int count = 0;
    for (size_t i = 0; i < length; ++i) {
        if (pattern[i] == 'd') {
            if (!isDigit(text[i]))
                return false;
            // Position 10 may hold a space in place of the 'T'; other separators must match
            // exactly.
            digits[count++] = text[i] - '0';
        } else if (text[i] != pattern[i] && !(i == 10 && text[i] == ' ')) {
            return false;
        }
    }
    size_t rest = length;
    // The fraction is checked but dropped, so 07.9 counts as second 7.
    if (rest < text.size() && text[rest] == '.') {
        ++rest;
        while (rest < text.size() && isDigit(text[rest]))
            ++rest;
    }
    if (rest < text.size() && text[rest] == 'Z')
        ++rest;
    if (rest != text.size())
        return false;
    const auto number = [&](int first, int n) {
        int value = 0;
        for (int i = first; i < first + n; ++i)
            value = value * 10 + digits[i];
        return value;
    };
    const int month = number(4, 2), day = number(6, 2), hour = number(8, 2), minute = number(10, 2),
              second = number(12, 2);
    // Second 60 is let through for leap seconds and runs into the next minute in the sum below. A
    // refusal here is not final: readTime() then tries the general parser.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    *unixSeconds = daysFromCivil(number(0, 4), month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

// One JSON value of an entry, as far as the readers need it.
struct Value {
    // Missing also stands for an object or array, since value() steps over those without touching
    // the slot. status(), number() and readTime() each give it their own meaning.
    enum Kind { Missing, Number, Text, Bool, Null } kind = Missing;
    double number = 0.0;
    std::string_view text;
    bool flag = false;
};

// A scan of the JSON text: strings are taken raw (no escape is decoded;
// the fields read hold none), other values are stepped over.
class JsonScan
{
public:
    JsonScan(const char *begin, const char *end)
        : m_p(begin)
        , m_end(end)
    {
    }

    bool atEnd()
    {
        skipSpace();
        return m_p >= m_end;
    }
    // A mismatch consumes nothing but white space, so callers can test for one character and then
    // try another.
    bool take(char c)
    {
        skipSpace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool string(std::string_view *text)
    {
        if (!take('"'))
            return false;
        const char *begin = m_p;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. With a backslash as the last character this lands one past the end, hence the >=
        // in the test that follows.
        while (m_p < m_end && *m_p != '"')
            m_p += *m_p == '\\' ? 2 : 1;
        if (m_p >= m_end)
            return false;
        *text = std::string_view(begin, size_t(m_p - begin));
        ++m_p;
        return true;
    }
    // A string, number, true, false or null; or anything else skipped.
    bool value(Value *v)
    {
        skipSpace();
        if (m_p >= m_end)
            return false;
        if (*m_p == '"') {
            v->kind = Value::Text;
            return string(&v->text);
        }
        if (*m_p == '{' || *m_p == '[')
            return skipContainer();
        for (const auto &word : {std::make_pair("true", Value::Bool), std::make_pair("false", Value::Bool),
                                 std::make_pair("null", Value::Null)}) {
            const size_t n = strlen(word.first);
            if (size_t(m_end - m_p) >= n && memcmp(m_p, word.first, n) == 0) {
                v->kind = word.second;
                // Only "true" starts with 't', so false and null both leave the flag unset.
                v->flag = *m_p == 't';
                m_p += n;
                return true;
            }
        }
        // A number out of range is stepped over and leaves v->number as it was, 0.0 in a fresh
        // slot. "nan" and "inf" are accepted as well, so users of the number must test for finite
        // values.
        const std::from_chars_result r = std::from_chars(m_p, m_end, v->number);
        if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)
            return false;
        v->kind = Value::Number;
        m_p = r.ptr;
        return true;
    }

private:
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    // Counted, not recursive: any depth costs no stack.
    bool skipContainer()
    {
        // Entered on the opening bracket, so depth is at least 1 before the first test for 0:
        // {"a":[1]} goes 1, 2, 1, 0. Strings are skipped whole because brackets inside them must
        // not count. The two kinds of bracket are not told apart.
        int64_t depth = 0;
        std::string_view ignored;
        while (m_p < m_end) {
            if (*m_p == '"') {
                if (!string(&ignored))
                    return false;
                continue;
            }
            if (*m_p == '{' || *m_p == '[')
                ++depth;
            else if (*m_p == '}' || *m_p == ']')
                --depth;
            ++m_p;
            if (depth == 0)
                return true;
        }
        return false;
    }

    const char *m_p;
    const char *m_end;
};

// A number given as a JSON number or as text; NaN otherwise.
double number(const Value &value)
{
    if (value.kind == Value::Number)
        return value.number;
    double parsed = 0.0;
    const char *end = value.text.data() + value.text.size();
    // The text must be a number to its very end: "12.5" gives 12.5, "12.5 km" gives NaN.
    if (value.kind == Value::Text && !value.text.empty() && std::from_chars(value.text.data(), end, parsed).ptr == end)
        return parsed;
    return std::nan("");
}

bool readTime(const Value &value, int64_t *unixSeconds)
{
    // A plain number is taken as Unix seconds and rounded down. The result may be used only when
    // true is returned.
    if (value.kind == Value::Number) {
        *unixSeconds = int64_t(std::floor(value.number));
        return std::isfinite(value.number) && std::fabs(value.number) < 1e15;
    }
    if (value.kind != Value::Text)
        return false;
    if (readUtcTime(value.text, unixSeconds))
        return true;
    // Handles the forms readUtcTime() refuses, such as a zone offset: 10:00:00+02:00 becomes
    // 08:00:00 UTC.
    QDateTime time = QDateTime::fromString(QString::fromLatin1(value.text.data(), int(value.text.size())),
                                           Qt::ISODateWithMs);
    if (!time.isValid())
        return false;
    // Text that names no zone parses as local time. Relabelling it keeps the clock reading and
    // makes the result independent of the machine's zone.
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    *unixSeconds = time.toSecsSinceEpoch();
    return true;
}

// An absent or null status counts as a valid fix, so entries without the field are not marked
// void. Text is valid only as "A" or "1".
char status(const Value &value)
{
    switch (value.kind) {
    case Value::Missing:
    case Value::Null:
        return 'A';
    case Value::Bool:
        return value.flag ? 'A' : 'V';
    case Value::Number:
        return value.number != 0.0 ? 'A' : 'V';
    case Value::Text:
        return value.text == "A" || value.text == "1" ? 'A' : 'V';
    }
    return 'V';
}

// Counts are 256 per g, so 0.5 becomes 128. Anything missing, unparsable or from 1e6 up becomes 0;
// the bound keeps the product, at most 256,000,000, within an int.
int gCounts(const Value &value)
{
    const double g = number(value);
    return std::isfinite(g) && std::fabs(g) < 1e6 ? int(std::lround(g * 256.0)) : 0;
}

// One entry from after its "{"; false when the text ends or breaks first.
bool appendEntry(JsonScan *json, std::string *lines)
{
    Value time, lat, lon, speed, bearing, xAcc, yAcc, zAcc, fix, other;
    if (!json->take('}')) {
        do {
            std::string_view key;
            if (!json->string(&key) || !json->take(':'))
                return false;
            // Unknown keys share one slot that is never read, so extra fields are parsed and
            // dropped. A key given twice overwrites its earlier value.
            Value *slot = key == "datetime"  ? &time
                : key == "lat"               ? &lat
                : key == "lon"               ? &lon
                : key == "speed"             ? &speed
                : key == "bearing"           ? &bearing
                : key == "xAcc"              ? &xAcc
                : key == "yAcc"              ? &yAcc
                : key == "zAcc"              ? &zAcc
                : key == "gpsStatus"         ? &fix
                                             : &other;
            if (!json->value(slot))
                return false;
        } while (json->take(','));
        if (!json->take('}'))
            return false;
    }
    int64_t seconds = 0;
    // Without a readable time the entry gives no line, but true lets the list go on: the cursor
    // already stands behind the closing brace.
    if (!readTime(time, &seconds))
        return true;
    GpsRecord r;
    setUtcTime(&r, seconds);
    r.status = status(fix);
    setPositionDegrees(&r, number(lat), number(lon));
    // A missing speed or bearing goes into the record as NaN, whereas missing G values become 0.
    r.speed = float(number(speed) * knotsPerMph);
    r.course = float(number(bearing));
    r.gx = gCounts(xAcc);
    r.gy = gCounts(yAcc);
    r.gz = gCounts(zAcc);
    appendRecordLine(lines, r);
    return true;
}

// The "gpsData" list from after its "["; Whole when it closes.
GdatPayload appendEntries(JsonScan *json, std::string *lines)
{
    if (json->take(']'))
        return GdatPayload::Whole;
    do {
        // Lines of earlier entries stay in place on a break. A comma with no entry after it also
        // ends up here.
        if (!json->take('{') || !appendEntry(json, lines))
            return GdatPayload::CutShort;
    } while (json->take(','));
    return json->take(']') ? GdatPayload::Whole : GdatPayload::CutShort;
}

} // namespace

// Unknown is returned only before the list is entered, so in that case nothing has been appended
// to lines.
GdatPayload appendGdatPayload(const std::vector<unsigned char> &payload, std::string *lines)
{
    // The raw-data wrapper copies nothing; the decoded array is a new one and must stay alive as
    // long as json points into it.
    const QByteArray text = QByteArray::fromBase64(
        QByteArray::fromRawData(reinterpret_cast<const char *>(payload.data()), int(payload.size())));
    JsonScan json(text.constData(), text.constData() + text.size());
    if (!json.take('{'))
        return GdatPayload::Unknown;
    do {
        std::string_view key;
        if (!json.string(&key) || !json.take(':'))
            return GdatPayload::Unknown;
        if (key == "gpsData") {
            if (!json.take('['))
                return GdatPayload::Unknown;
            // Scanning stops with the list, so Whole says nothing about any keys that follow it.
            return appendEntries(&json, lines);
        }
        Value ignored;
        if (!json.value(&ignored))
            return GdatPayload::Unknown;
    } while (json.take(','));
    return GdatPayload::Unknown;
}

bool GdatReader::detect(const MediaFile &file) const
{
    BoxHeader box;
    // The presence of the box is enough; its payload is not decoded, so read() can still report an
    // unknown format.
    return findGdat(file, &box) >= 0;
}

void GdatReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    BoxHeader box;
    const int64_t at = findGdat(file, &box);
    if (at < 0)
        return;
    const std::vector<unsigned char> payload = file.bytesAt(at + box.headerLength, box.size - box.headerLength);
    qCDebug(lcTrack, "gdat box of %zu bytes", payload.size());
    const GdatPayload read = appendGdatPayload(payload, &result->lines);
    if (read == GdatPayload::Unknown) {
        result->error = "the gdat box holds no GPS data of the known shape";
        result->status = TrackStatus::UnknownFormat;
    } else if (read == GdatPayload::CutShort || at + box.size > file.size()) {
        // Also reached when the list closed properly but the box claims bytes past the end of the
        // file, as with 500 bytes at offset 1000 of a 1400-byte file. The lines gathered so far
        // are kept and the status is left alone.
        result->error = "the gdat box is cut short";
    }
}
