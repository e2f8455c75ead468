/*
 * Picks one clip's fixes out of a text log shared by all clips on a card. Both the clip's path and
 * the names in the log go through cardRelativePath(), so that they compare in one form. read()
 * first drops lines by their ending, which is cheap, and readLine() then splits the rest, compares
 * the name properly and converts the units.
 */
#include "track/gpsdatalogreader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <QDir>
#include <QFileInfo>

#include "track/gpsrecord.h"
#include "track/textlog.h"

namespace {

const char linePrefix[] = "$V02,";
const int fieldCount = 13;
// The camera's clock is this far behind UTC.
const int64_t clockBiasSeconds = 8 * 3600;
// 1 cm/s is 0.036 km/h, so 1000 cm/s gives 36 / 1.852, about 19.44 knots.
const double knotsPerCentimetrePerSecond = 0.036 / 1.852;

struct Span {
    const char *begin;
    const char *end;
};

// The number must fill the whole field: "12x" and an empty field fail. from_chars also accepts
// "nan" and "inf", hence the finite check.
bool readNumber(const Span &field, double *value)
{
    const std::from_chars_result r = std::from_chars(field.begin, field.end, *value);
    return r.ec == std::errc() && r.ptr == field.end && std::isfinite(*value);
}

// Anything but a single character gives '\0', which appendRecordLine() turns into a void status or
// position.
char letter(const Span &field)
{
    return field.end - field.begin == 1 ? *field.begin : '\0';
}

bool readLine(const char *begin, const char *end, const QString &clipPath, GpsRecord *record)
{
    Span fields[fieldCount];
    int count = 0;
    for (const char *p = begin; count < fieldCount; ++p) {
        const char *comma = static_cast<const char *>(memchr(p, ',', size_t(end - p)));
        fields[count++] = Span{p, comma ? comma : end};
        if (!comma)
            break;
        p = comma;
    }
    // The name may be the one field with a comma in it.
    if (count != fieldCount)
        return false;
    // The loop stopped at the 13th field, perhaps at a comma inside the name, so that field is
    // stretched to the end of the line.
    fields[fieldCount - 1].end = end;
    const QString name = QString::fromUtf8(fields[12].begin, int(fields[12].end - fields[12].begin)).trimmed();
    // A bare name stands for the clip of that name wherever it sits on the card.
    const QString named = cardRelativePath(name);
    // A name with a folder must match the whole path; a bare one only the file name.
    const QString wanted = named.contains(QLatin1Char('/')) ? clipPath : QFileInfo(clipPath).fileName();
    if (named.isEmpty() || named.compare(wanted, Qt::CaseInsensitive) != 0)
        return false;
    int64_t seconds = 0;
    const std::from_chars_result time = std::from_chars(fields[1].begin, fields[1].end, seconds);
    double lat = 0.0, lng = 0.0, speed = 0.0, course = 0.0;
    if (time.ec != std::errc() || time.ptr != fields[1].end || seconds < 0 || seconds > INT64_C(1) << 40
        || !readNumber(fields[3], &lat) || !readNumber(fields[5], &lng)
        || !readNumber(fields[7], &speed) || !readNumber(fields[8], &course))
        return false;
    // A logged 1686787200, read as midnight, becomes 08:00 UTC.
    setUtcTime(record, seconds + clockBiasSeconds);
    record->status = letter(fields[2]);
    record->northSouth = letter(fields[4]);
    record->eastWest = letter(fields[6]);
    record->lat = lat;
    record->lng = lng;
    record->speed = float(speed * knotsPerCentimetrePerSecond);
    record->course = float(course);
    return true;
}

} // namespace

// A path that leads outside the card leaves m_clipPath empty, and read() then gives no lines.
GpsDataLogReader::GpsDataLogReader(const QString &clipPath)
    : m_clipPath(cardRelativePath(clipPath))
{
}

bool GpsDataLogReader::detect(const MediaFile &file) const
{
    const std::string head = textLogHead(file);
    // Skips a UTF-8 byte order mark.
    const size_t start = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return head.compare(start, sizeof linePrefix - 1, linePrefix) == 0;
}

void GpsDataLogReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    if (m_clipPath.isEmpty())
        return;
    const std::string text = textLog(file, &result->error);
    // Most lines are another clip's: only those ending in this one's name are parsed.
    const QByteArray fileName = QFileInfo(m_clipPath).fileName().toUtf8();
    forEachLine(text, [&](const char *begin, const char *end) {
        // The prefix is searched for, not expected at the start, so bytes ahead of it do no harm.
        const char *prefix = static_cast<const char *>(memmem(begin, size_t(end - begin), linePrefix, sizeof linePrefix - 1));
        const char *nameEnd = end;
        while (nameEnd > begin && (nameEnd[-1] == ' ' || nameEnd[-1] == '\t'))
            --nameEnd;
        if (!prefix || nameEnd - prefix < fileName.size()
            || qstrnicmp(nameEnd - fileName.size(), fileName.constData(), uint(fileName.size())) != 0)
            return;
        GpsRecord record;
        if (readLine(prefix, end, m_clipPath, &record))
            appendRecordLine(&result->lines, record);
    });
}

QString cardRelativePath(const QString &name)
{
    QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        path = path.mid(2);
    // Leading separators go before the path is cleaned, so the rest is resolved relative to the
    // card root.
    while (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    path = QDir::cleanPath(path);
    // cleanPath() has folded inner ".." by now: "DCIM/../a.mp4" is "a.mp4", while
    // "DCIM/../../a.mp4" still starts with "../" and is refused.
    if (path.isEmpty() || path == QLatin1String(".") || path == QLatin1String("..")
        || path.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(path))
        return QString();
    return path;
}
