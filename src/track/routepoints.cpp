#include "track/routepoints.h"

#include "track/vogpsmodel.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// QString::number(degrees, 'f', 6). to_chars writes the same digits ten
// times faster, except on an exact tie at the seventh decimal (only a multiple
// of 1/128 can be one), which QString::number rounds away from zero.
void appendDegrees(std::string *list, double degrees)
{
    if (std::floor(degrees * 128) == degrees * 128) {
        list->append(QString::number(degrees, 'f', 6).toStdString());
        return;
    }
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 6);
    list->append(text, result.ptr);
}

void appendPoint(std::string *list, double lng, double lat)
{
    list->append("{lng:");
    appendDegrees(list, lng);
    list->append(",lat:");
    appendDegrees(list, lat);
    list->push_back('}');
}

} // namespace

// A void last sample leaves a comma before the closing bracket, which the
// pages' scripts read as the same array; the lists stay as they always were.
QString routePointList(const QVector<VoGPSModel> &samples, RouteDatum datum)
{
    if (samples.size() < 2)
        return QString();
    std::string list = "[";
    // "{lng:-123.456789,lat:-12.345678}," is at most 33 characters.
    list.reserve(size_t(samples.size()) * 33 + 2);
    for (const VoGPSModel &sample : samples) {
        if (sample.m_status != 'A')
            continue;
        if (datum == RouteDatum::Baidu) {
            const VoGPSModel::Position bd = sample.bdPosition();
            appendPoint(&list, bd.lng, bd.lat);
        } else {
            appendPoint(&list, sample.wgsLng(), sample.wgsLat());
        }
        if (&sample != &samples.last())
            list.push_back(',');
    }
    return QString::fromLatin1(list.data(), int(list.size())) + QLatin1Char(']');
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
