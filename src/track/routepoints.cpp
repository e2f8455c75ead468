#include "track/routepoints.h"

#include <cstring>

#include "track/tracktext.h"
#include "track/vogpsmodel.h"

namespace {

// Made whole and appended once: a route has a point a fix. The room
// holds any two doubles written in full.
void appendPoint(QByteArray *list, double lng, double lat)
{
    char text[1024];
    char *const end = text + sizeof text;
    memcpy(text, "{lng:", 5);
    char *p = writeFixed(text + 5, end, lng, 6);
    memcpy(p, ",lat:", 5);
    p = writeFixed(p + 5, end, lat, 6);
    *p++ = '}';
    list->append(text, int(p - text));
}

} // namespace

// A void last sample leaves a comma before the closing bracket, which the
// pages' scripts read as the same array; the lists stay as they always were.
QString routePointList(const QVector<VoGPSModel> &samples, RouteDatum datum)
{
    return QString::fromLatin1(routePointBytes(samples, datum));
}

QByteArray routePointBytes(const QVector<VoGPSModel> &samples, RouteDatum datum, bool *recordedToo)
{
    if (recordedToo)
        *recordedToo = true;
    if (samples.size() < 2)
        return QByteArray();
    QByteArray list = "[";
    // "{lng:-123.456789,lat:-12.345678}," is at most 33 characters.
    list.reserve(samples.size() * 33 + 2);
    for (const VoGPSModel &sample : samples) {
        if (sample.m_status != 'A')
            continue;
        if (datum == RouteDatum::Baidu) {
            const VoGPSModel::Position bd = sample.bdPosition();
            appendPoint(&list, bd.lng, bd.lat);
            if (recordedToo && (bd.lng != sample.wgsLng() || bd.lat != sample.wgsLat()))
                *recordedToo = false;
        } else {
            appendPoint(&list, sample.wgsLng(), sample.wgsLat());
        }
        if (&sample != &samples.last())
            list.append(',');
    }
    list.append(']');
    return list;
}

QVector<int> routeIndices(const QVector<VoGPSModel> &samples)
{
    QVector<int> indices;
    indices.reserve(samples.size());
    int valid = 0;
    for (const VoGPSModel &sample : samples) {
        indices.append(valid);
        if (sample.m_status == 'A')
            ++valid;
    }
    return indices;
}
