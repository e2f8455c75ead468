/*
 * Turns the track points of a GPX file into cache lines, in two passes. The first parses the XML
 * and keeps the points that have a usable position and time. The second fills in missing speed and
 * course from neighbouring points, which is why the points are held in a vector first: the opening
 * one needs its successor. Each point then passes through a GpsRecord to appendRecordLine.
 */
#include "track/gpxlogreader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <QXmlStreamReader>

#include "track/coordinateconversion.h"
#include "track/gpsrecord.h"
#include "track/textlog.h"

namespace {

// Metres per second to km/h, then to knots: 10 m/s is 36 km/h, about 19.44 knots.
const double knotsPerMetrePerSecond = 3.6 / 1.852;

struct TrackPoint {
    double lat = 0.0;
    double lng = 0.0;
    qint64 unixSeconds = 0;
    bool fix = true;
    // Negative when the point does not give it.
    double speedMps = -1.0;
    double course = -1.0;
};

// The initial great-circle bearing, clockwise from north. atan2 gives -180 to 180 degrees; adding
// 360 and taking the remainder brings it to 0 up to 360, so due west on the equator goes from -90
// to 270.
double bearingDegrees(const TrackPoint &from, const TrackPoint &to)
{
    const double radians = M_PI / 180.0;
    const double lat1 = from.lat * radians, lat2 = to.lat * radians;
    const double dLng = (to.lng - from.lng) * radians;
    const double y = std::sin(dLng) * std::cos(lat2);
    const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLng);
    return std::fmod(std::atan2(y, x) / radians + 360.0, 360.0);
}

// Speed and course of the leg between two fixes; none when no time passed.
void fillFromLeg(const TrackPoint &from, const TrackPoint &to, TrackPoint *point)
{
    const qint64 seconds = to.unixSeconds - from.unixSeconds;
    // Equal times would divide by zero and reversed ones give a negative speed. The fields then
    // stay negative, so that another leg can still fill them.
    if (seconds <= 0 || !from.fix || !to.fix)
        return;
    if (point->speedMps < 0)
        point->speedMps = gpsDistance(from.lng, from.lat, to.lng, to.lat) / double(seconds);
    if (point->course < 0)
        point->course = bearingDegrees(from, to);
}

// "YYYY-MM-DDThh:mm:ss[.fff][Z|+hh:mm|-hh:mm]", as GPX writes times, in
// seconds since 1970 UTC; by hand, as a date parser costs several times the
// rest of a point.
bool readTime(const QString &text, qint64 *unixSeconds)
{
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    while (p < end && p->isSpace())
        ++p;
    while (end > p && end[-1].isSpace())
        --end;
    // Reads exactly the given count of digits and moves the shared position p past them, so the
    // calls below must follow the order of the text.
    auto number = [&](int digits, int *value) {
        *value = 0;
        for (int i = 0; i < digits; ++i, ++p) {
            if (p >= end || !p->isDigit())
                return false;
            *value = *value * 10 + p->digitValue();
        }
        return true;
    };
    auto separator = [&](const char *any) {
        // The cast keeps only the low byte, so without the range test U+012D would pass for "-"
        // (0x2D).
        if (p >= end || p->unicode() > 127 || !strchr(any, char(p->unicode())))
            return false;
        ++p;
        return true;
    };
    int year, month, day, hour, minute, second;
    // The range checks come last because the short circuit reaches them only once every number has
    // been set. Second 60 is let through for leap seconds.
    if (!number(4, &year) || !separator("-") || !number(2, &month) || !separator("-") || !number(2, &day)
        || !separator("T ") || !number(2, &hour) || !separator(":") || !number(2, &minute) || !separator(":")
        || !number(2, &second) || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59
        || second > 60)
        return false;
    // The fraction is dropped, not rounded. Two points within one second thus get equal times, and
    // the leg between them gives no speed or course.
    if (p < end && *p == QLatin1Char('.')) {
        ++p;
        while (p < end && p->isDigit())
            ++p;
    }
    int offsetMinutes = 0;
    if (p < end && (*p == QLatin1Char('+') || *p == QLatin1Char('-'))) {
        const int sign = *p++ == QLatin1Char('-') ? -1 : 1;
        int offsetHours, minutes;
        if (!number(2, &offsetHours))
            return false;
        // The result is ignored on purpose: the colon is optional, so +05:30 and +0530 read alike.
        separator(":");
        if (!number(2, &minutes))
            return false;
        // Subtracted below to reach UTC: 12:00:00+02:00 gives 120 minutes and so 10:00:00. A time
        // with neither offset nor Z counts as UTC.
        offsetMinutes = sign * (offsetHours * 60 + minutes);
    } else if (p < end && *p == QLatin1Char('Z')) {
        ++p;
    }
    if (p != end)
        return false;
    *unixSeconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    return true;
}

double number(const QString &text, bool *ok)
{
    const double value = text.trimmed().toDouble(ok);
    *ok = *ok && std::isfinite(value);
    return value;
}

// Extensions nest a point's speed and course a level or two deeper.
const int maxDepth = 4;

// The children of the element the reader stands on, as the point's fields.
void readPoint(QXmlStreamReader *xml, TrackPoint *point, bool *timed, int depth = 0)
{
    // Every branch must consume its element up to the end tag, or the loop would take a child's
    // end for the point's own. Where a field occurs more than once, the last one read wins.
    while (xml->readNextStartElement()) {
        const QStringRef name = xml->name();
        bool ok = false;
        if (name == QLatin1String("time")) {
            *timed = readTime(xml->readElementText(QXmlStreamReader::SkipChildElements), &point->unixSeconds);
        } else if (name == QLatin1String("speed")) {
            const double speed = number(xml->readElementText(QXmlStreamReader::SkipChildElements), &ok);
            point->speedMps = ok && speed >= 0 ? speed : -1.0;
        } else if (name == QLatin1String("course")) {
            const double course = number(xml->readElementText(QXmlStreamReader::SkipChildElements), &ok);
            point->course = ok && course >= 0 ? course : -1.0;
        } else if (name == QLatin1String("fix")) {
            point->fix = xml->readElementText(QXmlStreamReader::SkipChildElements).trimmed() != QLatin1String("none");
        } else if (depth < maxDepth) {
            // The point's own children are at depth 0. The limit also bounds the recursion on
            // deeply nested input.
            readPoint(xml, point, timed, depth + 1);
        } else {
            xml->skipCurrentElement();
        }
    }
}

} // namespace

bool GpxLogReader::detect(const MediaFile &file) const
{
    QXmlStreamReader xml(QByteArray::fromStdString(textLogHead(file)));
    while (!xml.atEnd() && !xml.hasError()) {
        // Only the root element's name decides, so a head that ends in mid-document is enough.
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("gpx");
    }
    return false;
}

void GpxLogReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    QXmlStreamReader xml(QByteArray::fromStdString(textLog(file, &result->error)));
    std::vector<TrackPoint> points;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("trkpt"))
            continue;
        TrackPoint point;
        bool latOk = false, lngOk = false, timed = false;
        point.lat = number(xml.attributes().value(QLatin1String("lat")).toString(), &latOk);
        point.lng = number(xml.attributes().value(QLatin1String("lon")).toString(), &lngOk);
        readPoint(&xml, &point, &timed);
        // A point cut off by an XML error is dropped; those completed before it are still written.
        if (latOk && lngOk && timed && !xml.hasError())
            points.push_back(point);
    }
    if (xml.hasError() && result->error.empty())
        result->error = "GPX: " + xml.errorString().toStdString();
    for (size_t i = 0; i < points.size(); ++i) {
        TrackPoint &point = points[i];
        // The leg from the previous point goes first, and the next leg fills only what is still
        // missing: for the first point, or after a void or equally timed one.
        if (i > 0)
            fillFromLeg(points[i - 1], point, &point);
        if (i + 1 < points.size())
            fillFromLeg(point, points[i + 1], &point);
        GpsRecord record;
        setUtcTime(&record, point.unixSeconds);
        setPositionDegrees(&record, point.lat, point.lng);
        record.status = point.fix ? 'A' : 'V';
        // A speed that neither the file nor a leg gave is still -1 and is written as 0, as is the
        // course below.
        record.speed = float(std::max(point.speedMps, 0.0) * knotsPerMetrePerSecond);
        record.course = float(std::max(point.course, 0.0));
        appendRecordLine(&result->lines, record);
    }
}
