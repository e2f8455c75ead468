#include "track/vofileinfomodel.h"

#include <climits>
#include <cmath>
#include <cstring>

#include <QDir>
#include <QFile>

#include "settings/kdfilemanager.h"
#include "track/coordinateconversion.h"
#include "track/speedunits.h"
#include "track/tracklog.h"
#include "track/vogpsmodel.h"

namespace {

// Truncation toward zero for the display texts; a non-finite or huge mean
// (from a damaged log) must not reach an undefined float-to-int conversion.
long long truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(LLONG_MAX))
        return LLONG_MAX;
    if (value <= double(LLONG_MIN))
        return LLONG_MIN;
    return static_cast<long long>(value);
}

QString pointElement(double lng, double lat)
{
    return QStringLiteral("{lng:%1,lat:%2}")
        .arg(QString::number(lng, 'f', 6), QString::number(lat, 'f', 6));
}

} // namespace

VoFileInfoModel::VoFileInfoModel(const QString &fileName, const QString &filePath, QObject *parent)
    : QObject(parent)
{
    setIdentity(fileName, filePath, KdFileManager::instance()->cacheDir());
    loadTrack();
    m_trackReady = true;
}

VoFileInfoModel::VoFileInfoModel(const QString &fileName, const QString &filePath,
                                 const QString &cacheDir, QObject *parent)
    : QObject(parent)
{
    setIdentity(fileName, filePath, cacheDir);
    loadTrack();
    m_trackReady = true;
}

VoFileInfoModel::VoFileInfoModel(const QString &fileName, const QString &filePath, const QString &cacheDir,
                                 DeferTrack, QObject *parent)
    : QObject(parent)
{
    setIdentity(fileName, filePath, cacheDir);
}

QString VoFileInfoModel::identityPathOf(const QString &filePath)
{
    return QDir::toNativeSeparators(filePath);
}

FileKind VoFileInfoModel::fileKindOf(const QString &fileName)
{
    if (fileName.contains(QLatin1String(".mp4"), Qt::CaseInsensitive))
        return FileKindMp4;
    if (fileName.contains(QLatin1String(".mov"), Qt::CaseInsensitive))
        return FileKindMov;
    if (fileName.contains(QLatin1String(".ts"), Qt::CaseInsensitive))
        return FileKindTs;
    return FileKindMov;
}

QString VoFileInfoModel::cacheFileName(const QString &fileName)
{
    return fileName.section(QLatin1Char('.'), 0, 0) + QLatin1String(".txt");
}

void VoFileInfoModel::setIdentity(const QString &fileName, const QString &filePath, const QString &cacheDir)
{
    m_fileName = fileName;
    m_cachePath = QDir::toNativeSeparators(cacheDir + QLatin1Char('/') + cacheFileName(fileName));
    m_filePath = identityPathOf(filePath);
    m_identityPath = m_filePath;
    m_fileInfo = QFileInfo(m_filePath);
}

void VoFileInfoModel::loadTrack()
{

    const QByteArray videoPath = QFile::encodeName(m_filePath);
    const QByteArray cachePath = QFile::encodeName(m_cachePath);
    // Only what this extraction wrote may become samples: a cache file left
    // by another recording of the same name must never show as this one.
    const bool extracted = extractGpsTrack(videoPath.constData(), cachePath.constData(),
                                           fileKindOf(m_fileName));
    qCWarning(lcTrack) << "............................";
    if (!extracted)
        return;
    readTrackCache();
    computeStatistics();
}

void VoFileInfoModel::readTrackCache()
{
    QFile cache(m_cachePath);
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!cache.atEnd()) {
        char line[256] = {};
        const qint64 length = cache.readLine(line, sizeof line);
        if (length <= 0)
            break;
        // A line is at most 255 characters; the rest of a longer one is
        // dropped rather than taken for further samples.
        if (line[length - 1] != '\n' && !cache.atEnd())
            cache.readLine();
        qCWarning(lcTrack).noquote() << QByteArray(line, int(length)).trimmed();
        m_samples.append(new VoGPSModel(line, this));
    }
    cache.close();
    qCWarning(lcTrack) << "............................";
}

void VoFileInfoModel::computeStatistics()
{
    if (m_samples.size() < 2)
        return;
    double speedSum = 0.0;
    QString baidu = QStringLiteral("[");
    QString google = QStringLiteral("[");
    const VoGPSModel *previous = nullptr;
    for (const VoGPSModel *sample : qAsConst(m_samples)) {
        speedSum += sample->m_speedKnot;
        if (previous) {
            m_distance = float(double(m_distance)
                               + gpsDistance(previous->m_bdLng, previous->m_bdLat,
                                             sample->m_bdLng, sample->m_bdLat));
        }
        const float gx = float(sample->m_gx * (1.0 / 256));
        const float gy = float(sample->m_gy * (1.0 / 256));
        const float gz = float(sample->m_gz * (1.0 / 256));
        m_gsensorX.append(gx);
        m_gsensorY.append(gy);
        m_gsensorZ.append(gz);
        if (!m_hasGsensor && (gx != 0.0f || gy != 0.0f || gz != 0.0f))
            m_hasGsensor = true;
        if (sample->m_status == 'A') {
            const bool last = sample == m_samples.last();
            baidu += pointElement(sample->m_bdLng, sample->m_bdLat);
            google += pointElement(sample->m_wgsLng, sample->m_wgsLat);
            if (!last) {
                baidu += QLatin1Char(',');
                google += QLatin1Char(',');
            }
        }
        previous = sample;
    }
    m_baiduPoints = baidu + QLatin1Char(']');
    m_googlePoints = google + QLatin1Char(']');
    m_averageSpeed = float(speedSum / m_samples.size());
    qCWarning(lcTrack) << "===============";
    qCWarning(lcTrack).noquote() << m_baiduPoints;
    qCWarning(lcTrack) << "============";
}

QString VoFileInfoModel::fileName() const { return m_fileName; }
QFileInfo VoFileInfoModel::fileInfo() const { return m_fileInfo; }
QString VoFileInfoModel::filePath() const { return m_filePath; }
QString VoFileInfoModel::identityPath() const { return m_identityPath; }
QString VoFileInfoModel::cachePath() const { return m_cachePath; }
QList<VoGPSModel *> VoFileInfoModel::samples() const { return m_samples; }
QString VoFileInfoModel::baiduPointList() const { return m_baiduPoints; }
QString VoFileInfoModel::googlePointList() const { return m_googlePoints; }
QList<float> VoFileInfoModel::gsensorXList() const { return m_gsensorX; }
QList<float> VoFileInfoModel::gsensorYList() const { return m_gsensorY; }
QList<float> VoFileInfoModel::gsensorZList() const { return m_gsensorZ; }
float VoFileInfoModel::averageSpeed() const { return m_averageSpeed; }
float VoFileInfoModel::distance() const { return m_distance; }

QString VoFileInfoModel::averageSpeedKmhText() const
{
    const float kmh = float(double(m_averageSpeed) * 1.852);
    return QStringLiteral("%1 Km/h").arg(truncated(kmh));
}

QString VoFileInfoModel::averageSpeedKnotText() const
{
    return QStringLiteral("%1 Knot").arg(truncated(m_averageSpeed));
}

QString VoFileInfoModel::distanceKmText() const
{
    return QStringLiteral("%1 Km").arg(QString::number(m_distance / 1000.0, 'f', 1));
}

QString VoFileInfoModel::distanceMileText() const
{
    const float km = m_distance / 1000.0f;
    const float nauticalMiles = float(km / 1.852);
    return QStringLiteral("%1 mile").arg(QString::number(nauticalMiles, 'f', 1));
}

QString VoFileInfoModel::averageSpeedMphText() const
{
    return QStringLiteral("%1 mph").arg(truncated(knotsToMph(m_averageSpeed)));
}

QString VoFileInfoModel::distanceStatuteMileText() const
{
    return QStringLiteral("%1 mi").arg(QString::number(m_distance / kMetresPerMile, 'f', 1));
}
