#ifndef VOFILEINFOMODEL_H
#define VOFILEINFOMODEL_H

#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVector>

#include "track/trackstatus.h"
#include "track/vogpsmodel.h"

// The track data of one recording: its identity (name, paths, file
// information), the samples read from its GPS log with what reading gave,
// and what follows from them (statistics, G series). Nothing of a list or a
// view: the playlist keeps its own marks, the map bridge builds the pages'
// point lists. The building constructor does the track work at once; a
// deferred model has it done by loadTrack(), on a worker of the loader.
class VoFileInfoModel : public QObject
{
    Q_OBJECT

public:
    // fileName as QFileInfo::fileName gives it, filePath as
    // QFileInfo::absoluteFilePath gives it; the track cache is written to
    // cacheDir. When it cannot be written the samples are still read, and
    // one warning says so. A null cacheDir writes none (and cachePath() is
    // empty), for whoever only reads the samples.
    VoFileInfoModel(const QString &fileName, const QString &filePath, const QString &cacheDir,
                    QObject *parent = nullptr);
    // Identity only (name, paths, file information): no track work until
    // loadTrack(), and m_trackReady stays false. The playlist lists such a
    // model at once and has its track built elsewhere.
    struct DeferTrack {
    };
    VoFileInfoModel(const QString &fileName, const QString &filePath, const QString &cacheDir, DeferTrack,
                    QObject *parent = nullptr);

    // The identity path of a recording: its absolute path in native separators.
    static QString identityPathOf(const QString &filePath);

    // Name of the track cache file: a digest of the identity path plus
    // ".txt", so that recordings of one name in different folders (two
    // cards' FILE0001.MP4) keep caches of their own.
    static QString cacheFileName(const QString &filePath);

    QString fileName() const;
    QFileInfo fileInfo() const;
    QString filePath() const;
    QString identityPath() const;
    QString cachePath() const;
    // The recording holds a GPS log (which may still hold no valid sample).
    bool hasGpsLog() const;
    // What reading the GPS log gave, once the track is built: the status,
    // what went wrong beyond it (English, for the log) and the family of
    // GPS layouts that read it (empty when none did).
    TrackStatus trackStatus() const;
    QString trackError() const;
    QString trackFormat() const;
    // In the log's order, one array; a copy shares it. Empty until the
    // track is built, fixed after.
    const QVector<VoGPSModel> &samples() const;
    // In g, one value per sample; empty when the file has fewer than two samples.
    const QVector<float> &gsensorXList() const;
    const QVector<float> &gsensorYList() const;
    const QVector<float> &gsensorZList() const;
    // Mean speed over the valid ('A') samples, knots.
    float averageSpeed() const;
    // Route length over the legs between consecutive valid samples, metres:
    // void samples between two valid ones bridge one leg.
    float distance() const;

    QString averageSpeedKmhText() const;
    QString averageSpeedKnotText() const;
    QString distanceKmText() const;
    // Nautical miles.
    QString distanceMileText() const;
    QString averageSpeedMphText() const;
    // Statute miles.
    QString distanceStatuteMileText() const;

    // At least one sample has a non-zero G value on some axis.
    bool m_hasGsensor = false;
    // The track may be read on the model's thread. True once the building
    // constructors return; for a deferred model, set by whoever ran
    // loadTrack() once the model is back on the thread that reads it.
    bool m_trackReady = false;

    // What loadTrack() gave: the status and what went wrong beyond it
    // (English, for the log; empty when nothing did).
    struct LoadResult {
        TrackStatus status;
        QString error;
    };
    // Extracts the GPS log into the track cache and into samples, and
    // derives the statistics and G series. Once per model.
    LoadResult loadTrack();

private:
    void setIdentity(const QString &fileName, const QString &filePath, const QString &cacheDir);
    void readSamples(const std::string &lines);
    void computeStatistics();

    QString m_fileName;
    QString m_filePath;
    QString m_cachePath;
    QString m_identityPath;
    QFileInfo m_fileInfo;
    bool m_hasGpsLog = false;
    TrackStatus m_trackStatus = TrackStatus::NoGpsData;
    QString m_trackError;
    QString m_trackFormat;
    QVector<VoGPSModel> m_samples;
    float m_averageSpeed = 0.0f;
    float m_distance = 0.0f;
    QVector<float> m_gsensorX;
    QVector<float> m_gsensorY;
    QVector<float> m_gsensorZ;
};

Q_DECLARE_METATYPE(VoFileInfoModel *)

#endif
