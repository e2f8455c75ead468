/*
 * Holds one recording: its identity, the samples of its GPS log and the figures computed from
 * them. The identity comes first, because loadTrack() reads the file and cache paths set there.
 * loadTrack() then extracts the log, writes the cache file, parses the same lines into samples and
 * sums up the statistics. The accessors at the end hand out these stored results, and the text
 * variants format them on each call.
 */
#include "track/vofileinfomodel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "track/coordinateconversion.h"
#include "track/figuretexts.h"
#include "track/gpsextraction.h"
#include "track/speedunits.h"
#include "track/tracklog.h"
#include "track/trackvalues.h"
#include "track/vogpsmodel.h"


VoFileInfoModel::VoFileInfoModel(const QString &fileName, const QString &filePath,
                                 const QString &cacheDir, QObject *parent)
    : QObject(parent)
{
    setIdentity(fileName, filePath, cacheDir);
    loadTrack();
    m_trackReady = true;
}

// Sets only the identity and does not touch the log, so the model has no samples and is not marked
// ready until the track is loaded later.
VoFileInfoModel::VoFileInfoModel(const QString &fileName, const QString &filePath, const QString &cacheDir,
                                 DeferTrack, QObject *parent)
    : QObject(parent)
{
    setIdentity(fileName, filePath, cacheDir);
}

// The cache file name is hashed from this form, so a path written with either kind of separator
// leads to the same cache file.
QString VoFileInfoModel::identityPathOf(const QString &filePath)
{
    return QDir::toNativeSeparators(filePath);
}

QString VoFileInfoModel::cacheFileName(const QString &filePath)
{
    // 128 bits of SHA-256: no two recordings of a machine meet by chance.
    const QByteArray digest = QCryptographicHash::hash(identityPathOf(filePath).toUtf8(), QCryptographicHash::Sha256);
    // The 16 bytes become 32 hex digits, which any file system accepts as a name.
    return QString::fromLatin1(digest.left(16).toHex()) + QLatin1String(".txt");
}

void VoFileInfoModel::setIdentity(const QString &fileName, const QString &filePath, const QString &cacheDir)
{
    m_fileName = fileName;
    // A null cacheDir leaves the cache path empty, and loadTrack() then writes no cache file.
    if (!cacheDir.isNull())
        m_cachePath = QDir::toNativeSeparators(cacheDir + QLatin1Char('/') + cacheFileName(filePath));
    m_filePath = identityPathOf(filePath);
    m_identityPath = m_filePath;
    m_fileInfo = QFileInfo(m_filePath);
}

// Meant to run once per model: the samples, the G lists and the distance are added to without
// being reset here, so a second run would count the track twice.
VoFileInfoModel::LoadResult VoFileInfoModel::loadTrack()
{
    // Only what this extraction read may become samples: a cache file left
    // by an earlier file at this path must never show as this one.
    const GpsReadResult result = readGpsLog(QFile::encodeName(m_filePath).constData());
    m_trackStatus = result.status;
    m_trackError = QString::fromStdString(result.error);
    m_trackFormat = QString::fromStdString(result.format);
    qCDebug(lcTrack) << "............................";
    if (!result.error.empty())
        qCWarning(lcTrack).noquote() << m_filePath + QLatin1String(": ") + m_trackError;
    // The status, error and format are already stored, so a recording without a log can still say
    // why; its samples and statistics stay as they were.
    if (!::hasGpsLog(result))
        return {m_trackStatus, m_trackError};
    m_hasGpsLog = true;
    // A cache that cannot be written costs only a warning, since the samples are parsed from
    // memory.
    if (!m_cachePath.isEmpty() && !writeTrackCache(QFile::encodeName(m_cachePath).constData(), result.lines))
        qCWarning(lcTrack).noquote() << QLatin1String("cannot write the track cache ") + m_cachePath;
    readSamples(result.lines);
    computeStatistics();
    return {m_trackStatus, m_trackError};
}

// The lines are those just written to the cache file, so the samples are
// what reading that file back would give, without reading it back.
void VoFileInfoModel::readSamples(const std::string &lines)
{
    // Exactly one sample a line: the array is never grown past what it holds.
    const bool lastEndsLine = lines.empty() || lines.back() == '\n';
    // A last line without a newline counts too: "a\nb" has one newline but gives two samples.
    m_samples.reserve(int(std::count(lines.begin(), lines.end(), '\n')) + (lastEndsLine ? 0 : 1));
    size_t start = 0;
    while (start < lines.size()) {
        const size_t newline = lines.find('\n', start);
        const size_t end = newline == std::string::npos ? lines.size() : newline + 1;
        // The cache reader takes at most 255 characters of a line.
        char line[256];
        // Leaves room for the NUL. The rest of a longer line is dropped, because start moves on to
        // the end of the whole line.
        const size_t length = std::min(end - start, sizeof line - 1);
        memcpy(line, lines.data() + start, length);
        line[length] = '\0';
        qCDebug(lcTrack).noquote() << QByteArray(line, int(length)).trimmed();
        m_samples.append(VoGPSModel(line));
        start = end;
    }
    qCDebug(lcTrack) << "............................";
}

// Fills the G lists, the average speed and the distance in one pass over the samples.
void VoFileInfoModel::computeStatistics()
{
    // A single sample gives no distance, and its G values are not listed either.
    if (m_samples.size() < 2)
        return;
    double speedSum = 0.0;
    int validSamples = 0;
    m_gsensorX.reserve(m_samples.size());
    m_gsensorY.reserve(m_samples.size());
    m_gsensorZ.reserve(m_samples.size());
    bool hasPreviousValid = false;
    VoGPSModel::Position previousValid;
    // qAsConst keeps the range loop from detaching the shared vector, which would copy all
    // samples.
    for (const VoGPSModel &sample : qAsConst(m_samples)) {
        // 256 counts are 1 g, so 128 becomes 0.5.
        const float gx = float(sample.m_gx * (1.0 / 256));
        const float gy = float(sample.m_gy * (1.0 / 256));
        const float gz = float(sample.m_gz * (1.0 / 256));
        m_gsensorX.append(gx);
        m_gsensorY.append(gy);
        m_gsensorZ.append(gz);
        if (!m_hasGsensor && (gx != 0.0f || gy != 0.0f || gz != 0.0f))
            m_hasGsensor = true;
        // Comes after the G values are appended, so that the G lists keep one entry per sample and
        // share the index of m_samples. Speed and distance take valid samples only.
        if (sample.m_status != 'A')
            continue;
        speedSum += sample.m_speedKnot;
        ++validSamples;
        const VoGPSModel::Position bd = sample.bdPosition();
        // Samples without a fix are bridged: for A, V, A the distance runs from the first to the
        // third. The sum is formed in double and stored as float after each step.
        if (hasPreviousValid)
            m_distance = float(double(m_distance) + gpsDistance(previousValid.lng, previousValid.lat, bd.lng, bd.lat));
        previousValid = bd;
        hasPreviousValid = true;
    }
    // Divides by the valid samples only: 10 and 20 knots with an invalid sample between them
    // average 15. Without any valid sample the result is 0.
    m_averageSpeed = validSamples ? float(speedSum / validSamples) : 0.0f;
}

QString VoFileInfoModel::fileName() const { return m_fileName; }
QFileInfo VoFileInfoModel::fileInfo() const { return m_fileInfo; }
QString VoFileInfoModel::filePath() const { return m_filePath; }
QString VoFileInfoModel::identityPath() const { return m_identityPath; }
QString VoFileInfoModel::cachePath() const { return m_cachePath; }
bool VoFileInfoModel::hasGpsLog() const { return m_hasGpsLog; }
TrackStatus VoFileInfoModel::trackStatus() const { return m_trackStatus; }
QString VoFileInfoModel::trackError() const { return m_trackError; }
QString VoFileInfoModel::trackFormat() const { return m_trackFormat; }
// The list accessors return references into the model, so they must not be kept beyond its life.
const QVector<VoGPSModel> &VoFileInfoModel::samples() const { return m_samples; }
const QVector<float> &VoFileInfoModel::gsensorXList() const { return m_gsensorX; }
const QVector<float> &VoFileInfoModel::gsensorYList() const { return m_gsensorY; }
const QVector<float> &VoFileInfoModel::gsensorZList() const { return m_gsensorZ; }
float VoFileInfoModel::averageSpeed() const { return m_averageSpeed; }
float VoFileInfoModel::distance() const { return m_distance; }

QString VoFileInfoModel::averageSpeedKmhText() const { return speedKmhText(m_averageSpeed); }
QString VoFileInfoModel::averageSpeedKnotText() const { return speedKnotText(m_averageSpeed); }
// The leading :: is needed, because the member of the same name would otherwise hide the free
// function.
QString VoFileInfoModel::distanceKmText() const { return ::distanceKmText(m_distance); }
QString VoFileInfoModel::distanceMileText() const { return ::distanceMileText(m_distance); }
QString VoFileInfoModel::averageSpeedMphText() const { return speedMphText(m_averageSpeed); }
QString VoFileInfoModel::distanceStatuteMileText() const { return ::distanceStatuteMileText(m_distance); }
