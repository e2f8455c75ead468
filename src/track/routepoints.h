#pragma once

#include <QString>
#include <QVector>

class VoGPSModel;

// Which positions a map takes: the recorded WGS-84 ones, or those converted
// into the Baidu map's own datum.
enum class RouteDatum { Wgs84, Baidu };

// The route of the valid ('A') samples as the map pages take it: a
// JavaScript array literal of "{lng:..,lat:..}" with six decimals; empty
// when there are fewer than two samples.
QString routePointList(const QVector<VoGPSModel> &samples, RouteDatum datum);
// The same list as its bytes (ASCII), for writers of files. For the Baidu
// datum, recordedToo tells whether every position is the recorded one
// (none lies in China), so that the WGS-84 list is the same bytes.
QByteArray routePointBytes(const QVector<VoGPSModel> &samples, RouteDatum datum, bool *recordedToo = nullptr);

// For each sample, its place on that route: the number of valid samples
// before it.
QVector<int> routeIndices(const QVector<VoGPSModel> &samples);
